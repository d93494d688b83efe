/*
 * Fills the lobby's top bar and answers its buttons. Awake looks up the template's parts and binds
 * the handlers, so it has to run before anything writes to the bar. OnEnable starts a routine that
 * calls UpdateGiftBox once a second, and OnDisable stops it. The cached opening time,
 * m_bGiftBoxActive and m_nGiftState tie the countdown to the claim: a countdown step opens the
 * box, then TouchBtnGiftBox grants the gift, stores a new time and shuts the box again. The other
 * buttons pass the tap on to the UI manager, the lobby services or the game service.
 */
#include "lobby/TopUIControl.h"

#include <cstdio>
#include <random>

#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyGameService.h"
#include "lobby/LobbyServices.h"
#include "lobby/UIEffectControl.h"
#include "progress/SaveDataError.h"
#include "progress/TimeManager.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/StaticUtils.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr float kPressScale = 0.08f;
constexpr float kCountdownSeconds = 1.0f;
const engine::Color kGiftReady{1.0f, 1.0f, 1.0f, 1.0f};
// Half brightness at full opacity, so the waiting box looks dimmed but not transparent.
const engine::Color kGiftWaiting{0.5f, 0.5f, 0.5f, 1.0f};

// A missing node gives an empty reference instead of an error, so users of the result test Get()
// before touching the component.
template <class T>
engine::ComponentRef<T> Part(engine::Node& root, std::string_view name) {
    engine::Node* node = root.FindDeep(name);
    return node ? node->GetComponent<T>() : nullptr;
}

// Leaves the component alone when the part is missing or already shows this value, so callers can
// repeat it freely, as setUIText does.
void SetText(const engine::ComponentRef<engine::Text>& text, std::string value) {
    if (auto* t = text.Get(); t && t->GetText() != value) t->SetText(std::move(value));
}

}  // namespace

// The bounds are inclusive and tested in rising order. Over 0 to 99 that makes 6 draws (0 to 5)
// for 30 jewels, 15 (6 to 20) for 10 jewels, 20 (21 to 40) for 1200 coins and the other 59 for 500
// coins. A draw of 20 still gives jewels, 21 gives coins.
TopUIControl::Gift TopUIControl::GiftForDraw(int r) {
    if (r <= 5) return {ePointType::JEWEL, 30};
    if (r <= 20) return {ePointType::JEWEL, 10};
    if (r <= 40) return {ePointType::COIN, 1200};
    return {ePointType::COIN, 500};
}

void TopUIControl::Awake() {
    engine::Node& root = Owner();
    m_tGameVersion = Part<engine::Text>(root, "m_tGameVersion");
    m_objLeft = engine::NodeHandle(root.FindDeep("m_objLeft"));
    m_objRight = engine::NodeHandle(root.FindDeep("m_objRight"));
    // The text is searched for below its own group, since both balances name their text part
    // "Text" and a search from the root could not tell them apart.
    if (engine::Node* jewel = root.FindDeep("Jewel")) TopGoodUIList[0] = Part<engine::Text>(*jewel, "Text");
    if (engine::Node* coin = root.FindDeep("Coin")) TopGoodUIList[1] = Part<engine::Text>(*coin, "Text");
    m_tWatchAds = Part<engine::Text>(root, "m_tWatchAds");
    m_iAchivement = engine::NodeHandle(root.FindDeep("TouchBtnAchivement"));
    m_iLeaderBoard = engine::NodeHandle(root.FindDeep("TouchBtnLeaderBoard"));
    m_iSignIn = engine::NodeHandle(root.FindDeep("TouchBtnSignIn"));
    m_tSignIn = Part<engine::Text>(root, "m_tSignIn");
    m_objSignedIn = engine::NodeHandle(root.FindDeep("m_objSignedIn"));
    m_tJewelShop = Part<engine::Text>(root, "m_tJewelShop");
    m_iGiftBox = Part<engine::Image>(root, "m_iGiftBox");
    m_tGiftBox = Part<engine::Text>(root, "m_tGiftBox");
    // The picture and the animator sit on the same node, so both are looked up under one name.
    m_animGiftBox = Part<engine::Animator>(root, "m_iGiftBox");
    UIEffectCont = root.GetComponent<UIEffectControl>();
    if (!UIEffectCont) UIEffectCont = &root.AddComponent<UIEffectControl>();
    m_objGiftGlow = engine::NodeHandle(root.FindDeep("GiftGlow"));
    // The glow is registered just when the list is empty. An effect control that already has
    // entries keeps them, and the glow does not get in twice.
    if (engine::Node* glow = m_objGiftGlow.Get(); glow && UIEffectCont.Get()->EffectTrList.empty())
        UIEffectCont.Get()->AddEffect(*glow);

    Bind("OnButtonBack", [this] { OnButtonBack(); });
    Bind("OnButtonAD", [this] { OnButtonAD(); });
    Bind("TouchBtnGiftBox", [this] { TouchBtnGiftBox(); });
    Bind("TouchBtnGameCenter", [this] { TouchBtnGameCenter(); });
    Bind("TouchBtnLeaderBoard", [this] { TouchBtnLeaderBoard(); });
    Bind("TouchBtnAchivement", [this] { TouchBtnAchivement(); });
    Bind("TouchBtnSignIn", [this] { TouchBtnSignIn(); });
    // Both shop buttons carry the handler "OnButtonShop"; the balance they stand by says the tab.
    const std::pair<const char*, eCashShopType> shops[] = {{"Jewel", eCashShopType::JEWELSHOP},
                                                           {"Coin", eCashShopType::COINSHOP}};
    // The lambda copies the tab, so it stays valid after this local array is gone.
    for (const auto& [group, tab] : shops)
        if (engine::Node* node = root.FindDeep(group))
            engine::Button::Bind(*node, "OnButtonShop", [this, tab](engine::Button& button, int press) {
                if (press == engine::Button::kPressDown)
                    OnButtonDown(button.Owner());
                else if (press == engine::Button::kPressUp)
                    OnButtonUp(button.Owner());
                else
                    OnButtonShop(EnumToInt(tab));
            });
    // m_bGameCenter starts false, so this hides the game service buttons until the player opens
    // the group.
    ShowGameCenterButtons();
}

