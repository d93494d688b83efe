/*
 * Builds the coin and jewel shop and runs its purchases. Open stores the asked tab in
 * GameData.CashShopType; BringIn reads it back and hands it to set_ShopType, which marks the tab
 * and rebuilds the rows from the shop table. A tap on a row reaches TouchBtnBuy, which goes to
 * WatchAdvert for an advert row and otherwise asks first, with Purchase run on a yes. Rows and the
 * question's callback keep pointers to table entries, not copies, so the shop table has to stay
 * loaded and unmoved while they exist.
 */
#include "lobby/CashShopUI.h"

#include <algorithm>

#include "data/CoinJewelShopTableData.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/ui/TemplateLoader.h"
#include "lobby/ResultRewardAd.h"
#include "lobby/ShopCommon.h"
#include "lobby/StageInfoIcons.h"
#include "progress/UserMain.h"
#include "services/AdManager.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr const char* kItemPath = "UI/CoinJewelShop/CashShopListItem";
// Distance between the centres of neighbouring rows, used by set_ShopType to lay them out.
constexpr float kItemPitch = 218.0f;

}  // namespace

// ---- One row ----

CashShopListItem::CashShopListItem(engine::Node& node, const CoinJewelShopTableData& row)
    : m_Node(node), m_pRow(&row) {
    const TextData& texts = TextData::Instance();
    const bool advert = row.m_ePaymentType == ePaymentType::ADS;
    // An advert row shows the fixed advert reward; its listed m_nAcquireAmount is ignored here.
    const std::int64_t amount = advert ? DefineClass::REWARD_ADS_JEWELS_NUM : row.m_nAcquireAmount;
    entryui::SetImage(entryui::Part(node, "m_iPile"), shopui::EcoSprite(PileSprite(row)));
    entryui::SetText(node, "m_tAmount", shopui::Amount(amount));
    const bool bonus = row.m_nBonusAmount > 0;
    // One label serves two purposes: the bonus of a paid row, or the advert wording. If an advert
    // row also lists a bonus, both texts are set and the advert one stays because it is written
    // last.
    entryui::SetShown(entryui::Part(node, "m_tBonus"), bonus || advert);
    if (bonus)
        entryui::SetText(node, "m_tBonus",
                         TextData::Format(texts.ShopText(64), shopui::Amount(row.m_nBonusAmount)));
    if (advert) entryui::SetText(node, "m_tBonus", texts.ShopText(3));
    entryui::SetShown(entryui::Part(node, "m_btnBuy/m_iPointIcon"), !advert);
    entryui::SetShown(entryui::Part(node, "m_btnBuy/m_iAdIcon"), advert);
    entryui::SetText(node, "m_btnBuy/m_tPrice",
                     advert ? texts.ShopText(4) : shopui::Amount(row.m_nPriceJewel));
}

const char* CashShopListItem::PileSprite(const CoinJewelShopTableData& row) {
    // Jewels are decided before the amount is looked at. The coin limits run from high to low and
    // each includes its own value, so 12000 fails 20000 and gives CoinPile3, 5000 gives CoinPile2
    // and 4999 gives CoinPile1. Reordering the tests would let a low limit catch large amounts.
    if (row.m_eAcquireType == ePointType::JEWEL) return "JewelPile1";
    if (row.m_nAcquireAmount >= 20000) return "CoinPile4";
    if (row.m_nAcquireAmount >= 10000) return "CoinPile3";
    if (row.m_nAcquireAmount >= 5000) return "CoinPile2";
    return "CoinPile1";
}

void CashShopListItem::TouchBtnBuy() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    if (m_pRow->m_ePaymentType == ePaymentType::ADS) {
        CashShopUI::WatchAdvert();
        return;
    }
    const TextData& texts = TextData::Instance();
    // The callback captures the table row and not this item, because set_ShopType destroys the
    // items when the tab changes and the answer arrives later.
    const CoinJewelShopTableData* row = m_pRow;
    // The question names the total to be received: 5000 with a bonus of 500 asks about 5500. A
    // negative bonus counts as zero and doesn't lower the figure.
    PopupData ask(
        PopupType::CHOICE, texts.ShopText(m_pRow->m_eAcquireType == ePointType::COIN ? 0 : 1),
        TextData::Format(texts.ShopText(8),
                         shopui::Amount(m_pRow->m_nAcquireAmount + std::max(0, m_pRow->m_nBonusAmount)),
                         shopui::Amount(m_pRow->m_nPriceJewel)),
        [row](PopResult result, std::any) {
            // Any answer other than YES ends here, with nothing bought.
            if (result == PopResult::YES) CashShopUI::Purchase(*row);
        });
    ask.m_YesTextName = texts.ShopText(10);
    ask.m_NoTextName = texts.CommonUIText(2);
    PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(ask));
}

// ---- The shop ----

bool CashShopUI::Purchase(const CoinJewelShopTableData& row) {
    // The reward popup is added only after the record has accepted the purchase; a refusal returns
    // false and shows nothing from here.
    if (!UserMain::Instance().buyCashShopItem(row)) return false;
    PopUpManager::Instance().addPopDialog(PopUpUI::COINJEWELSHOPPOP, PopupData(&row));
    return true;
}

