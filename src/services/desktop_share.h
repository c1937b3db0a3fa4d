#pragma once
// The desktop share sheet: logs what would be shared and keeps it for tests. In a
// window the runner may hand it a way to open the game's data folder, where the
// image lies; only that folder is ever opened.
#include <functional>
#include <optional>
#include <string>

class DesktopShare {
public:
    struct Shared {
        std::string message;
        std::string link;
        std::string imagePath;
    };

    static void Share(const std::string& message, const std::string& link, const std::string& imagePath);
    static const std::optional<Shared>& LastShare() { return s_Last; }
    static int ShareCount() { return s_Count; }
    static void ClearForTests() {
        s_Last.reset();
        s_Count = 0;
    }

    // Called with the data directory after each share when set (e.g. the window
    // runner's file-manager hand-over); empty by default and in headless runs.
    static void SetOpenFolderHandler(std::function<void(const std::string& folder)> handler) {
        s_OpenFolder = std::move(handler);
    }

private:
    static inline std::optional<Shared> s_Last;
    static inline int s_Count = 0;
    static inline std::function<void(const std::string&)> s_OpenFolder;
};
