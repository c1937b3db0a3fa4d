/*
 * Fills the result popup, shows it modally and hands the player's choice back. ShowResult rebuilds
 * the reward rows, sets the texts and switches the time and advertisement widgets before opening;
 * ShowClearResult wraps it, keeping a copy of the data and starting the effects afterwards. The
 * buttons only store doneAction and hide the popup, and the callback given to ShowModal passes
 * that value on.
 */
#include "play/scene/result_popup.h"

#include "engine/format/format.h"
#include "play/scene/play_view.h"
#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_res.h"
#include "shell/time_util.h"
#include "shell/ui/common_panels.h"

void ResultPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblMessage", &ResultPopup::lblMessage);
    f.Add("scrTreasure", &ResultPopup::scrTreasure);
    f.Add("pnlRewardBase", &ResultPopup::pnlRewardBase);
    f.Add("lblNoTreasure", &ResultPopup::lblNoTreasure);
    f.Add("txtCoin", &ResultPopup::txtCoin);
    f.Add("btnOk", &ResultPopup::btnOk);
    f.Add("btnAdPlay", &ResultPopup::btnAdPlay);
    f.Add("lblMsgAdUse", &ResultPopup::lblMsgAdUse);
    f.Add("imgBadgeCoin", &ResultPopup::imgBadgeCoin);
    f.Add("lblAreaStage", &ResultPopup::lblAreaStage);
    f.Add("txtCapStageTime", &ResultPopup::txtCapStageTime);
    f.Add("txtCapAreaTime", &ResultPopup::txtCapAreaTime);
    f.Add("txtStageTime", &ResultPopup::txtStageTime);
    f.Add("txtAreaTime", &ResultPopup::txtAreaTime);
    f.Add("pnlTimeResult", &ResultPopup::pnlTimeResult);
    f.Add("m_Effects", &ResultPopup::m_Effects);
}

void ResultPopup::Start() { Bind(); }

// Runs once, from whichever comes first of Start and ShowResult; a second pass would add the
// listeners again, and one click would be handled twice.
void ResultPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    // Builds the click handler for one action. doneAction is set before Hide because the close
    // callback reads it when the popup closes, not when it is shown.
    auto close = [this](DoneAction action) {
        return [this, action](UIReactor*) {
            doneAction = action;
            Hide();
        };
    };
    if (UISoundButton* b = btnOk.get()) b->onClick.AddListener(close(DoneAction::None));
    if (UISoundButton* b = btnAdPlay.get()) b->onClick.AddListener(close(DoneAction::AdPlay));
    template_rows::HideTemplate(pnlRewardBase.get());
    StopAllEffects();
}

// The routine is stopped first; left running, it would go on to play effects that the loop has
// just stopped.
void ResultPopup::StopAllEffects() {
    if (m_EffectsRoutine) StopRoutine(m_EffectsRoutine);
    m_EffectsRoutine = {};
    for (engine::Handle<ResultEffect>& e : m_Effects)
        if (ResultEffect* effect = e.get()) effect->Stop();
}

engine::Routine ResultPopup::PlayEffects() {
    // One after another, DelayEffect apart, starting at once; on real time, since the game is
    // stopped while the result shows. Stopped with the popup's object.
    const size_t count = m_Effects.size();
    // Three effects start at 0, 0.2 and 0.4 s. An empty handle plays nothing but still takes its
    // delay.
    for (size_t i = 0; i < count; ++i) {
        if (ResultEffect* effect = m_Effects[i].get()) effect->Play();
        co_await engine::WaitRealSeconds{DelayEffect};
    }
}

std::string ResultPopup::FormatClearTime(double seconds) {
    const std::array<int, 3> t = TimeUtil::SeparateMilliSec(static_cast<float>(seconds));
    return AppRes::ToFormat(AppRes::Str::clear_time_format, t[0], t[1], t[2]);
}