void CashShopUI::WatchAdvert() {
    // The game's advert manager shows the video, or the network notice when it cannot; a finished video
    // pays the record's advert jewels, which shows them. Without a connection no video is asked for.
    if (AdManager* manager = AdManager::Instance()) {
        // While a manager exists, the ResultRewardAd layer is not consulted, even without a
        // connection. An unreachable network, a missing layer and a layer with no video ready all
        // fall through to the notice below.
        if (engine::Platform::Instance().NetworkReachable()) {
            manager->showRewardAd(RewardType::GetDia);
            return;
        }
    } else if (const std::shared_ptr<ResultRewardAd>& ads = ResultRewardAd::Source();
               ads && ads->IsRewardedReady()) {
        // The jewels are paid in the callback, not on this call, so returning from here doesn't
        // mean that a reward was given.
        ads->ShowRewarded(RewardType::GetDia, [] { UserMain::Instance().update_RewardAdPoint(); });
        return;
    }
    const TextData& texts = TextData::Instance();
    PopupData notice(PopupType::NOTICE, texts.ExText(4), texts.ExText(5));
    notice.m_OkTextName = texts.CommonUIText(1);
    PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(notice));
}

void CashShopUI::Open(eCashShopType type) {
    UIManager& screens = UIManager::Instance();
    // Stored before either path below, since BringIn takes the tab from here and not from an
    // argument.
    GameData::Instance().CashShopType = EnumToInt(type);
    // With the shop already on top, a second BringIn is enough to switch the tab, and no second
    // copy goes on the stack.
    if (UIBase* now = screens.NowUiBase(); now && now->m_uiInfoType == eUI_InfoType::CASHSHOPUI) {
        now->BringIn();
        return;
    }
    screens.Dismiss_UI();
    // The current screen has been dismissed by now, so a failed add has to be followed by
    // BringIn_UI or that screen would stay dismissed.
    if (!screens.addUIMenu(eUI_InfoType::CASHSHOPUI)) screens.BringIn_UI();
}

// Returns the first row of the current tab with that name, or null. The list keeps ownership, and
// the pointer dies when set_ShopType rebuilds the rows.
CashShopListItem* CashShopUI::FindItem(std::string_view itemName) const {
    for (const auto& item : m_ItemList)
        if (item->row().m_sItemName == itemName) return item.get();
    return nullptr;
}

void CashShopUI::BringIn() {
    UIBase::BringIn();
    if (!m_bInit) FirstBringIn();
    const int type = GameData::Instance().CashShopType;
    // Any stored value other than JEWELSHOP, including an unknown one, opens the coin tab.
    set_ShopType(type == EnumToInt(eCashShopType::JEWELSHOP) ? eCashShopType::JEWELSHOP
                                                             : eCashShopType::COINSHOP);
}

// One-time setup, guarded by m_bInit in BringIn, so that the titles are set and the taps are bound
// once however often the shop is brought in.
void CashShopUI::FirstBringIn() {
    m_bInit = true;
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    entryui::SetText(root, "Panel/TitleBg/m_tTitle", texts.ShopText(2));
    for (int i = 0; i < 2; ++i) {
        engine::Node* tab = entryui::Part(root, "Panel/m_TabList/m_Btns_Tab" + std::to_string(i));
        if (!tab) continue;
        m_TabBtns[static_cast<std::size_t>(i)] = TabBtnCont(*tab);
        // The tab's node number is used directly as the shop type, so the order of the m_Btns_Tab
        // nodes must follow the values of eCashShopType.
        const auto type = static_cast<eCashShopType>(i);
        entryui::SetText(*tab, "m_tText", texts.ShopText(type == eCashShopType::COINSHOP ? 0 : 1));
        entryui::BindTap(*this, *tab, "TouchBtnTab", [this, type] { TouchBtnTab(type); });
    }
    BindButton("TouchBtnClose", [this] { TouchBtnClose(); });
}

void CashShopUI::set_ShopType(eCashShopType type) {
    // Done before the early return, so the highlight is right even when the rows are kept.
    for (int i = 0; i < 2; ++i) m_TabBtns[static_cast<std::size_t>(i)].SetSelected(i == EnumToInt(type));
    // The empty check matters on first opening: m_eShopType starts as COINSHOP, so comparing the
    // type alone would leave the coin tab without rows.
    if (type == m_eShopType && !m_ItemList.empty()) return;
    m_eShopType = type;
    // Items hold only handles, so clearing the list wouldn't remove the nodes. Their tap callbacks
    // also point at the items, which is why nodes and items go together.
    for (auto& item : m_ItemList)
        if (engine::Node* node = item->Node()) node->Destroy();
    m_ItemList.clear();
    engine::Node* contents = Owner().Find("Panel/ListBox/m_Contents");
    if (!contents) return;
    std::vector<const CoinJewelShopTableData*> rows;
    for (const auto& [index, row] : TableDataManager::Instance().DicCoinJewelShopTable())
        if (row.m_eShopType == type) rows.push_back(&row);
    // Rows with equal m_nOrder keep the order in which the table was walked.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto* a, const auto* b) { return a->m_nOrder < b->m_nOrder; });
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Node& node = loader.Instantiate(kItemPath, *contents);
        node.SetName(rows[i]->m_sItemName);
        // Centres the line of rows on zero: three rows land at -218, 0 and 218, two at -109 and
        // 109.
        const float x = (static_cast<float>(i) - static_cast<float>(rows.size() - 1) * 0.5f) * kItemPitch;
        node.SetLocalPosition({x, 0.0f, 0.0f});
        auto item = std::make_unique<CashShopListItem>(node, *rows[i]);
        // The raw pointer stays good when m_ItemList grows, because only the unique_ptr moves and
        // not the item it owns.
        CashShopListItem* raw = item.get();
        entryui::BindTap(*this, node, "TouchBtnBuy", [raw] { raw->TouchBtnBuy(); });
        m_ItemList.push_back(std::move(item));
    }
}

void CashShopUI::TouchBtnTab(eCashShopType type) {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // Remembered as well as shown, so that a later BringIn returns to this tab and not to the one
    // first asked for.
    GameData::Instance().CashShopType = EnumToInt(type);
    set_ShopType(type);
}

void CashShopUI::TouchBtnClose() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    UIManager::Instance().TouchDeviceBackBtn();
}
