/*
 * Fills a shop panel with one product and forwards its button presses to callbacks supplied with
 * that product. SetPurchaseItem stores a copy of the product and both callbacks, then writes the
 * texts and decides which buttons show. The stored copy lets a language change rebuild the texts
 * without the caller. The button listeners are attached once and read the stored members at press
 * time, so a later product needs no new listeners.
 */
#include "screens/shop/purchase_panel.h"

#include "screens/popups/common/popup_looks.h"
#include "shell/app_text.h"

// Price, title and description stay empty and the purchased flag false; until a title is set,
// Title uses the item's name key.
ProductItemInfo ProductItemInfo::CreateById(int32_t id, const DBMPurchaseItem& item) {
    ProductItemInfo info;
    info.product_id = id;
    info.purchseItem = item;
    return info;
}

// The key is looked up on each call instead of being stored, so OnChangeLanguage can call this
// again to refresh the label.
std::string ProductItemInfo::Title() const {
    return title.empty() ? AppText::GetStr(purchseItem.name_key.value_or("")) : title;
}

std::string ProductItemInfo::Description() const {
    const std::string info = AppText::GetStr(purchseItem.info_key.value_or(""));
    return description.empty() ? info : description + "\n" + info;
}

void PurchasePanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("txtTitle", &PurchasePanel::txtTitle);
    f.Add("txtInfo", &PurchasePanel::txtInfo);
    f.Add("txtSysMessage", &PurchasePanel::txtSysMessage);
    f.Add("btnBuyRemoveAd", &PurchasePanel::btnBuyRemoveAd);
    f.Add("btnRestore", &PurchasePanel::btnRestore);
}

void PurchasePanel::Awake() { Bind(); }

void PurchasePanel::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (auto* b = btnBuyRemoveAd.get())
        b->onClick.AddListener([this](UIReactor*) {
            if (!onClickPurchase) return;
            // Without a stored product the callback still runs, with an empty optional as its key.
            onClickPurchase(m_ProductItemInfo ? m_ProductItemInfo->purchseItem.product_key : std::nullopt);
        });
    if (auto* b = btnRestore.get())
        b->onClick.AddListener([this](UIReactor*) {
            if (onClickRestore) onClickRestore();
        });
}

void PurchasePanel::SetPurchaseItem(const ProductItemInfo& product, bool isReady,
                                    std::function<void(const std::optional<std::string>&)> onPurchase,
                                    std::function<void()> onRestore) {
    // The panel may be filled before Awake has run. The second Bind returns early, so a press
    // still reaches its callback once.
    Bind();
    m_ProductItemInfo = product;
    onClickPurchase = std::move(onPurchase);
    onClickRestore = std::move(onRestore);
    if (auto* t = txtTitle.get()) t->SetText(product.Title());
    if (auto* t = txtInfo.get()) t->SetText(product.Description());
    if (auto* b = btnBuyRemoveAd.get()) {
        if (b->subCaption()) b->subCaption()->SetText(product.price);
    }
    if (auto* t = txtSysMessage.get()) t->gameObject()->SetActive(!isReady);
    if (auto* b = btnBuyRemoveAd.get()) {
        popup_looks::SetUsable(b, !product.isPurchesed);
        // Must follow the price text written above, because ShowPurchased blanks that sub-caption.
        if (product.isPurchesed) ShowPurchased();
        b->gameObject()->SetActive(isReady);
    }
    if (auto* b = btnRestore.get()) b->gameObject()->SetActive(false);
}

void PurchasePanel::ShowPurchased() {
    UISubCaptionButton* b = btnBuyRemoveAd.get();
    if (!b) return;
    popup_looks::SetCaption(b, AppRes::Str::purchased);
    if (b->subCaption()) b->subCaption()->SetText("");
}

void PurchasePanel::OnChangeLanguage(int) {
    // The buy caption goes in first and ShowPurchased replaces it for a purchased product; in the
    // reverse order a bought product would read as buyable.
    popup_looks::SetCaption(btnBuyRemoveAd.get(), AppRes::Str::buy);
    popup_looks::SetCaption(btnRestore.get(), AppRes::Str::restore);
    if (m_ProductItemInfo) {
        if (m_ProductItemInfo->isPurchesed) ShowPurchased();
        if (auto* t = txtTitle.get()) t->SetText(m_ProductItemInfo->Title());
        if (auto* t = txtInfo.get()) t->SetText(m_ProductItemInfo->Description());
    }
    popup_looks::SetLabel(txtSysMessage.get(), AppRes::Str::msg_not_available);
}

ENGINE_REGISTER_COMPONENT(PurchasePanel);