void ResultPopup::ShowResult(UIView* parent, const ResultInfo& info, OnDone onClose, bool canShowBtnAdPlay) {
    Bind();
    if (engine::ui::Text* t = lblNoTreasure.get()) t->gameObject()->SetActive(info.rewards.empty());
    // Rows of the previous showing go first, or a popup shown twice would list both sets of
    // rewards.
    template_rows::DestroyRows(m_RewardPanelList);
    for (const RewardInfo& reward : info.rewards) {
        RewardPanel* panel = template_rows::AddFromTemplate(pnlRewardBase.get());
        if (!panel) break;
        m_RewardPanelList.emplace_back(panel);
        panel->SetReward(reward, true, canShowBtnAdPlay);
    }
    ScrollRectExtensions::ToScrollTop(scrTreasure.get());
    // Groups thousands and keeps a zero: 12500 gives 12,500 and 0 gives 0.
    if (engine::ui::Text* t = txtCoin.get()) t->SetText(engine::fmt::Format("{0:#,0}", info.coin));
    // The times need a stage time above 0. Without one the local flag is cleared as well, and that
    // flag decides below whether the advertisement button, its note and the coin badge appear.
    if (info.stageTime > 0.0) {
        if (UIAlphaPanel* p = pnlTimeResult.get()) p->IsVisible(true);
        if (engine::ui::Text* t = txtStageTime.get()) t->SetText(FormatClearTime(info.stageTime));
        if (engine::ui::Text* t = txtAreaTime.get()) t->SetText(FormatClearTime(info.areaTime));
        if (engine::ui::Text* t = lblAreaStage.get())
            t->SetText(PlayView::FormatAreaStage(info.area, info.stageNo, PlayView::FormatStageCaption));
        popup_looks::SetLabel(txtCapStageTime.get(), AppRes::Str::caption_stage_time);
        popup_looks::SetLabel(txtCapAreaTime.get(), AppRes::Str::caption_area_time);
    } else {
        if (UIAlphaPanel* p = pnlTimeResult.get()) p->IsVisible(false);
        canShowBtnAdPlay = false;
    }
    if (UISoundButton* b = btnAdPlay.get()) b->gameObject()->SetActive(canShowBtnAdPlay);
    if (engine::ui::Text* t = lblMsgAdUse.get()) t->gameObject()->SetActive(canShowBtnAdPlay);
    if (engine::ui::Image* i = imgBadgeCoin.get()) i->gameObject()->SetActive(canShowBtnAdPlay);
    StopAllEffects();
    // Reset before showing, so closing by some way other than the two buttons reports None and not
    // the choice of an earlier showing.
    doneAction = DoneAction::None;
    ShowModal(parent, [this, onClose = std::move(onClose)](UIView*) {
        if (onClose) onClose(doneAction);
    });
}

void ResultPopup::ShowClearResult(UIView* parent, const ResultInfo& info, OnDone onClose, bool canShowBtnAdPlay) {
    m_ResultInfo = info;
    ShowResult(parent, info, std::move(onClose), canShowBtnAdPlay);
    // Started after ShowResult, which calls StopAllEffects on its way and would end the routine at
    // once.
    if (!m_Effects.empty()) m_EffectsRoutine = StartRoutine(PlayEffects());
}

// Works from the copy that ShowClearResult keeps, so it does not depend on the popup still being
// open.
std::string ResultPopup::FormatClearTimeComment() const {
    if (!m_ResultInfo || m_ResultInfo->stageTime <= 0.0) return {};
    return "\n" + PlayView::FormatAreaStageShort(m_ResultInfo->area, m_ResultInfo->stageNo) + "\n" +
           AppRes::ToText(AppRes::Str::caption_stage_time) + "[" + FormatClearTime(m_ResultInfo->stageTime) + "]";
}

// Hidden time captions can be passed over here, because ShowResult sets them anew whenever it
// shows the time panel.
void ResultPopup::OnChangeLanguage(int) {
    popup_looks::SetCaption(btnOk.get(), AppRes::Str::do_ok);
    popup_looks::SetLabel(lblMessage.get(), AppRes::Str::msg_treasures);
    popup_looks::SetLabel(lblNoTreasure.get(), AppRes::Str::msg_no_treasures);
    if (UISoundButton* b = btnAdPlay.get())
        if (engine::ui::Text* c = b->caption()) c->SetText(AppRes::ToTextNoBreak(AppRes::Str::view_ad));
    if (engine::ui::Text* t = lblMsgAdUse.get()) t->SetText(AppRes::ToTextNoBreak(AppRes::Str::msg_result_ad_use));
    // The time captions follow the language too while a clear result is shown.
    if (UIAlphaPanel* p = pnlTimeResult.get(); p && p->IsVisible()) {
        popup_looks::SetLabel(txtCapStageTime.get(), AppRes::Str::caption_stage_time);
        popup_looks::SetLabel(txtCapAreaTime.get(), AppRes::Str::caption_area_time);
    }
}

ENGINE_REGISTER_COMPONENT(ResultPopup);
