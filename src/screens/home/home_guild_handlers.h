#pragma once
// The home presenter's handlers of the guild, skill and avatar events: quest claims and
// claim-all, skill unlock and the acquire steps with the group refund, the avatar popup's colour
// and hair edits. They change the records through the models, save once the action is complete
// (before any result popup) and push new data back to the view through the context's callbacks.
// A popup missing from the context is skipped. The presenter owns one HomeGuildHandlers (through
// its wiring) and calls Bind() from its start. The settings popup and the settings stream stay
// with the presenter, which subscribes to the stream once; the start-buff payment is the shop
// handlers'.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/vector_math.h"
#include "models/character_services.h"
#include "models/quest_model.h"
#include "models/skill_model.h"
#include "screens/home/skill_detail_panel.h"
#include "screens/popups/avatar/avatar_hair_popup.h"
#include "screens/popups/avatar/avatar_popup.h"
#include "screens/popups/quests/quest_get_reward_popup.h"
#include "screens/popups/quests/quest_popup.h"

// What the handlers reach of the home scene. Every member may be left empty.
struct HomeGuildContext {
    UIView* homeView = nullptr;      // the parent of the modal popups opened from the home view
    IPlayerAction* player = nullptr;  // the home screen's character
    engine::Handle<QuestPopup> questPopup;
    engine::Handle<QuestGetRewardPopup> questGetRewardPopup;
    engine::Handle<AvatarPopup> avatarPopup;
    engine::Handle<AvatarHairPopup> avatarHairPopup;

    // Saves the user database (DBModel::Save); the result is the save's.
    std::function<bool()> save;
    // RefreshHomeDatas(): renews the presenter's quest list (and badges) and the whole view.
    std::function<void()> refreshHomeDatas;
    // RefreshQuests(): the quest list and badges only.
    std::function<void()> refreshQuests;
    // The presenter's current quest list (m_QuestInfos).
    std::function<std::vector<QuestInfo>()> questInfos;
    // The hint balloon over `over` at a position with a message.
    std::function<void(UIView* over, const std::string& message, engine::Vector3 position)> showHint;

    // The view's skill page and counters.
    std::function<void(const std::vector<SkillInfo>&, int64_t coins, int64_t gems)> setUnlockSkills;
    std::function<void(int64_t coins, int64_t gems)> refreshUnlockSkills;
    std::function<void(int64_t coins)> setCoinInfo;
    std::function<void(int64_t gems)> setGemInfo;
};

class HomeGuildHandlers {
public:
    explicit HomeGuildHandlers(HomeGuildContext context) : m_Context(std::move(context)) {}
    ~HomeGuildHandlers() = default;
    HomeGuildHandlers(const HomeGuildHandlers&) = delete;
    HomeGuildHandlers& operator=(const HomeGuildHandlers&) = delete;

    // Assigns the popups' events; then the avatar and quest popups are made invisible.
    void Bind();

    // Quest popup events.
    void OnGetReward(const QuestInfo& quest);
    void OnGetRewardAll(const std::vector<QuestInfo>& quests);
    void OnShowQuestHint(const std::string& message, engine::Vector3 position);
    // The home view's quest button: the popup over the home view with the current quests.
    void OnShowQuest();

    // Skill page events. An unknown skill id raises "unlock skill not found" /
    // "acquire skill not found" before anything changes.
    void OnUnlockSkill(int32_t skillId);
    void OnAcquireSkill(int32_t skillId, int32_t step, const SkillDetailPanel::AcquireReply& onAcquired);

    // Avatar popup events, and the home view's avatar button (closing the popup saves).
    void OnChangeAvatarSetting(const DBTAvatar& avatar);
    void OnShowHairChange(int headId);
    void OnSelectedHair(int headId);
    void OnAvatarSetting();

    HomeGuildContext& context() { return m_Context; }

private:
    void Save();
    void OnAcquireSkillOn(int32_t skillId, const SkillDetailPanel::AcquireReply& onAcquired);
    void OnAcquireSkillOff(int32_t skillId, const SkillDetailPanel::AcquireReply& onAcquired);
    void ShowQuestRewards(const std::vector<QuestInfo>& quests);

    HomeGuildContext m_Context;
};
