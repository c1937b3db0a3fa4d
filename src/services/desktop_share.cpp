#include "services/desktop_share.h"

#include "engine/debug_log.h"
#include "models/app_model.h"

void DesktopShare::Share(const std::string& message, const std::string& link, const std::string& imagePath) {
    s_Last = Shared{message, link, imagePath};
    ++s_Count;
    engine::DebugLog("[share] message \"" + message + "\", link \"" + link + "\", image " + imagePath);
    if (s_OpenFolder) {
        // Only the game's own data folder: never a path taken from the shared texts.
        s_OpenFolder(AppModel::DataPath());
    }
}
