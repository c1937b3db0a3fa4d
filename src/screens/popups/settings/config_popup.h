#pragma once
// The settings popup: effect and music volume, the touch guide switch and the text language,
// edited live. Every edit is reported at once through onChangeSetting with the whole edited
// setting (and once more when the close button is pressed); the presenter applies and stores it
// and saves when the popup has closed. There is no cancel. It also links to the developer's page
// and, on channels that have one, shows the publisher's customer-contact panel.
#include <any>
#include <typeinfo>
#include <vector>

#include "datastore/save_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "shell/ui/select_index_button.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"
#include "shell/ui/ui_toggle_button.h"

class ConfigPopup : public UIBasePopup {
public:
    engine::Handle<engine::ui::Text> lblSE;
    engine::Handle<engine::ui::Text> lblBGM;
    engine::Handle<engine::ui::Text> lblGuide;
    engine::Handle<engine::ui::Text> lblLanguage;
    engine::Handle<UISlider> sliderSE;
    engine::Handle<UISlider> sliderBGM;
    engine::Handle<UIToggleButton> tglGuide;
    engine::Handle<UIScrollRect> scrLanguage;
    engine::Handle<SelectIndexButton> btnLangBase;
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<UISoundButton> btnDevPage;
    engine::Handle<engine::GameObject> KFQQ;

    OnViewEventT<SystemSetting> onChangeSetting;
    OnViewEvent onShowDeveloperPage;
    OnViewEvent onExit;

    static void DeclareFields(engine::FieldList& f);

    // Shows the setting on the sliders and the switch (language buttons untouched).
    void SetConfigInfo(const SystemSetting& setting);
    // Takes a new setting to edit and shows it.
    void SetSystemSetting(const SystemSetting& setting);
    // Reports the edited setting (when someone listens).
    void ActionChangeSetting();

    // For binding in a scene: report and hide; report; report and raise onExit.
    void OnClickClose();
    void OnClickLanguage();
    void OnClickExit();
    // Shows the customer-contact panel (nothing hides it again).
    void ShowKFQQ();

    const SystemSetting& sysSetting() const { return m_SysSetting; }
    const std::vector<engine::Handle<SelectIndexButton>>& langButtons() const { return m_LangButtons; }
    SelectIndexButton* selectedLangButton() const { return btnPrevLang.get(); }

    void Start() override;
    void OnChangeLanguage(int lang) override;
    void OnDestroy() override;

protected:
    // Shows with a SystemSetting: keeps it, puts it on the widgets and (re)captions the
    // language buttons with the current text language selected.
    void OnPrepare(const std::any& param, const std::type_info& type) override;

private:
    void Bind();
    void SetLangButtons();
    void AddLangButton(int index);
    void CaptionLangButton(SelectIndexButton* button, int index, int current);
    void OnSelectLanguage(SelectIndexButton* button);

    std::vector<engine::Handle<SelectIndexButton>> m_LangButtons;
    engine::Handle<SelectIndexButton> btnPrevLang;
    SystemSetting m_SysSetting;
    bool m_Bound = false;
};
