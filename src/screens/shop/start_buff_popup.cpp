/*
 * Lets the player pay for a random buff, start without one or cancel. ShowBuffSelector resets the
 * state and opens the popup; OnPay then locks the buttons, arms a timeout and hands the payment to
 * onSelectBuff. The caller answers with StartBuffSelect, which moves the state from paying to
 * rolling, runs the light and hides the popup with the result. The two flags guard these steps,
 * and StopTimers clears them together with the three sequences whenever the popup is shown, closed
 * or destroyed.
 */
#include "screens/shop/start_buff_popup.h"

#include "screens/popups/common/popup_looks.h"
#include "shell/xo_random.h"

void StartBuffPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblAdBuff", &StartBuffPopup::lblAdBuff);
    f.Add("txtAdBuffCoinUp", &StartBuffPopup::txtAdBuffCoinUp);
    f.Add("txtAdBuffExpUp", &StartBuffPopup::txtAdBuffExpUp);
    f.Add("txtAdBuffLifeUp", &StartBuffPopup::txtAdBuffLifeUp);
    f.Add("txtAdBuffAttackUp", &StartBuffPopup::txtAdBuffAttackUp);
    f.Add("btnAdPlay", &StartBuffPopup::btnAdPlay);
    f.Add("btnGemUse", &StartBuffPopup::btnGemUse);
    f.Add("btnDecide", &StartBuffPopup::btnDecide);
    f.Add("btnClose", &StartBuffPopup::btnClose);
    f.Add("imgSelects", &StartBuffPopup::imgSelects);
}

void StartBuffPopup::Start() { Bind(); }

void StartBuffPopup::OnDestroy() {
    StopTimers();
    UIBasePopup::OnDestroy();
}

// Called from both Start and ShowBuffSelector, since the popup may be shown before Start has run;
// the flag keeps the listeners from being added twice.
void StartBuffPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get())
        b->onClick.AddListener([this](UIReactor*) {
            doneAction = DoneAction::None;
            Hide();
        });
    if (UISoundButton* b = btnDecide.get())
        b->onClick.AddListener([this](UIReactor*) {
            selectedBuff = AppDef::AdBuff::None;
            doneAction = DoneAction::Decide;
            Hide();
        });
    if (UISoundButton* b = btnAdPlay.get()) b->onClick.AddListener([this, b](UIReactor*) { OnPay(PayType::ViewAd, b); });
    if (UISoundButton* b = btnGemUse.get()) b->onClick.AddListener([this, b](UIReactor*) { OnPay(PayType::UseGem, b); });
}

// Clearing the flags matters as much as killing the sequences: a StartBuffSelect that arrives
// after the popup has closed finds no pending payment and returns.
void StartBuffPopup::StopTimers() {
    m_SeqRoulette.Kill();
    m_SeqStop.Kill();
    m_SeqPayTimeOut.Kill();
    m_IsPaying = false;
    m_IsRolling = false;
}

void StartBuffPopup::ShowBuffSelector(UIView* parent, bool isTutorialArea, bool canAdPlay, int64_t gem, int32_t cost,
                                      OnViewEvent onClose) {
    Bind();
    StopTimers();
    selectedBuff = AppDef::AdBuff::None;
    doneAction = DoneAction::None;
    // These defaults show the advertisement button disabled. They stand for the first area and
    // also when no advertisement can play and the gems fall short, for example 5 gems at a cost of
    // 10; with 10 gems the gem button replaces it.
    bool showAd = true, adUsable = false;
    m_Message = AppRes::Str::msg_adbuff_ad;
    if (isTutorialArea) {
        // The first area is played without buffs.
    } else if (canAdPlay) {
        adUsable = true;
    } else if (gem >= cost) {
        showAd = false;
        m_Message = AppRes::Str::msg_adbuff_gem;
    }
    if (UISoundButton* b = btnAdPlay.get()) {
        b->gameObject()->SetActive(showAd);
        popup_looks::SetUsable(b, adUsable);
    }
    if (UISoundButton* b = btnGemUse.get()) {
        b->gameObject()->SetActive(!showAd);
        popup_looks::SetUsable(b, true);
        if (engine::ui::Text* caption = b->caption()) caption->SetText(AppRes::ToFormat(AppRes::Str::x_num, cost));
    }
    popup_looks::SetLabel(lblAdBuff.get(), m_Message);
    // OnPay hides these two, so a popup that is shown again has to bring them back.
    for (UISoundButton* b : {btnDecide.get(), btnClose.get()})
        if (b) b->gameObject()->SetActive(true);
    SelectBuff(-1);
    ShowModal(parent, [this, onClose = std::move(onClose)](UIView* v) {
        // Stops the timers before the caller's callback, so a callback that shows the popup again
        // does not lose the timers of the new showing. The result fields are left alone for the
        // callback to read.
        StopTimers();
        if (onClose) onClose(v);
    });
}

