/*
 * Keeps a working copy of the settings and stores each new value before publishing it.
 */
#include "models/config_model.h"

#include "models/app_model.h"

void ConfigModel::OnInit() { m_SystemSetting = AppModel::Instance().systemSetting(); }

void ConfigModel::systemSetting(const SystemSetting& setting) {
    m_SystemSetting = setting;
    m_SubjectSystemSetting.OnNext(m_SystemSetting);
}
