// The application model's operations that tie several models together: the
// first-run user data and the snapshot of a run into the suspended-run record.
#include "models/app_model.h"
#include "models/avatar_model.h"
#include "models/inventory_model.h"
#include "models/player_status.h"
#include "models/skill_model.h"
#include "models/user_model.h"
#include "shell/crypt_util.h"

void AppModel::StartupDB() {
    UserModel::Instance().Initialization("", "player" + CryptUtil::CreatePassword(10), "");
    InventoryModel::Instance().Initialization();
    AvatarModel::Instance().Initialization();
}

bool AppModel::SetQuitData(const PlayerStatus& status, SkillModel& skillModel, double timeInArea) {
    m_QuitSaveData.version = QuitSaveData::Version;
    m_QuitSaveData.isExist = true;
    m_QuitSaveData.areaId = m_PlayAreaId;
    m_QuitSaveData.stageNo = m_PlayStageNo;
    m_QuitSaveData.buff = static_cast<int32_t>(m_adBuff);
    m_QuitSaveData.mode = static_cast<int32_t>(m_runMode);
    m_QuitSaveData.countContinue = m_CountContinue;
    m_QuitSaveData.timeInArea = timeInArea;
    m_QuitSaveData.lv = status.lv;
    m_QuitSaveData.exp = status.exp;
    m_QuitSaveData.life = status.life;
    m_QuitSaveData.skills = skillModel.GetSkillIdInPlay();
    return SaveQuitData(m_QuitSaveData);
}