// Binds a handler to the shared press feedback plus its own action. A press value other than down
// or up counts as the click, so onClick does not run on the down or up events.
void TopUIControl::Bind(const char* handler, std::function<void()> onClick) {
    engine::Button::Bind(Owner(), handler, [this, onClick](engine::Button& button, int press) {
        if (press == engine::Button::kPressDown)
            OnButtonDown(button.Owner());
        else if (press == engine::Button::kPressUp)
            OnButtonUp(button.Owner());
        else
            onClick();
    });
}

void TopUIControl::Start() {
    SetText(m_tGameVersion, std::string(TextData::GameVersion));
    setUIText();
}

void TopUIControl::OnEnable() {
    // Forgets the cached opening time, so the first step after enabling reads the stored one
    // again.
    m_GiftOpens.reset();
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    // Stops a countdown that may still be held in the handle before starting the next, so two
    // routines never step the same box.
    scheduler.Stop(ien_GiftBox);
    ien_GiftBox = scheduler.Start(Owner().Id(), IE_GiftBoxTime());
}

void TopUIControl::OnDisable() {
    engine::Scheduler::Instance().Stop(ien_GiftBox);
    ien_GiftBox.Clear();
}

UserMain& TopUIControl::User() {
    // Looked up every time: the record is released and made again by a restart of the game (and by
    // tests), and a pointer kept from before would reach the freed one.
    m_pUser = &UserMain::Instance();
    return *m_pUser;
}

void TopUIControl::setUIText() {
    const TextData& text = TextData::Instance();
    SetText(m_tWatchAds, TextData::Format(text.MainLobbyText(0), std::string()));
    SetText(m_tJewelShop, text.ShopText(1));
    // While the countdown runs, its next step writes the time left instead.
    if (m_nGiftState != 0) SetText(m_tGiftBox, text.MainLobbyText(13));
    // The balances are texts of the bar too: a lobby entered without any change of goods (a second start
    // of the day, the way back from a battle) would otherwise show the "0" of the template.
    UserInfoUpdate();
    ShowSignIn();
}

// Sets the label and the signed-in mark from the authorization state at the moment of the call. It
// does not follow later changes by itself, so setUIText and TouchBtnSignIn both call it.
void TopUIControl::ShowSignIn() {
    const bool signedIn = LobbyServices::Instance().isAuthorized();
    // EtcPopupText 29 "Sign In", 30 "Sign Out".
    SetText(m_tSignIn, TextData::Instance().EtcPopupText(signedIn ? 30 : 29));
    if (engine::Node* mark = m_objSignedIn.Get(); mark && mark->ActiveSelf() != signedIn)
        mark->SetActive(signedIn);
}

// Both side groups show for LOBBY and hide for other types. A repeated type returns early, which
// leaves the nodes as they are.
void TopUIControl::SetTopUIType(eTopUIType type) {
    if (type == m_TopKind) return;
    m_TopKind = type;
    const bool lobby = type == eTopUIType::LOBBY;
    if (engine::Node* right = m_objRight.Get()) right->SetActive(lobby);
    if (engine::Node* left = m_objLeft.Get()) left->SetActive(lobby);
}

