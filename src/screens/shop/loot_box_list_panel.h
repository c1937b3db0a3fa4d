#pragma once
// The shop page's loot boxes: one row per box, each offering one way to draw it (a rewarded
// advertisement, one key item, or gems). The rows only report the choice; the home presenter
// checks and takes the payment and grants the drawn reward.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "datastore/dbm_loot_box.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "models/loot_box_model.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sub_caption_button.h"

class LootBoxPanel : public UIAlphaPanel, public ILocale {
public:
    using DrawType = DBMLootBox::DrawType;
    using OnClickDraw = std::function<void(const LootBoxInfo&, DrawType)>;

    engine::Handle<engine::ui::Text> txtName;
    engine::Handle<engine::ui::Text> txtInfo;
    engine::Handle<engine::ui::Image> imgBox;
    engine::Handle<engine::ui::Text> txtAdRestTime;
    engine::Handle<UISubCaptionButton> btnDrawGem;
    engine::Handle<UISubCaptionButton> btnDrawAd;
    engine::Handle<UISubCaptionButton> btnDrawKey;

    static void DeclareFields(engine::FieldList& f);

    void SetLootBoxInfo(const LootBoxInfo& info, int64_t userGem, bool isReadyAd, OnClickDraw onDraw);
    // An advertisement placement became ready.
    void SetReadyAd();
    // Re-writes the time left until the next advertisement draw.
    void RefreshAdTime();
    void ShowAdButton();
    bool CanUseAd() const { return m_LootBoxInfo && m_LootBoxInfo->CanAdUse(); }
    const std::optional<LootBoxInfo>& lootBoxInfo() const { return m_LootBoxInfo; }

    void Awake() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    void Raise(DrawType type);

    std::optional<LootBoxInfo> m_LootBoxInfo;
    OnClickDraw onClickDraw;
    bool m_Bound = false;
};

class LootBoxListPanel : public UIAlphaPanel, public ILocale {
public:
    // Box id, key item id (0 for none) and how the player pays.
    using OnDraw = std::function<void(int32_t boxId, int32_t itemId, DBMLootBox::DrawType)>;

    engine::Handle<LootBoxPanel> pnlLootBoxBase;
    engine::Handle<UIScrollRect> scrBoxes;

    static void DeclareFields(engine::FieldList& f);

    // Rebuilds the rows; box 1 follows box1IsReadyAd, every other box box2IsReadyAd.
    void SetLootBoxes(const std::vector<LootBoxInfo>& lootBoxInfos, int64_t userGem, bool box1IsReadyAd,
                      bool box2IsReadyAd, OnDraw onDraw);
    void SetReadyAds();
    void RefreshAdTimes();
    bool ExistUseAd() const;
    const std::vector<engine::Handle<LootBoxPanel>>& rows() const { return m_ListLootBoxPanels; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    std::vector<engine::Handle<LootBoxPanel>> m_ListLootBoxPanels;
    bool m_Started = false;
};
