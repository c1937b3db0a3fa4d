#pragma once
// A shop panel offering one product with a buy and a restore button. The home view passes it no
// product in this build, so it stays hidden; nothing is ever bought.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "datastore/dbm_purchase_item.h"
#include "engine/ui/text.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"
#include "shell/ui/ui_sub_caption_button.h"

struct ProductItemInfo {
    int32_t product_id = 0;
    bool isPurchesed = false;
    DBMPurchaseItem purchseItem;
    std::string price;
    std::string title;
    std::string description;

    static ProductItemInfo CreateById(int32_t id, const DBMPurchaseItem& item);
    // `title`, else the text of the item's name key.
    std::string Title() const;
    // `description`, a line break and the text of the info key; the latter alone without one.
    std::string Description() const;
};

class PurchasePanel : public UIAlphaPanel, public ILocale {
public:
    engine::Handle<engine::ui::Text> txtTitle;
    engine::Handle<engine::ui::Text> txtInfo;
    engine::Handle<engine::ui::Text> txtSysMessage;
    engine::Handle<UISubCaptionButton> btnBuyRemoveAd;
    engine::Handle<UISoundButton> btnRestore;
    std::function<void(const std::optional<std::string>&)> onClickPurchase;
    std::function<void()> onClickRestore;

    static void DeclareFields(engine::FieldList& f);

    void SetPurchaseItem(const ProductItemInfo& product, bool isReady,
                         std::function<void(const std::optional<std::string>&)> onPurchase,
                         std::function<void()> onRestore);
    const std::optional<ProductItemInfo>& product() const { return m_ProductItemInfo; }

    void Awake() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    void ShowPurchased();

    std::optional<ProductItemInfo> m_ProductItemInfo;
    bool m_Bound = false;
};
