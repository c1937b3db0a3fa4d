/*
 * Turns quest, skill and avatar events into model changes and hands the new figures to the view
 * through the context's callbacks. Bind connects the popups, while the presenter calls the skill
 * handlers and the two that open a popup. In the skill handlers the order matters: look up, check
 * the balance, change the skill, move the coins or gems, save, and only then read the user for
 * display.
 */
#include "screens/home/home_guild_handlers.h"

#include <stdexcept>

#include "models/avatar_model.h"
#include "models/user_model.h"

void HomeGuildHandlers::Save() {
    // With no save function in the context nothing is written; there is no fallback to the
    // database here.
    if (m_Context.save) m_Context.save();
}

void HomeGuildHandlers::Bind() {
    if (AvatarPopup* popup = m_Context.avatarPopup.get()) {
        popup->onChangeSetting = [this](UIView*, DBTAvatar avatar) { OnChangeAvatarSetting(avatar); };
        popup->onShowHairChange = [this](UIView*, int headId) { OnShowHairChange(headId); };
    }
    if (AvatarHairPopup* popup = m_Context.avatarHairPopup.get())
        popup->onSelectedHair = [this](UIView*, int headId) { OnSelectedHair(headId); };
    if (QuestPopup* popup = m_Context.questPopup.get()) {
        popup->onGetReward = [this](UIView*, QuestInfo quest) { OnGetReward(quest); };
        popup->onGetRewardAll = [this](UIView*, std::vector<QuestInfo> quests) { OnGetRewardAll(quests); };
        popup->onShowQuestHint = [this](const std::string& message, engine::Vector3 position) {
            OnShowQuestHint(message, position);
        };
    }
    if (AvatarPopup* popup = m_Context.avatarPopup.get()) popup->IsVisible(false);
    if (QuestPopup* popup = m_Context.questPopup.get()) popup->IsVisible(false);
}

// Quests ---------------------------------------------------------------------------------------

void HomeGuildHandlers::ShowQuestRewards(const std::vector<QuestInfo>& quests) {
    QuestGetRewardPopup* reward = m_Context.questGetRewardPopup.get();
    if (!reward) return;
    reward->ShowReward(m_Context.questPopup.get(), quests, [this](UIView*) {
        // This has to come first because it renews the list that questInfos returns below. In the
        // other order the quest popup would be given the list from before the claim.
        if (m_Context.refreshHomeDatas) m_Context.refreshHomeDatas();
        if (QuestPopup* popup = m_Context.questPopup.get()) {
            if (m_Context.questInfos) popup->RefreshList(m_Context.questInfos());
        }
    });
}

void HomeGuildHandlers::OnGetReward(const QuestInfo& quest) {
    // A claim the model turns down ends here, so nothing is saved and no reward is shown.
    if (!QuestModel::Instance().ObtainReward(quest.m_quest.quest_id)) return;
    Save();
    ShowQuestRewards({quest});
}

void HomeGuildHandlers::OnGetRewardAll(const std::vector<QuestInfo>& quests) {
    for (const QuestInfo& quest : quests) QuestModel::Instance().ObtainReward(quest.m_quest.quest_id);
    // One save after the loop covers all the claims.
    Save();
    ShowQuestRewards(quests);
}

void HomeGuildHandlers::OnShowQuestHint(const std::string& message, engine::Vector3 position) {
    if (m_Context.showHint) m_Context.showHint(m_Context.questPopup.get(), message, position);
}

void HomeGuildHandlers::OnShowQuest() {
    QuestPopup* popup = m_Context.questPopup.get();
    if (!popup) return;
    // The presenter's own list is preferred, and the quest model is asked only when no callback is
    // set.
    std::vector<QuestInfo> quests = m_Context.questInfos ? m_Context.questInfos() : QuestModel::Instance().GetQuests();
    popup->ShowModal(m_Context.homeView, std::move(quests), [this](UIView*) {
        if (m_Context.refreshQuests) m_Context.refreshQuests();
    });
}

// Skills ---------------------------------------------------------------------------------------

void HomeGuildHandlers::OnUnlockSkill(int32_t skillId) {
    SkillModel& skills = SkillModel::Instance();
    const std::optional<SkillInfo> info = skills.GetSkillInfo(skillId);
    if (!info) throw std::runtime_error("unlock skill not found");
    if (info->IsUnlocked()) return;
    const int32_t price = info->m_skill.unlock_cost;
    UserModel& users = UserModel::Instance();
    // The exact price is enough: with a price of 100, 99 coins stop here and 100 go on.
    if (users.GetUser().coin < price) return;
    if (!skills.UnlockSkill(skillId)) return;
    // Coins are taken only once the model has confirmed the unlock, so a refused one costs
    // nothing.
    users.ConsumeCoin(price);
    Save();
    // Read after the payment so that the view gets the remaining balance.
    const DBTUser user = users.GetUser();
    if (m_Context.setUnlockSkills) m_Context.setUnlockSkills(skills.GetUnlockSkills(), user.coin, user.free_gem);
    if (m_Context.setCoinInfo) m_Context.setCoinInfo(user.coin);
}

