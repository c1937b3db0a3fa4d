#pragma once
// The start-buff offer before a run with enough stamina. After the player pays (advertisement
// or gems, raised through `onSelectBuff`), the caller starts the roulette: the four buff frames
// light in turn and the light stops on one buff, recorded in `selectedBuff` with Decide. The
// decide button starts the run without a buff; the close button cancels.
//
// While a payment is pending the popup has no button. When the caller neither starts the
// roulette nor hides the popup within PayTimeOut seconds of real time (an advertisement that
// never answers), the popup closes by itself with None, so the screen does not stay blocked.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "models/app_def.h"
#include "shell/app_res.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_sound_button.h"

class StartBuffPopup : public UIBasePopup {
public:
    enum class DoneAction : int32_t { None = 0, Decide = 1 };
    enum class PayType : int32_t { None = 0, ViewAd = 1, UseGem = 2 };

    static constexpr float TimeBuffSelectChange = 0.1f;
    static constexpr float TimeStop = 1.0f;
    static constexpr int BuffSelectLoop = 12;
    // Real seconds a payment may stay unanswered before the popup gives up and closes.
    static constexpr float PayTimeOut = 30.0f;

    engine::Handle<engine::ui::Text> lblAdBuff;
    engine::Handle<engine::ui::Text> txtAdBuffCoinUp;
    engine::Handle<engine::ui::Text> txtAdBuffExpUp;
    engine::Handle<engine::ui::Text> txtAdBuffLifeUp;
    engine::Handle<engine::ui::Text> txtAdBuffAttackUp;
    engine::Handle<UISoundButton> btnAdPlay;
    engine::Handle<UISoundButton> btnGemUse;
    engine::Handle<UISoundButton> btnDecide;
    engine::Handle<UISoundButton> btnClose;
    // The selection frames, in the order CoinUp, ExpUp, LifeUp, AttackUp.
    std::vector<engine::Handle<engine::ui::Image>> imgSelects;
    AppDef::AdBuff selectedBuff = AppDef::AdBuff::None;
    DoneAction doneAction = DoneAction::None;
    // Raised by the payment buttons (assigned by the home presenter).
    std::function<void(StartBuffPopup*, PayType)> onSelectBuff;

    static void DeclareFields(engine::FieldList& f);

    void ShowBuffSelector(UIView* parent, bool isTutorialArea, bool canAdPlay, int64_t gem, int32_t cost,
                          OnViewEvent onClose);
    // Runs the roulette (after the payment succeeded); nothing unless a payment is pending.
    void StartBuffSelect();
    void SelectBuff(int index);
    void UnselectBuff() { SelectBuff(-1); }

    // A payment button was pressed and neither the roulette nor a hide has followed yet.
    bool IsPaying() const { return m_IsPaying; }
    bool IsRolling() const { return m_IsRolling; }
    // The frame lit now (-1 for none).
    int selectIndex() const { return m_SelectIndex; }

    void Start() override;
    void OnChangeLanguage(int lang) override;
    void OnDestroy() override;

private:
    void Bind();
    void OnPay(PayType type, UISoundButton* pressed);
    void StopTimers();

    bool m_Bound = false;
    bool m_IsPaying = false;
    bool m_IsRolling = false;
    int m_SelectIndex = -1;
    AppRes::Str m_Message = AppRes::Str::msg_adbuff_ad;
    engine::Sequence m_SeqRoulette;
    engine::Sequence m_SeqStop;
    engine::Sequence m_SeqPayTimeOut;
};
