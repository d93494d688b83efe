/*
 * Implements the title's popups on top of the shared popup classes, mostly by adding steps before
 * or after the base class's own handling. The logo answers by itself when its fade ends, while the
 * others wait for a button. The agreement writes its choices to Main's store, and the quit popup
 * borrows the middle banner and gives it back when it closes.
 */
#include "shell/main/TitlePopups.h"

#include <algorithm>

#include "data/TextData.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/HouseAdPanel.h"
#include "services/AdManager.h"
#include "shell/main/LogoFade.h"
#include "shell/main/Main.h"
#include "shell/ui/GameLinks.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIHooks.h"

namespace TitlePopups {

void Register() {
    PopUpManager::RegisterPopup<LogoPopControl>(PopUpUI::LOGOPOP);
    PopUpManager::RegisterPopup<GDPRPopControl>(PopUpUI::GDPRPOP);
    PopUpManager::RegisterPopup<AgreePopControl>(PopUpUI::AGREEPOP);
    PopUpManager::RegisterPopup<ApplicationQuitPopControl>(PopUpUI::APPLICATIONQUITPOP);
}

}  // namespace TitlePopups

namespace {

// Sets the first label found at or below the named node. A layout without that node or label is
// left as it is, with no error.
void SetText(engine::Node& root, std::string_view name, const std::string& text) {
    if (engine::Node* node = root.FindDeep(name))
        if (auto* label = node->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

}  // namespace

// ---- Logo ----

void LogoPopControl::Awake() {
    PopupControl::Awake();
    if (engine::Node* fade = Owner().FindDeep("Fade")) m_iFade = fade->GetComponent<engine::Image>();
}

void LogoPopControl::initPopUp(std::shared_ptr<PopupData> data) {
    PopupControl::initPopUp(std::move(data));
    BringIn();
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    // Ends a fade left from an earlier call before starting a new one, so that two routines cannot
    // both send a result.
    scheduler.Stop(ien_Fade);
    ien_Fade = scheduler.Start(Owner().Id(), IE_Fade());
}

// Without a "Fade" image the value is 0, the same as a fully transparent one.
float LogoPopControl::FadeAlpha() const {
    const engine::Image* fade = m_iFade.Get();
    return fade ? fade->GetColor().a : 0.0f;
}

// The result goes out only after the fade has run to its end. In the title sequence that answer
// moves on to the game agreement, so the fade's length is also the time the sequence waits here.
engine::Routine LogoPopControl::IE_Fade() {
    co_await LogoFade::Run(m_iFade);
    sendPopResult(PopResult::OK, {});
}

// ---- Consent ----

void GDPRPopControl::Awake() {
    NormalPopControl::Awake();
    engine::Node& root = Owner();
    SetText(root, "m_btnPolicy", std::string(TextData::GDPRInfoText[2]));
    BindButton("TouchPolicyButton", [] { GameLinks::Open(GameLinks::Get().consentPage); });
}

void GDPRPopControl::TouchBackButton() {
    // Without consent the game cannot go on: during the title, closing the notice quits.
    if (UIHooks::Instance().MainState() == eMainState::TITLE) {
        // Without a Main there is nothing to quit, so the call falls through to the ordinary close
        // below.
        if (Main* main = Main::Instance()) {
            UIHooks::Instance().PlaySound(eSound::Common_button);
            main->ApplicationQuit();
            return;
        }
    }
    NormalPopControl::TouchBackButton();
}

// ---- Game agreement ----

void AgreePopControl::Awake() {
    NormalPopControl::Awake();
    m_objPushCheck = engine::NodeHandle(Owner().FindDeep("m_objPushCheck"));
    BindButton("TogglePush", [this] { TogglePush(); });
    BindButton("TouchPolicyButton", [] { GameLinks::Open(GameLinks::Get().consentPage); });
}

// Fills gaps in the data before the base class receives it, since the data is moved away in the
// last line. A title or text given by the caller is kept, and the title sequence passes both
// empty, so entries 64 and 65 are used. The OK label is replaced whatever the caller set.
void AgreePopControl::initPopUp(std::shared_ptr<PopupData> data) {
    const TextData& texts = TextData::Instance();
    if (data && data->m_sTitle.empty()) data->m_sTitle = texts.EtcPopupText(64);
    if (data && data->m_sInfoText.empty()) data->m_sInfoText = texts.EtcPopupText(65);
    if (data) data->m_OkTextName = texts.EtcPopupText(67);
    engine::Node& root = Owner();
    SetText(root, "m_tPush", texts.EtcPopupText(66));
    SetText(root, "m_btnPolicy", texts.EtcPopupText(68));
    ShowPush();
    NormalPopControl::initPopUp(std::move(data));
}

// Changes only the member and the check mark; the choice reaches the store when OK is touched.
void AgreePopControl::TogglePush() {
    m_bPush = !m_bPush;
    UIHooks::Instance().PlaySound(eSound::Common_select);
    ShowPush();
}

void AgreePopControl::ShowPush() {
    if (engine::Node* check = m_objPushCheck.Get()) check->SetActive(m_bPush);
}

void AgreePopControl::TouchOkButton() {
    if (Main* main = Main::Instance()) {
        // Stored before the base class handles OK, so both values are in place when the title's
        // result handler goes on to load the tables. A stored 1 under GameAgreeKey also makes
        // later starts skip this popup.
        engine::KeyValueStore& store = main->Store();
        store.SetInt(TextData::PushKey, m_bPush ? 1 : 0);
        store.SetInt(TextData::GameAgreeKey, 1);
    }
    NormalPopControl::TouchOkButton();
}

// ---- Quit ----

void ApplicationQuitPopControl::Awake() {
    NormalPopControl::Awake();
    SetText(Owner(), "btn_More", kMoreGameLabel);
}

void ApplicationQuitPopControl::initPopUp(std::shared_ptr<PopupData> data) {
    // The base class has to run first, because it decides whether the OK button is visible and
    // would undo the change below.
    NormalPopControl::initPopUp(std::move(data));
    // The generic popup shows OK only on notices; here it is the more-games button beside Yes and No.
    if (engine::Node* more = Owner().FindDeep("btn_More")) more->SetActive(true);
    AdManager* ads = AdManager::Instance();
    // Stays false during the title or without an AdManager, which leaves the panel at its lower
    // height.
    bool card = false;
    if (ads && UIHooks::Instance().MainState() != eMainState::TITLE) {
        ads->bannerOnlyView(false);
        ads->middleOnlyView(true);
        m_bMiddleBanner = true;
        // Asked once, after the middle banner was requested. A banner still loading at this moment
        // gives no card, and nothing in this method looks again later.
        card = ads->middleVisible() && ads->middleLoaded();
    }
    engine::Node* houseCard = Owner().FindDeep("m_objHouseCard");
    // Filled before it is activated, so the card does not appear with old content.
    if (houseCard && card) HouseCard::Fill(*houseCard);
    if (houseCard) houseCard->SetActive(card);
    if (engine::Node* panel = Owner().Find("Panel"))
        if (auto* rect = panel->GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({rect->SizeDelta().x, card ? kPanelHeightWithCard : kPanelHeight});
}

bool ApplicationQuitPopControl::HouseCardShown() const {
    const engine::Node* card = Owner().FindDeep("m_objHouseCard");
    return card && card->ActiveSelf();
}

// The flag records that this popup asked for the banner. It keeps the call from hiding a banner
// requested elsewhere, and makes a second call do nothing, as when Release is followed by
// OnDestroy.
void ApplicationQuitPopControl::HideMiddleBanner() {
    if (!m_bMiddleBanner) return;
    m_bMiddleBanner = false;
    if (AdManager* ads = AdManager::Instance()) ads->middleOnlyView(false);
}

void ApplicationQuitPopControl::Release() {
    HideMiddleBanner();
    NormalPopControl::Release();
}

// Covers a popup destroyed without Release, which would otherwise leave the middle banner on.
void ApplicationQuitPopControl::OnDestroy() {
    HideMiddleBanner();
    NormalPopControl::OnDestroy();
}
