#pragma once
// The player's current settings (volumes, guide switch, language), published to
// the presenters at every change. The settings record itself is saved by
// AppModel::SaveSetting when a settings popup closes.
#include "datastore/save_data.h"
#include "engine/reactive/observable.h"
#include "shell/singleton_base.h"

class ConfigModel : public SingletonBase<ConfigModel> {
public:
    SystemSetting systemSetting() const { return m_SystemSetting; }
    // Stores the value and publishes it, also when it equals the current one.
    void systemSetting(const SystemSetting& setting);
    engine::rx::Observable<SystemSetting> onChangeSystemSetting() const { return m_SubjectSystemSetting.AsObservable(); }

protected:
    // Starts from the settings record as the application model holds it now.
    void OnInit() override;

private:
    friend class SingletonBase<ConfigModel>;
    ConfigModel() = default;

    SystemSetting m_SystemSetting;
    engine::rx::Subject<SystemSetting> m_SubjectSystemSetting;
};