void TopUIControl::UserInfoUpdate() {
    UserMain& user = User();
    // Without a store there are no balances to read, so the texts keep what they show.
    if (!user.hasStore()) return;
    SetText(TopGoodUIList[0], std::to_string(user.playerPoint(ePointType::JEWEL)));
    SetText(TopGoodUIList[1], std::to_string(user.playerPoint(ePointType::COIN)));
}

void TopUIControl::Init() {
    m_pUser = nullptr;
    // Back to NONE, so the next SetTopUIType with a real type is not taken for a repeat and sets
    // the side groups again.
    m_TopKind = eTopUIType::NONE;
}

// Updates before it waits, so the box is brought up to date at the start and not one second later.
// The loop has no end of its own; stopping the handle ends it.
engine::Routine TopUIControl::IE_GiftBoxTime() {
    for (;;) {
        UpdateGiftBox();
        co_await engine::WaitSeconds(kCountdownSeconds);
    }
}

// Compares the cached opening time with the clock and brings picture, animation, glow and text in
// line. m_nGiftState records the outcome: -1 before the first step, 0 while counting down, 1 when
// the gift can be taken, -2 when the stored date could not be read. Parts are written when their
// state changes, since this runs every second.
void TopUIControl::UpdateGiftBox() {
    if (!UserMain::Instance().hasStore()) return;
    std::int64_t left = 0;
    try {
        // The stored time is read just when nothing is cached. If the read throws, the cache stays
        // empty and the next step tries again.
        if (!m_GiftOpens) m_GiftOpens = TimeManager::Instance().get_GiftBoxSaveTime();
        left = m_GiftOpens->SecondsSinceEpoch() - engine::Platform::Instance().Now().SecondsSinceEpoch();
    } catch (const SaveDataError& error) {
        // Reported once; the box stays shut rather than granting gifts on a damaged date.
        if (m_nGiftState != -2) engine::Log::Error(error.what());
        m_nGiftState = -2;
        m_bGiftBoxActive = false;
        return;
    }
    auto* image = m_iGiftBox.Get();
    auto* anim = m_animGiftBox.Get();
    // The box opens once the moment has passed, not on it: at exactly 0 seconds left the countdown
    // still shows "00:00:00".
    if (left < 0) {
        m_bGiftBoxActive = true;
        if (image && (!m_bGiftColorSet || !m_bGiftWhite)) image->SetColor(kGiftReady);
        m_bGiftWhite = m_bGiftColorSet = true;
        if (anim && anim->GetInteger("SetState") != 1) anim->SetInteger("SetState", 1);
        if (m_nGiftState != 1) SetText(m_tGiftBox, TextData::Instance().MainLobbyText(13));
        if (engine::Node* glow = m_objGiftGlow.Get(); glow && !glow->ActiveSelf()) glow->SetActive(true);
        m_nGiftState = 1;
        // No countdown value equals -1, so the first step of the next countdown is sure to write
        // its text over the label.
        m_nShownSeconds = -1;
        return;
    }
    m_bGiftBoxActive = false;
    // m_bGiftColorSet covers the first step, when m_bGiftWhite says nothing yet about the colour
    // the template came with.
    if (image && (!m_bGiftColorSet || m_bGiftWhite)) image->SetColor(kGiftWaiting);
    m_bGiftWhite = false;
    m_bGiftColorSet = true;
    if (anim && anim->GetInteger("SetState") != 0) anim->SetInteger("SetState", 0);
    if (engine::Node* glow = m_objGiftGlow.Get(); glow && glow->ActiveSelf()) glow->SetActive(false);
    m_nGiftState = 0;
    // The hours, minutes and seconds of the time left (whole days are not shown).
    const int seconds = static_cast<int>(left % 86400);
    if (seconds == m_nShownSeconds) return;
    m_nShownSeconds = seconds;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    SetText(m_tGiftBox, buffer);
}

// Works in the MENU state alone, and the current screen can refuse through Check_BackKeyEvent. An
// accepted tap takes the same path as the device's back button.
void TopUIControl::OnButtonBack() {
    const UIHooks& hooks = UIHooks::Instance();
    if (hooks.MainState() != eMainState::MENU) return;
    UIManager& ui = UIManager::Instance();
    UIBase* screen = ui.NowUiBase();
    if (screen && screen->Check_BackKeyEvent()) ui.TouchDeviceBackBtn();
}