void HomeGuildHandlers::OnAcquireSkill(int32_t skillId, int32_t step, const SkillDetailPanel::AcquireReply& onAcquired) {
    // Only the sign of step matters: 0 or less takes the refund path, while 1 and 5 alike buy just
    // the next level.
    if (step <= 0)
        OnAcquireSkillOff(skillId, onAcquired);
    else
        OnAcquireSkillOn(skillId, onAcquired);
}

void HomeGuildHandlers::OnAcquireSkillOn(int32_t skillId, const SkillDetailPanel::AcquireReply& onAcquired) {
    SkillModel& skills = SkillModel::Instance();
    const std::optional<SkillInfo> info = skills.GetSkillInfo(skillId);
    if (!info) throw std::runtime_error("acquire skill not found");
    // The price belongs to the level being bought: at level 2 it is GetAcquireGem(3).
    const int32_t price = info->GetAcquireGem(info->NowAcqireLv() + 1);
    UserModel& users = UserModel::Instance();
    // A price of 0 or less means there is nothing to buy, and too few gems also end the call
    // before any change.
    if (price <= 0 || !users.CanConsumeGem(price)) return;
    const std::optional<DBTSkill> row = skills.AcquireOnSkill(skillId);
    if (!row) return;
    users.ConsumeGem(price);
    int32_t refund = 0;
    // Only a group number above 0 triggers the group refund. It is added after the price was
    // checked and paid, so it cannot help to afford this level: 50 gems do not cover a price of 60
    // even if 30 would come back.
    if (info->m_skill.acquire_group > 0) {
        refund = skills.AcquireAllOffByGroup(skillId, info->m_skill.acquire_group);
        if (refund > 0) users.AddFreeGem(refund);
    }
    Save();
    const DBTUser user = users.GetUser();
    if (onAcquired) onAcquired(*row, user.free_gem);
    if (m_Context.setGemInfo) m_Context.setGemInfo(user.free_gem);
    // A refund means other skills of the group changed as well, so the view gets the whole skill
    // list. Otherwise the new balances are enough.
    if (refund > 0) {
        if (m_Context.setUnlockSkills) m_Context.setUnlockSkills(skills.GetUnlockSkills(), user.coin, user.free_gem);
    } else if (m_Context.refreshUnlockSkills) {
        m_Context.refreshUnlockSkills(user.coin, user.free_gem);
    }
}

void HomeGuildHandlers::OnAcquireSkillOff(int32_t skillId, const SkillDetailPanel::AcquireReply& onAcquired) {
    SkillModel& skills = SkillModel::Instance();
    const std::optional<SkillInfo> info = skills.GetSkillInfo(skillId);
    if (!info) throw std::runtime_error("acquire skill not found");
    // Uses the level now held, so a skill at level 3 gives back GetAcquireGem(3), the same figure
    // that raising it from 2 to 3 asks for.
    const int32_t refund = info->GetAcquireGem(info->NowAcqireLv());
    if (refund <= 0) return;
    const std::optional<DBTSkill> row = skills.AcquireOffSkill(skillId);
    // Gems are paid back only after the model has returned the lowered row, so a refused step
    // gives no refund.
    if (!row) return;
    UserModel& users = UserModel::Instance();
    users.AddFreeGem(refund);
    Save();
    const DBTUser user = users.GetUser();
    if (onAcquired) onAcquired(*row, user.free_gem);
    if (m_Context.setGemInfo) m_Context.setGemInfo(user.free_gem);
    if (m_Context.refreshUnlockSkills) m_Context.refreshUnlockSkills(user.coin, user.free_gem);
}

// Avatar ---------------------------------------------------------------------------------------

void HomeGuildHandlers::OnChangeAvatarSetting(const DBTAvatar& avatar) {
    // The popup's close saves; every edit only previews and copies.
    AvatarModel::Instance().SetPlayerAvatarColors(m_Context.player, avatar);
    AvatarModel::Instance().SetAvatarSetting(avatar);
}

void HomeGuildHandlers::OnShowHairChange(int headId) {
    AvatarHairPopup* hair = m_Context.avatarHairPopup.get();
    if (!hair) return;
    hair->ShowHairSelector(m_Context.avatarPopup.get(), headId, [this](int chosen) {
        // The avatar popup is looked up when the selector answers, since it may be gone by then.
        if (AvatarPopup* popup = m_Context.avatarPopup.get()) popup->SetAvatarHeadId(chosen);
    });
}

void HomeGuildHandlers::OnSelectedHair(int headId) {
    AvatarPopup* popup = m_Context.avatarPopup.get();
    // A pick that arrives while the avatar popup is closed is ignored, so it changes neither the
    // setting nor the character.
    if (!popup || !popup->IsVisible()) return;
    popup->SetAvatarHeadId(headId);
    // The popup already has the new head by now, so the choice is kept even without a character to
    // preview it on.
    if (!m_Context.player) return;
    if (IAvatarMaterial* material = m_Context.player->charaAvatar())
        material->SetAvatarPart(material->HeadLoadFromAsset(headId));
}

void HomeGuildHandlers::OnAvatarSetting() {
    AvatarPopup* popup = m_Context.avatarPopup.get();
    if (!popup) return;
    // None of the colour and hair handlers above saves, so without this callback their edits would
    // stay unsaved until some other action saved.
    popup->ShowModal(m_Context.homeView, AvatarModel::Instance().GetAvatar(), [this](UIView*) { Save(); });
}
