/*
 * Keeps the edited values in m_SysSetting, the one copy that the slider, switch and language
 * handlers write into and ActionChangeSetting sends out. Opening runs OnPrepare, which attaches
 * the listeners, takes over a passed SystemSetting, pushes it to the widgets and then builds or
 * refreshes the language list. The language buttons are cloned from btnLangBase once and reused,
 * with btnPrevLang holding the highlighted one. Label texts come from OnChangeLanguage, not from
 * the opening steps.
 */
#include "screens/popups/settings/config_popup.h"

#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/ui/common_panels.h"

void ConfigPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblSE", &ConfigPopup::lblSE);
    f.Add("lblBGM", &ConfigPopup::lblBGM);
    f.Add("lblGuide", &ConfigPopup::lblGuide);
    f.Add("lblLanguage", &ConfigPopup::lblLanguage);
    f.Add("sliderSE", &ConfigPopup::sliderSE);
    f.Add("sliderBGM", &ConfigPopup::sliderBGM);
    f.Add("tglGuide", &ConfigPopup::tglGuide);
    f.Add("scrLanguage", &ConfigPopup::scrLanguage);
    f.Add("btnLangBase", &ConfigPopup::btnLangBase);
    f.Add("btnClose", &ConfigPopup::btnClose);
    f.Add("btnDevPage", &ConfigPopup::btnDevPage);
    f.Add("KFQQ", &ConfigPopup::KFQQ);
}

void ConfigPopup::Start() { Bind(); }

// Both Start and OnPrepare call this, so it works whichever runs first; without m_Bound the
// listeners would be added twice and each edit reported twice.
void ConfigPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISlider* s = sliderSE.get()) s->onValueChanged.AddListener([this](float v) {
        m_SysSetting.volumeSE = v;
        ActionChangeSetting();
    });
    if (UISlider* s = sliderBGM.get()) s->onValueChanged.AddListener([this](float v) {
        m_SysSetting.volumeBGM = v;
        ActionChangeSetting();
    });
    // The switch has flipped by the time its click is raised.
    if (UIToggleButton* t = tglGuide.get()) t->onClick.AddListener([this](UIReactor*) {
        m_SysSetting.isGuideOn = tglGuide->IsOn();
        ActionChangeSetting();
    });
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) {
        ActionChangeSetting();
        Hide();
    });
    if (UISoundButton* b = btnDevPage.get()) b->onClick.AddListener([this](UIReactor*) {
        if (onShowDeveloperPage) onShowDeveloperPage(this);
    });
    // The base button only serves as the source of clones and must not appear in the list itself.
    template_rows::HideTemplate(btnLangBase.get());
}

// A parameter of another type is ignored: the popup then shows what m_SysSetting already held,
// which is the last edit or the defaults.
void ConfigPopup::OnPrepare(const std::any& param, const std::type_info& type) {
    Bind();
    if (type == typeid(SystemSetting)) {
        if (const auto* setting = std::any_cast<SystemSetting>(&param)) m_SysSetting = *setting;
    }
    SetConfigInfo(m_SysSetting);
    SetLangButtons();
}

void ConfigPopup::SetConfigInfo(const SystemSetting& setting) {
    // Putting a value that moves a slider reports the (unchanged) setting once; receivers take
    // repeated identical reports.
    if (UISlider* s = sliderSE.get()) s->SetValue(setting.volumeSE);
    if (UISlider* s = sliderBGM.get()) s->SetValue(setting.volumeBGM);
    if (UIToggleButton* t = tglGuide.get()) t->IsOn(setting.isGuideOn);
}

// Stored before it is shown, because a slider that moves reports the whole of m_SysSetting. Going
// from SE 0.2 / BGM 0.5 to 0.8 / 0.3 the other way round, the SE slider's report would still carry
// BGM 0.5.
void ConfigPopup::SetSystemSetting(const SystemSetting& setting) {
    m_SysSetting = setting;
    SetConfigInfo(m_SysSetting);
}

