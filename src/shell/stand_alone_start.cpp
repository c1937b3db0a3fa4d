/*
 * Prepares the database first, then audio, then settings. When no save can be loaded, a new player
 * database is set up and written out at once.
 */
#include "shell/stand_alone_start.h"

#include "datastore/db_model.h"
#include "engine/debug_log.h"
#include "models/app_model.h"
#include "shell/app_manager.h"
#include "shell/app_res.h"
#include "shell/app_text.h"

void PrepareStandAloneStart() {
    DBModel& db = DBModel::Instance();
    if (!db.IsLoadMasters()) db.StepMasterLoadingToEnd();
    if (!db.Load(false)) {
        AppModel::Instance().StartupDB();
        db.Save();
        engine::DebugLog("Save local db");
    }
    AppRes::InitAudio();
    AppModel& app = AppModel::Instance();
    // Must come before the next two calls, which both read systemSetting().
    if (!app.LoadConfig()) app.InitConfig();
    AppManager::SetSystemSound(app.systemSetting());
    AppText::Instance().language(static_cast<AppRes::Language>(app.systemSetting().AppLanguage()));
}
