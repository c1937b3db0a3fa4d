/*
 * Carries out the equipment popups' requests on the models. Bind gives the popups lambdas that
 * call the handlers here. A handler that changes records checks its input, calls a model inside a
 * try block, counts quests where there are any, saves, and then refreshes or leaves that to a
 * popup's callback. A purge, a craft start and an advertisement span several calls, so their later
 * steps look up popups and records again through the handles and models.
 */
#include "screens/home/home_equip_handlers.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "datastore/db_model.h"
#include "datastore/dbt_ad_time.h"
#include "engine/debug_log.h"
#include "models/ad_model.h"
#include "models/quest_model.h"
#include "models/user_model.h"
#include "services/kpi_log_model.h"
#include "shell/log.h"

namespace {
constexpr DBTAdTime::AdType kCraftAd = DBTAdTime::AdType::EquipCraft;
}

HomeEquipHandlers::HomeEquipHandlers(HomeEquipContext context) : m_Ctx(std::move(context)) {}

HomeEquipHandlers::~HomeEquipHandlers() {
    // The lambdas hold this object's address, so a popup that lives longer would otherwise call
    // into a destroyed object. If Bind never ran, the popups' callbacks are not from here and stay
    // as they are.
    if (!m_Bound) return;
    if (EquipDetailPopup* p = m_Ctx.detailPopup.get()) {
        p->onEnhance = nullptr;
        p->onPurge = nullptr;
    }
    if (EquipMergePopup* p = m_Ctx.mergePopup.get()) p->onMerge = nullptr;
    if (EquipCraftListPopup* p = m_Ctx.craftListPopup.get()) {
        p->onSelectCraft = nullptr;
        p->onTimeReducation = nullptr;
        p->onCompleteCraft = nullptr;
    }
    if (EquipCraftPopup* p = m_Ctx.craftPopup.get()) {
        p->onCraft = nullptr;
        p->onSelectMatrial = nullptr;
    }
}

void HomeEquipHandlers::Bind() {
    m_Bound = true;
    if (EquipDetailPopup* p = m_Ctx.detailPopup.get()) {
        p->onEnhance = [this](UIView*, const DBTEquipment& e) { OnEnhance(e); };
        p->onPurge = [this](UIView*, const DBTEquipment& e) { OnPurge(e); };
    }
    // The merge uses the popup's own picks; the ids it reports are not needed.
    if (EquipMergePopup* p = m_Ctx.mergePopup.get()) p->onMerge = [this](int64_t, int64_t) { OnMerge(); };
    if (EquipCraftListPopup* p = m_Ctx.craftListPopup.get()) {
        p->onSelectCraft = [this](const CraftInfo& info) { OnSelectCraft(info); };
        p->onTimeReducation = [this](const CraftInfo& info, EquipCraftPanel::PayType pay) { OnTimeReduction(info, pay); };
        p->onCompleteCraft = [this](const CraftInfo& info) { OnCompleteCraft(info); };
    }
    if (EquipCraftPopup* p = m_Ctx.craftPopup.get()) {
        p->onCraft = [this](const std::vector<int64_t>& uids, const CraftInfo& info) { OnCraft(uids, info); };
        p->onSelectMatrial = [this](int64_t uid, int32_t id, int32_t rarity, EquipCraftPopup::OnAnswer answer) {
            OnSelectMaterial(uid, id, rarity, std::move(answer));
        };
    }
}

// A save function in the context replaces the direct database save completely, whatever it
// returns.
bool HomeEquipHandlers::Save() { return m_Ctx.save ? m_Ctx.save() : DBModel::Instance().Save(); }

void HomeEquipHandlers::Refresh() {
    if (m_Ctx.refreshHome) m_Ctx.refreshHome();
}

void HomeEquipHandlers::LogError(const std::string& text) {
    // This log gets every text; the context's callback and the engine's log are alternatives for
    // the second copy.
    Log::Error(text);
    if (m_Ctx.logError)
        m_Ctx.logError(text);
    else
        engine::DebugLogError(text);
}

void HomeEquipHandlers::LogError(const std::string& where, const std::exception& e) {
    LogError(where + ": " + e.what());
}

void HomeEquipHandlers::OnEnhance(const DBTEquipment& equipment) {
    EquipmentModel& model = EquipmentModel::Instance();
    DBTEquipment enhanced;
    try {
        enhanced = model.EnhanceEquipment(equipment.equipment_uid);
    } catch (const std::exception& e) {
        LogError("enhance", e);
        // The stored record is read again because the one passed in may be out of date. If the
        // piece no longer exists, the popup is left as it is.
        if (EquipDetailPopup* p = m_Ctx.detailPopup.get())
            if (const auto current = model.GetEquipment(equipment.equipment_uid)) p->RefreshEquipment(*current, false);
        return;
    }
    // Reached only when the model did not throw, so a failed enhancement never counts for a quest.
    QuestModel::Instance().OnEnhanceEquipment();
    Save();
    if (EquipDetailPopup* p = m_Ctx.detailPopup.get()) p->RefreshEquipment(enhanced, true);
    Refresh();
}

