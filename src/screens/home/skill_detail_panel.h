#pragma once
// One row of the skill page: the skill's icon and name with a hint button, and one of four
// blocks: the lock with its hint while the prerequisite skill is still locked, the unlock button
// with its coin price, the "unlocked" note of a skill without levels, or the acquire block with
// the level reached and the buttons that buy the next level or give the current one back. The
// row only shows and reports; its owner changes the records and calls it back.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "datastore/dbt_skill.h"
#include "engine/core/vector_math.h"
#include "engine/scene_render/particle_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "models/skill_model.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"

class SkillDetailPanel : public UIAlphaPanel, public ILocale {
public:
    // The hint text and the world position of the hint button.
    using OnShowHint = std::function<void(const std::string&, engine::Vector3)>;
    using OnDoneUnlock = std::function<void(int32_t skillId)>;
    // The receiver calls it with the changed user row and the user's gems after a successful step.
    using AcquireReply = std::function<void(const DBTSkill&, int64_t gems)>;
    // step is +1 to buy the next level, -1 to give the current level back.
    using OnDoneAcquire = std::function<void(int32_t skillId, int32_t step, AcquireReply reply)>;

    engine::Handle<engine::ui::Image> imgSkill;
    engine::Handle<engine::ui::Text> lblSkillName;
    engine::Handle<UISoundButton> btnHint;
    engine::Handle<UIPanel> pnlLock;
    engine::Handle<engine::ui::Text> lblLockHint;
    engine::Handle<UIPanel> pnlUnlock;
    engine::Handle<UISoundButton> btnUnlock;
    engine::Handle<engine::ui::Text> lblUnlockCost;
    engine::Handle<engine::ParticleSystem> effUnlock;
    engine::Handle<UIPanel> pnlUnlocked;
    engine::Handle<engine::ui::Text> lblUnlockHint;
    engine::Handle<UIPanel> pnlAcquire;
    engine::Handle<engine::ui::Text> lblAcquireCaption;
    engine::Handle<engine::ui::Text> lblAcquireLv;
    engine::Handle<UISoundButton> btnAcquireOn;
    engine::Handle<UISoundButton> btnAcquireOff;

    OnShowHint onShowHint;
    OnDoneUnlock onDoneUnlock;
    OnDoneAcquire onDoneAcquire;

    static void DeclareFields(engine::FieldList& f);

    // Keeps the skill and the callbacks, then draws the row.
    void SetSkillInfo(const SkillInfo& skillInfo, int64_t coins, int64_t gems, OnShowHint onHint,
                      OnDoneUnlock onUnlock, OnDoneAcquire onAcquire);
    // Keeps the skill and draws the row with these coin and gem counts.
    void SetSkillInfo(const SkillInfo& skillInfo, int64_t coins, int64_t gems);
    // Draws the held skill again with new coin and gem counts.
    void Refresh(int64_t coins, int64_t gems);
    // The reply of an acquire step: the skill's new user row and the user's gems.
    void OnAcquired(const DBTSkill& t_skill, int64_t gems);

    const std::optional<SkillInfo>& skillInfo() const { return m_SkillInfo; }

    // The texts of the "+ 50" / "- 80" buttons: a positive count with a plus, a negative one with
    // a minus, blank for zero.
    static std::string SignedGems(int64_t gems);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    void SetTexts();
    void Draw(int64_t coins, int64_t gems);

    std::optional<SkillInfo> m_SkillInfo;
    int64_t m_Coins = 0;
    int64_t m_Gems = 0;
    bool m_Bound = false;
};