void StartBuffPopup::OnPay(PayType type, UISoundButton* pressed) {
    if (m_IsPaying || m_IsRolling) return;
    // Set before onSelectBuff is raised, because StartBuffSelect refuses to run without it and the
    // caller may answer from inside that call.
    m_IsPaying = true;
    popup_looks::SetUsable(pressed, false);
    for (UISoundButton* b : {btnDecide.get(), btnClose.get()})
        if (b) b->gameObject()->SetActive(false);
    // Armed before the payment is asked for: a payment answered at once cancels it again.
    const engine::Handle<StartBuffPopup> self(this);
    m_SeqPayTimeOut = engine::TweenManager::Instance().NewSequence();
    m_SeqPayTimeOut.AppendInterval(PayTimeOut)
        .AppendCallback([this] {
            if (!m_IsPaying) return;
            m_IsPaying = false;
            doneAction = DoneAction::None;
            Hide();
        })
        .SetUpdate(true)
        .SetLink([self] { return static_cast<bool>(self); });
    if (onSelectBuff) onSelectBuff(this, type);
}

void StartBuffPopup::StartBuffSelect() {
    // Accepts one answer per payment: a repeated call, or one after the timeout, ends here.
    if (!m_IsPaying) return;
    m_IsPaying = false;
    m_SeqPayTimeOut.Kill();
    const int count = static_cast<int>(imgSelects.size());
    // With no frames to light there is nothing to draw, and the modulo in the roulette would
    // divide by zero; the run starts without a buff.
    if (count == 0) {
        selectedBuff = AppDef::AdBuff::None;
        doneAction = DoneAction::Decide;
        Hide();
        return;
    }
    m_IsRolling = true;
    SelectBuff(XORandom::RandRange(0, count));
    const engine::Handle<StartBuffPopup> self(this);
    auto alive = [self] { return static_cast<bool>(self); };
    engine::TweenManager& tm = engine::TweenManager::Instance();
    m_SeqRoulette = tm.NewSequence();
    // Each loop moves the light one frame and then waits. With four frames, 12 steps are three
    // full rounds, so a light that starts on frame 2 goes 3, 0, 1, 2 and ends on 2: the random
    // start already decides the result. Changing the loop count or the number of frames shifts
    // where it stops. The steps take 12 x 0.1 = 1.2 seconds.
    m_SeqRoulette.AppendCallback([this, count] { SelectBuff((m_SelectIndex + 1) % count); })
        .AppendInterval(TimeBuffSelectChange)
        .SetLoops(BuffSelectLoop, engine::LoopType::Restart)
        .SetLink(alive)
        .OnComplete([this, alive] {
            m_SeqStop = engine::TweenManager::Instance().NewSequence();
            // Holds the final frame lit for a second before the popup closes, so the player can
            // see what was drawn.
            m_SeqStop.AppendInterval(TimeStop)
                .AppendCallback([this] {
                    m_IsRolling = false;
                    // Frames count from 0 and the buffs from 1, so frame 2 becomes buff value 3.
                    // The order of imgSelects must therefore follow the enum.
                    selectedBuff = static_cast<AppDef::AdBuff>(m_SelectIndex + 1);
                    doneAction = DoneAction::Decide;
                    Hide();
                })
                .SetLink(alive);
        });
}

// An index outside the list counts as -1 and turns off all frames. The roulette can step on from
// there, as (-1 + 1) % 4 lights frame 0.
void StartBuffPopup::SelectBuff(int index) {
    const int count = static_cast<int>(imgSelects.size());
    m_SelectIndex = index >= 0 && index < count ? index : -1;
    for (int i = 0; i < count; ++i)
        if (engine::ui::Image* img = imgSelects[i].get()) img->gameObject()->SetActive(i == m_SelectIndex);
}

void StartBuffPopup::OnChangeLanguage(int) {
    // Repeats the message chosen by the last ShowBuffSelector, so a language change keeps the gem
    // or advertisement wording.
    popup_looks::SetLabel(lblAdBuff.get(), m_Message);
    popup_looks::SetLabel(txtAdBuffCoinUp.get(), AppRes::Str::adbuff_coin_up);
    popup_looks::SetLabel(txtAdBuffExpUp.get(), AppRes::Str::adbuff_exp_up);
    popup_looks::SetLabel(txtAdBuffLifeUp.get(), AppRes::Str::adbuff_life_up);
    popup_looks::SetLabel(txtAdBuffAttackUp.get(), AppRes::Str::adbuff_atk_up);
    popup_looks::SetCaption(btnAdPlay.get(), AppRes::Str::view_ad);
    popup_looks::SetCaption(btnDecide.get(), AppRes::Str::decide);
}

ENGINE_REGISTER_COMPONENT(StartBuffPopup);
