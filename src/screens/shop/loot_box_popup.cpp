/*
 * Plays the opening of a loot box and reveals its reward. ShowDrawResult stores the reward and
 * shows the popup; OnPrepare then puts every part into its hidden starting state, and
 * OnEndShowTransition runs the timeline: chest opens with a burst of coins, result fades and
 * slides in, close button appears. The timeline lives in m_Seq, which is killed before each reset,
 * restart and destruction. The coins run on separate tweens outside that sequence.
 */
#include "screens/shop/loot_box_popup.h"

#include "models/equipment_model.h"
#include "shell/app_text.h"

// ---- LootBoxChest ----

engine::Animator* LootBoxChest::animator() {
    // Looked up on first use and kept; while none is found, each call tries again.
    if (!m_Animator) m_Animator = GetComponent<engine::Animator>();
    return m_Animator.get();
}

// A trigger that was set but not yet consumed could fire later and pull the chest into an old
// state. Both the previous trigger and the requested one are therefore cleared before the new one
// is set.
void LootBoxChest::ChangeState(int trigger) {
    engine::Animator* anim = animator();
    if (anim) {
        anim->ResetTrigger(trigger);
        anim->ResetTrigger(m_LastTrigger);
    }
    m_LastTrigger = trigger;
    if (anim) anim->SetTrigger(trigger);
}

// ---- LootBoxRewardPanel ----

void LootBoxRewardPanel::DeclareFields(engine::FieldList& f) {
    f.Add("txtName", &LootBoxRewardPanel::txtName);
    f.Add("txtInfo", &LootBoxRewardPanel::txtInfo);
}

void LootBoxRewardPanel::SetTexts(const std::string& name, const std::string& info) {
    if (engine::ui::Text* t = txtName.get()) t->SetText(name);
    if (engine::ui::Text* t = txtInfo.get()) t->SetText(info);
}

// ---- LootBoxPopup ----

void LootBoxPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnClose", &LootBoxPopup::btnClose);
    f.Add("pnlReward", &LootBoxPopup::pnlReward);
    f.Add("pnlRewardInfo", &LootBoxPopup::pnlRewardInfo);
    f.Add("pnlResult", &LootBoxPopup::pnlResult);
    f.Add("m_lootBoxChest", &LootBoxPopup::m_lootBoxChest);
    f.Add("imgCoins", &LootBoxPopup::imgCoins);
}

// The positions must be read here, before BurstCoins moves the coins to the chest. A missing coin
// still adds a zero entry, so that index i means the same coin in imgCoins and m_CoinTargets.
void LootBoxPopup::Awake() {
    UIBasePopup::Awake();
    // Where the layout puts the coins is where they fly to.
    for (const auto& coin : imgCoins) m_CoinTargets.push_back(coin ? coin->transform()->localPosition() : engine::Vector3{});
}

void LootBoxPopup::Start() { Bind(); }

// The sequence's callbacks use `this`, so it is stopped before the popup is torn down.
void LootBoxPopup::OnDestroy() {
    m_Seq.Kill();
    UIBasePopup::OnDestroy();
}

void LootBoxPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
}

void LootBoxPopup::ShowDrawResult(UIView* parent, const RewardInfo& reward, std::function<void()> onClose) {
    Bind();
    // Stored before ShowModal because OnPrepare reads it to fill the panels.
    m_Reward = reward;
    ShowModal(parent, [onClose = std::move(onClose)](UIView*) {
        if (onClose) onClose();
    });
}

void LootBoxPopup::OnPrepare() {
    m_Seq.Kill();
    if (RewardPanel* p = pnlReward.get()) p->SetReward(m_Reward, false, false);
    std::string name, info;
    // Only rewards with an equipment id above 0 that is found in the master data get a name and
    // description. For others both strings stay empty, which also wipes the texts of an earlier
    // draw.
    if (m_Reward.equip_id > 0) {
        if (auto equip = EquipmentModel::Instance().GetMasterEquipment(m_Reward.equip_id)) {
            name = AppText::GetStr(equip->name_key.value_or(""));
            info = AppText::GetStr(equip->info_key.value_or(""));
        }
    }
    if (LootBoxRewardPanel* p = pnlRewardInfo.get()) {
        p->SetTexts(name, info);
        p->IsVisible(false);
    }
    if (UIAlphaPanel* p = pnlResult.get()) p->IsVisible(false);
    // Hidden until the last step of the sequence, so this button cannot cut the reveal short.
    if (UISoundButton* b = btnClose.get()) b->gameObject()->SetActive(false);
    for (const auto& coin : imgCoins)
        if (coin) coin->gameObject()->SetActive(false);
    if (LootBoxChest* chest = lootBoxChest()) chest->ToIdle();
}

