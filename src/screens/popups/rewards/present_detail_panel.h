/*
 * Declares a row that keeps its own copy of a present, so that its message can be written again in
 * another language, and handles to the icons made for it.
 */
#pragma once
// One received present: its message and one reward icon per content row.
#include <optional>
#include <vector>

#include "engine/ui/text.h"
#include "models/present_model.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_panel.h"

class PresentDetailPanel : public UIAlphaPanel, public ILocale {
public:
    engine::Handle<engine::ui::Text> lblMessage;
    engine::Handle<RewardPanel> pnlRewardBase;

    static void DeclareFields(engine::FieldList& f);

    // Adds icons without removing earlier ones, so a row is filled once; PresentPopup makes new
    // rows for a new list.
    void SetPresentInfo(const PresentInfo& present);

    const std::optional<PresentInfo>& presentInfo() const { return m_PresentInfo; }
    const std::vector<engine::Handle<RewardPanel>>& rewardPanels() const { return m_RewardPanels; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    void SetMessage();

    std::optional<PresentInfo> m_PresentInfo;
    std::vector<engine::Handle<RewardPanel>> m_RewardPanels;
    bool m_Bound = false;
};