void TopUIControl::OnButtonShop(int idx) {
    UIManager& ui = UIManager::Instance();
    ui.Dismiss_UI();
    // Set before the shop is brought in or added, because neither call takes the tab as an
    // argument.
    GameData::Instance().CashShopType = idx;
    UIBase* now = ui.NowUiBase();
    // Once the current screen is dismissed, a cash shop that is already the current one is brought
    // in again rather than pushed a second time.
    if (now && now->m_uiInfoType == eUI_InfoType::CASHSHOPUI)
        ui.BringIn_UI();
    else
        ui.addUIMenu(eUI_InfoType::CASHSHOPUI);
    UIHooks::Instance().PlaySound(eSound::Common_button);
}

void TopUIControl::OnButtonAD() {
    if (!m_bRewardActive) return;
    // Without a network the tap ends in a notice and no advert is requested.
    if (!engine::Platform::Instance().NetworkReachable()) {
        const TextData& text = TextData::Instance();
        auto data = std::make_shared<PopupData>(PopupType::NOTICE, text.ExText(4), text.ExText(5));
        data->m_OkTextName = text.CommonUIText(1);
        PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, data);
        return;
    }
    LobbyServices::Instance().showRewardAd(RewardType::GetDia);
    UIHooks::Instance().PlaySound(eSound::Common_button);
}

void TopUIControl::TouchBtnGiftBox() {
    if (!m_bGiftBoxActive) {
        UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
        return;
    }
    int r = 0;
    // A set m_DrawGift replaces the random draw, which makes the gift predictable. Otherwise the
    // generator is seeded once, on first use, and kept for later claims.
    if (m_DrawGift) {
        r = m_DrawGift();
    } else {
        static std::mt19937 engine{std::random_device{}()};
        r = std::uniform_int_distribution<int>(0, 99)(engine);
    }
    const Gift gift = GiftForDraw(r);
    const TextData& text = TextData::Instance();
    const std::string body =
        TextData::Format(text.MainLobbyText(gift.currency == ePointType::JEWEL ? 8 : 14), gift.amount);
    auto data = std::make_shared<PopupData>(PopupType::NOTICE, text.MainLobbyText(13), body);
    data->m_OkTextName = text.CommonUIText(1);
    PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, data);
    User().updateUserGoods(gift.currency, gift.amount);
    UIManager::Instance().UpdatePlayerInfo();
    TimeManager::Instance().set_GiftBoxTime();
    // The cached time is the one that has just run out. Kept, it would make the UpdateGiftBox call
    // below open the box again at once; dropped, it makes that call read the time stored above.
    m_GiftOpens.reset();
    // Shut at once, so a second tap before the next countdown step grants nothing.
    m_bGiftBoxActive = false;
    UpdateGiftBox();
}

// Shows or hides the three buttons together, according to m_bGameCenter. A button missing from the
// template is skipped.
void TopUIControl::ShowGameCenterButtons() {
    if (engine::Node* node = m_iAchivement.Get()) node->SetActive(m_bGameCenter);
    if (engine::Node* node = m_iLeaderBoard.Get()) node->SetActive(m_bGameCenter);
    if (engine::Node* node = m_iSignIn.Get()) node->SetActive(m_bGameCenter);
}

void TopUIControl::TouchBtnGameCenter() {
    m_bGameCenter = !m_bGameCenter;
    ShowGameCenterButtons();
}

void TopUIControl::TouchBtnLeaderBoard() {
    LobbyServices& services = LobbyServices::Instance();
    if (services.isAuthorized()) {
        services.ShowLeaderboards();
        return;
    }
    services.SocialLogin([](bool) { LobbyServices::Instance().ShowLeaderboards(); });
}

void TopUIControl::TouchBtnAchivement() {
    LobbyServices& services = LobbyServices::Instance();
    if (services.isAuthorized()) {
        services.ShowAchievements();
        return;
    }
    services.SocialLogin([](bool) { LobbyServices::Instance().ShowAchievements(); });
}

void TopUIControl::TouchBtnSignIn() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // The toggle, which can also sign out, needs the game service. Without it the tap can just
    // start a login, here with no follow-up action.
    if (LobbyGameService::Available()) {
        LobbyGameService::Instance().ToggleSignIn();
    } else {
        LobbyServices::Instance().SocialLogin({});
    }
    ShowSignIn();
}

void TopUIControl::OnButtonDown(engine::Node& transform) {
    StaticUtils::ButtonSizeChange(transform, kPressScale, true);
}

void TopUIControl::OnButtonUp(engine::Node& transform) {
    StaticUtils::ButtonSizeChange(transform, kPressScale, false);
}