// The steps add up: the chest opens after TimeStart, the result begins to appear TimeOpenBox
// later, and the close button follows after another TimeResultShow.
void LootBoxPopup::OnEndShowTransition() {
    m_Seq.Kill();
    UIAlphaPanel* result = pnlResult.get();
    if (result) {
        // Starting values for the slide and the fade, set on every showing because the previous
        // one ended at m_PosRewardTo with full alpha.
        result->transform()->SetLocalPosition(m_PosRewardFrom);
        result->alpha(0.0f);
    }
    const engine::Handle<LootBoxPopup> self(this);
    engine::TweenManager& tm = engine::TweenManager::Instance();
    m_Seq = tm.NewSequence();
    m_Seq.AppendInterval(TimeStart).AppendCallback([this] {
        if (LootBoxChest* chest = lootBoxChest()) chest->ToOpen();
        BurstCoins();
    });
    m_Seq.AppendInterval(TimeOpenBox).AppendCallback([this] {
        if (UIAlphaPanel* p = pnlResult.get()) p->IsVisible(true);
    });
    if (result) {
        engine::Transform* t = result->transform();
        const engine::Handle<UIAlphaPanel> alive(result);
        // If the panel is gone the getter answers 1, the fade's end value, and the setter does
        // nothing.
        m_Seq.Append(tm.To([alive] { return alive ? alive->alpha() : 1.0f; },
                           [alive](float a) {
                               if (alive) alive->alpha(a);
                           },
                           1.0f, TimeResultShow)
                         .SetEase(engine::Ease::InExpo));
        const engine::Vector3 to = m_PosRewardTo;
        // Joined rather than appended, so slide and fade run together and take TimeResultShow
        // once, not twice.
        m_Seq.Join(tm.To([t] { const auto p = t->localPosition(); return engine::TweenVec3{p.x, p.y, p.z}; },
                         [t](engine::TweenVec3 v) { t->SetLocalPosition({v.x, v.y, v.z}); },
                         engine::TweenVec3{to.x, to.y, to.z}, TimeResultShow)
                       .SetEase(engine::Ease::InExpo));
    } else {
        // Without a result panel the same time is waited, so the close button appears at the same
        // moment.
        m_Seq.AppendInterval(TimeResultShow);
    }
    m_Seq.AppendCallback([this] {
        if (UISoundButton* b = btnClose.get()) b->gameObject()->SetActive(true);
        if (LootBoxRewardPanel* p = pnlRewardInfo.get()) p->IsVisible(true);
    });
    m_Seq.SetUpdate(true).SetLink([self] { return static_cast<bool>(self); });
}

void LootBoxPopup::BurstCoins() {
    LootBoxChest* chest = lootBoxChest();
    if (!chest) return;
    // The chest's local position is used as the coins' local position, so the burst starts at the
    // chest only if both share a parent space.
    const engine::Vector3 from = chest->transform()->localPosition();
    engine::TweenManager& tm = engine::TweenManager::Instance();
    for (size_t i = 0; i < imgCoins.size() && i < m_CoinTargets.size(); ++i) {
        engine::ui::Image* coin = imgCoins[i].get();
        if (!coin) continue;
        engine::Transform* t = coin->transform();
        const engine::Handle<engine::ui::Image> alive(coin);
        // Moved before being activated, so the coin does not appear at its old place first. The
        // colour is reset because an earlier burst left its alpha at 0.
        t->SetLocalPosition(from);
        coin->gameObject()->SetActive(true);
        coin->SetColor({1, 1, 1, 1});
        const engine::Vector3 to = m_CoinTargets[i];
        tm.To([t] { const auto p = t->localPosition(); return engine::TweenVec3{p.x, p.y, p.z}; },
              [t](engine::TweenVec3 v) { t->SetLocalPosition({v.x, v.y, v.z}); }, engine::TweenVec3{to.x, to.y, to.z},
              TimeCoinBurst)
            .SetEase(engine::Ease::OutCubic)
            .SetUpdate(true)
            .SetLink([alive] { return static_cast<bool>(alive); });
        // Waits for half the flight and fades over the other half, ending together with the
        // movement. With a burst of 0.8 seconds, a coin is opaque until 0.4, then gone at 0.8,
        // when it is deactivated.
        tm.To([alive] { return alive ? alive->color().a : 0.0f; },
              [alive](float a) {
                  if (alive) alive->SetColor({1, 1, 1, a});
              },
              0.0f, TimeCoinBurst / 2)
            .SetDelay(TimeCoinBurst / 2)
            .SetUpdate(true)
            .SetLink([alive] { return static_cast<bool>(alive); })
            .OnComplete([alive] {
                if (alive) alive->gameObject()->SetActive(false);
            });
    }
}

ENGINE_REGISTER_COMPONENT(LootBoxChest);
ENGINE_REGISTER_COMPONENT(LootBoxRewardPanel);
ENGINE_REGISTER_COMPONENT(LootBoxPopup);