void HomeEquipHandlers::OnPurge(const DBTEquipment& equipment) {
    EquipPurgePopup* purge = m_Ctx.purgePopup.get();
    if (!purge) return;
    // The popup answers later, when the reference passed in may no longer be valid, so the
    // callback keeps the id instead.
    const int64_t uid = equipment.equipment_uid;
    EquipmentModel& model = EquipmentModel::Instance();
    const std::optional<DBTEquipment> current = model.GetEquipment(uid);
    if (!current) {
        LogError("purge: equip not found");
        return;
    }
    // A worn piece is taken off before it can be purged; the detail popup offers no purge for one.
    if (current->slot > 0) {
        LogError("purge: equip is equipped");
        return;
    }
    // This refund is only for display; the callback below does not use it.
    const PurgeRefund refund = model.CalcPurgeRefund(uid);
    purge->ShowPurgeRefund(m_Ctx.detailPopup.get(), refund, [this, uid](UIView* sender) {
        // The cast is unchecked and relies on the purge popup passing itself as the sender.
        auto* popup = static_cast<EquipPurgePopup*>(sender);
        if (popup->doneAction != EquipPurgePopup::PurgeAction::Decide) return;
        EquipmentModel& equipModel = EquipmentModel::Instance();
        // The piece may have been put on or removed while the popup was open, so both conditions
        // are tested again on the current record.
        const std::optional<DBTEquipment> piece = equipModel.GetEquipment(uid);
        if (!piece || piece->slot > 0) {
            LogError(piece ? "purge: equip is equipped" : "purge: equip not found");
            return;
        }
        try {
            equipModel.PurgeEquipment(uid);
        } catch (const std::exception& e) {
            LogError("purge", e);
            return;
        }
        // The purge quest counts a purge that was carried out, not an opened confirmation.
        QuestModel::Instance().OnPurgeEquipment();
        Save();
        // The detail popup still shows the purged piece, so it goes away before the home view is
        // refreshed.
        if (EquipDetailPopup* detail = m_Ctx.detailPopup.get()) detail->Hide();
        Refresh();
    });
}

void HomeEquipHandlers::OnMerge() {
    EquipMergePopup* popup = m_Ctx.mergePopup.get();
    if (!popup) return;
    EquipmentModel& model = EquipmentModel::Instance();
    const std::optional<DBTEquipment> main = popup->selectedMainEquip();
    const std::optional<DBTEquipment> sub = popup->selectedSubEquip();
    DBTEquipment merged;
    try {
        // A missing pick is thrown so that it takes the same way out as a model error: it is
        // logged, and the popup gets the current list through MergeFailed.
        if (!main || !sub) throw std::runtime_error("nothing to merge");
        merged = model.MergeEquipments(main->equipment_uid, sub->equipment_uid);
    } catch (const std::exception& e) {
        LogError("merge", e);
        popup->MergeFailed(model.GetMergeEquipments());
        return;
    }
    QuestModel& quests = QuestModel::Instance();
    quests.OnMergeEquipment();
    // Counts the rarity of the resulting piece, not that of the two picks, and counts it as one
    // piece.
    quests.OnGetRarityEquipment(merged.rarity, 1);
    Save();
    // The quest badges and, when the partner was worn, the home character change at once; the
    // view is refreshed again once the popup has shown the merged piece.
    Refresh();
    popup->SetMergedEquipment(merged, model.GetMergeEquipments(), [this] { Refresh(); });
}

void HomeEquipHandlers::RefreshCraftList() {
    EquipCraftListPopup* list = m_Ctx.craftListPopup.get();
    if (!list) return;
    // Crafts, advertisement availability and free gems are read from the models on each call, so
    // callers must change the models first and refresh afterwards.
    list->RefreshCraftInfos(CraftModel::Instance().GetEquipCrafts(), AdModel::Instance().CanUseAd(kCraftAd, false, false),
                            UserModel::Instance().GetUser().free_gem, false);
}

void HomeEquipHandlers::OnSelectCraft(const CraftInfo& info) {
    EquipCraftPopup* craft = m_Ctx.craftPopup.get();
    if (!craft) return;
    craft->ShowCraft(m_Ctx.craftListPopup.get(), info, [this](EquipCraftPopup::CraftAction action) {
        // OnCraft starts and saves a craft without refreshing anything; the refresh happens here
        // once the popup reports Decide. Any other action leaves the home view and the list
        // untouched.
        if (action != EquipCraftPopup::CraftAction::Decide) return;
        Refresh();
        RefreshCraftList();
    });
}

void HomeEquipHandlers::OnCraft(const std::vector<int64_t>& uids, const CraftInfo& info) {
    EquipmentModel& model = EquipmentModel::Instance();
    // A worn piece is never used up by a craft (the selector does not offer one).
    for (int64_t uid : uids) {
        const std::optional<DBTEquipment> piece = model.GetEquipment(uid);
        if (piece && piece->slot > 0) {
            LogError("craft: equip is equipped");
            return;
        }
    }
    try {
        CraftModel::Instance().StartCraftEquipment(uids, info);
    } catch (const std::exception& e) {
        LogError("craft", e);
        return;
    }
    Save();
}