// Sends whatever m_SysSetting holds at this moment, so a handler has to write its field first.
void ConfigPopup::ActionChangeSetting() {
    if (onChangeSetting) onChangeSetting(this, m_SysSetting);
}

void ConfigPopup::OnClickClose() {
    ActionChangeSetting();
    Hide();
}

void ConfigPopup::OnClickLanguage() { ActionChangeSetting(); }

// Does not hide the popup; that is left to the onExit listener, which runs after the setting has
// been reported.
void ConfigPopup::OnClickExit() {
    ActionChangeSetting();
    if (onExit) onExit(this);
}

void ConfigPopup::ShowKFQQ() {
    if (engine::GameObject* panel = KFQQ.get()) panel->SetActive(true);
}

// Clears the highlight on every button and only remembers the matching one in btnPrevLang;
// SetLangButtons switches it on after the loop.
void ConfigPopup::CaptionLangButton(SelectIndexButton* button, int index, int current) {
    if (engine::ui::Text* caption = button->caption()) caption->SetText(AppRes::ToText(AppRes::Str::lang_english, index));
    button->IsSelected(false);
    if (index == current) btnPrevLang = button;
}

void ConfigPopup::AddLangButton(int index) {
    SelectIndexButton* button = template_rows::AddFromTemplate(btnLangBase.get());
    if (!button) return;
    m_LangButtons.emplace_back(button);
    button->TagIndex = index;
    // The listener holds a handle and tests it, so a click that arrives after the button is gone
    // does nothing.
    engine::Handle<SelectIndexButton> handle = button;
    button->onClick.AddListener([this, handle](UIReactor*) {
        if (handle) OnSelectLanguage(handle.get());
    });
}

// The highlight follows the language AppText is using, not the one in m_SysSetting. If no button's
// TagIndex matches, btnPrevLang stays null and nothing is highlighted.
void ConfigPopup::SetLangButtons() {
    const int current = static_cast<int>(AppText::Instance().language());
    btnPrevLang = nullptr;
    // Clones are made only while the list is empty; later openings just refresh them.
    if (m_LangButtons.empty()) {
        for (int i = 0; i < static_cast<int>(AppRes::Language::Count); ++i) AddLangButton(i);
    }
    for (const engine::Handle<SelectIndexButton>& b : m_LangButtons)
        if (b) CaptionLangButton(b.get(), b->TagIndex, current);
    if (SelectIndexButton* selected = btnPrevLang.get()) selected->IsSelected(true);
    ScrollRectExtensions::ToScrollTop(scrLanguage.get());
}

void ConfigPopup::OnSelectLanguage(SelectIndexButton* button) {
    // Old off before new on: when the selected button is pressed again both are the same object,
    // and the reverse order would leave it unhighlighted.
    if (SelectIndexButton* prev = btnPrevLang.get()) prev->IsSelected(false);
    btnPrevLang = button;
    button->IsSelected(true);
    m_SysSetting.AppLanguage(button->TagIndex);
    ActionChangeSetting();
}

void ConfigPopup::OnChangeLanguage(int) {
    using Str = AppRes::Str;
    popup_looks::SetLabel(lblSE.get(), Str::conf_sound);
    popup_looks::SetLabel(lblBGM.get(), Str::conf_bgm);
    popup_looks::SetLabel(lblGuide.get(), Str::conf_guide);
    popup_looks::SetLabel(lblLanguage.get(), Str::conf_language);
    popup_looks::SetCaption(btnDevPage.get(), Str::link_developer);
}

// The clones were created by this popup, so it destroys them here, skipping handles that are
// already empty, before the base class cleans up.
void ConfigPopup::OnDestroy() {
    for (const engine::Handle<SelectIndexButton>& b : m_LangButtons)
        if (b) engine::Destroy(b->gameObject());
    m_LangButtons.clear();
    UIBasePopup::OnDestroy();
}

ENGINE_REGISTER_COMPONENT(ConfigPopup);