std::vector<EquipInfo> HomeEquipHandlers::CraftCandidates(int32_t equipId, int32_t rarity, int64_t currentUid,
                                                          const std::vector<int64_t>& placed) {
    std::vector<EquipInfo> list;
    for (EquipInfo& info : EquipmentModel::Instance().GetEquipInfos(equipId, rarity)) {
        // Skips entries that carry no owned record as well as worn pieces, whose slot is above 0.
        if (!info.t_equip || info.t_equip->slot > 0) continue;
        const int64_t uid = info.t_equip->equipment_uid;
        // A slot may keep its own piece, but no piece may fill two slots. With placed holding 5
        // and 8 and currentUid 5, piece 5 is still offered and piece 8 is left out.
        if (uid != currentUid && std::find(placed.begin(), placed.end(), uid) != placed.end()) continue;
        list.push_back(std::move(info));
    }
    return list;
}

void HomeEquipHandlers::OnSelectMaterial(int64_t uid, int32_t equipId, int32_t rarity,
                                         EquipCraftPopup::OnAnswer answer) {
    EquipCraftMaterialPopup* selector = m_Ctx.craftMaterialPopup.get();
    if (!selector) return;
    EquipCraftPopup* craft = m_Ctx.craftPopup.get();
    // Without a craft popup no piece counts as placed, and the selector still opens, with a null
    // first argument.
    const std::vector<int64_t> placed = craft ? craft->GetPlacedEquipUids() : std::vector<int64_t>{};
    selector->ShowEquipSelector(craft, uid, CraftCandidates(equipId, rarity, uid, placed),
                                [answer = std::move(answer)](const std::optional<DBTEquipment>& piece) {
                                    if (answer) answer(piece);
                                });
}

void HomeEquipHandlers::ReduceCraftTime(const CraftInfo& info, int32_t gemCost) {
    try {
        CraftModel::Instance().CompleteCraftTime(info.m_craft.craft_id);
    } catch (const std::exception& e) {
        LogError("craft time", e);
        // The list is redrawn after a failure too, so that it shows the crafts as the model now
        // has them.
        RefreshCraftList();
        return;
    }
    // Gems are taken only after the craft time was completed, so an exception above costs the
    // player nothing. The advertisement path passes 0 and skips the payment.
    if (gemCost > 0) UserModel::Instance().ConsumeGem(gemCost);
    Save();
    Refresh();
    RefreshCraftList();
}

void HomeEquipHandlers::OnTimeReduction(const CraftInfo& info, EquipCraftPanel::PayType payType) {
    switch (payType) {
        case EquipCraftPanel::PayType::UseGem: {
            const std::optional<DBTCraft> row = info.equipCraft;
            // Without a craft row there is no time value to work out a price from.
            if (!row) return;
            const int32_t cost = CraftModel::CalcGemCost(row->craft_ut);
            // Both checks come before any change: short gems or a craft not running change nothing.
            if (!UserModel::Instance().CanConsumeGem(cost)) {
                LogError("craft time: less gems");
                return;
            }
            ReduceCraftTime(info, cost);
            break;
        }
        case EquipCraftPanel::PayType::AdView: {
            AdModel& ads = AdModel::Instance();
            if (!ads.CanUseAd(kCraftAd, false, true)) return;
            // The advertisement may report back after this call has returned, so its callback
            // holds its own copy of the craft info rather than the reference.
            const CraftInfo kept = info;
            ads.ShowRewardedAd(kCraftAd, [this, kept](bool watched) {
                // When the advertisement was not watched the craft is left running; the log event
                // is sent in both cases.
                if (watched) ReduceCraftTime(kept, 0);
                KPILogModel::LogEventRewardAd(static_cast<int>(AdModel::RewardAdType::Craft));
            });
            break;
        }
        default: break;
    }
}

void HomeEquipHandlers::OnCompleteCraft(const CraftInfo& info) {
    DBTEquipment piece;
    try {
        piece = CraftModel::Instance().CraftEquipment(info);
    } catch (const std::exception& e) {
        LogError("collect craft", e);
        // Nothing was saved or counted at this point; the redraw brings the list back to the
        // model's state.
        RefreshCraftList();
        return;
    }
    QuestModel& quests = QuestModel::Instance();
    quests.OnCraftEquipment();
    quests.OnGetRarityEquipment(piece.rarity, 1);
    Save();
    EquipCraftListPopup* list = m_Ctx.craftListPopup.get();
    const std::optional<DBMEquipment> master = EquipmentModel::Instance().GetMasterEquipment(piece.equipment_id);
    // The piece is already collected and saved here. With no list popup or no master data it
    // cannot be presented, so the refresh runs at once instead of waiting for a popup.
    if (!list || !master) {
        Refresh();
        RefreshCraftList();
        return;
    }
    // The popup presents the piece first and runs the refresh through this callback, so the list
    // is not rebuilt by this handler before then.
    list->SetCraftedEquipment(piece, *master, [this] {
        Refresh();
        RefreshCraftList();
    });
}
