/*
 * Builds the battle's menus as node trees in code and connects them to the battle manager. Small
 * helpers create the boxes, labels and buttons; each builder then stores pointers to them in a
 * menu component and gives the manager that component or its panel. The full-screen menus are made
 * up front and start out hidden. Buttons carry only a handler name, and Bind later ties that name
 * to a callback. From then on a press passes through Clicked for its visual feedback, and a
 * completed click is recorded for the replay before the callback runs.
 */
#include "battle/BattleMenus.h"

#include <string>

#include "battle/BattleManager.h"
#include "battle/BattleTutorial.h"
#include "battle/BtnDoubleSpeed.h"
#include "battle/BtnPause.h"
#include "battle/GameOverUi.h"
#include "battle/LoseUi.h"
#include "battle/PauseUi.h"
#include "battle/QuitEndlessUi.h"
#include "battle/QuitUi.h"
#include "battle/ReplayRecorder.h"
#include "battle/WinUi.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/ui/StaticUtils.h"

namespace {

constexpr float kPressScale = 0.08f;
constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kPanel{0.23f, 0.16f, 0.10f, 0.95f};
constexpr engine::Color kButton{0.85f, 0.64f, 0.25f, 1.0f};
constexpr engine::Color kArrow{1.0f, 0.84f, 0.2f, 1.0f};

// Reuses a RectTransform the node already has, so it also works on a node that was not created
// here, such as a ready-made objSpeed.
engine::RectTransform& Place(engine::Node& node, engine::Vec2 size, engine::Vec2 position = {}) {
    auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) rect = &node.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *rect;
}

// Makes a layer that fills its parent and tints it. The alpha of the shade sets how much of the
// battle shows through: 0.6 for the pause menu, 0.3 for the win screen.
engine::Node& Screen(engine::Node& parent, const char* name, engine::Color shade) {
    engine::Node& node = parent.CreateChild(name);
    node.AddComponent<engine::RectTransform>().StretchToParent();
    node.AddComponent<engine::Image>().SetColor(shade);
    return node;
}

engine::Text& Label(engine::Node& parent, const char* name, engine::Vec2 size, engine::Vec2 position,
                    int fontSize = 28) {
    engine::Node& node = parent.CreateChild(name);
    Place(node, size, position);
    engine::Text& text = node.AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    return text;
}

// A title on a banner's band (the lower half of a 520 x 160 banner).
engine::Text& BannerTitle(engine::Node& banner, engine::Color color) {
    // The banner reaches 80 below its middle. A box 64 high centred at -38 spans -70 to -6, so the
    // title stays inside the lower half.
    engine::Text& title = Label(banner, "m_tTitle", {380.0f, 64.0f}, {0.0f, -38.0f}, 40);
    title.SetColor(color);
    title.SetBold(true);
    title.SetBestFit(true);
    title.SetAlignment(engine::TextAnchor::MiddleCenter);
    return title;
}

// The dark colour is for the win banner, the light one for the lose and game over banners.
constexpr engine::Color kTitleDark{0.23f, 0.13f, 0.0f, 1.0f};
constexpr engine::Color kTitleLight{1.0f, 0.97f, 0.9f, 1.0f};

// The handler is stored as a name only, and the button does nothing by itself until Bind is called
// with the same text. Renaming one side alone leaves the button dead.
engine::Node& Button(engine::Node& parent, const char* name, const char* handler, engine::Vec2 size,
                     engine::Vec2 position) {
    engine::Node& node = parent.CreateChild(name);
    Place(node, size, position);
    node.AddComponent<engine::Image>().SetColor(kButton);
    node.AddComponent<engine::Button>().SetHandlerName(handler);
    return node;
}

// The label fills the whole button, so it needs no size or position of its own and follows the
// button's size.
engine::Text& ButtonLabel(engine::Node& button) {
    engine::Node& node = button.CreateChild("Label");
    node.AddComponent<engine::RectTransform>().StretchToParent();
    return node.AddComponent<engine::Text>();
}

// Hands the popup's nodes back to the caller for wiring. It only points at them and does not own
// them.
struct QuitPopup {
    engine::Node* popup = nullptr;
    engine::Node* yes = nullptr;
    engine::Node* no = nullptr;
    engine::Node* close = nullptr;
};

// T is the component that fills in the captions; it needs the text pointers m_tTitle, m_tInfo,
// m_tYes and m_tNo. The layout is the same for every T.
template <class T>
QuitPopup BuildQuitPopup(engine::Node& panel, const char* name) {
    engine::Node& popup = Screen(panel, name, kShade);
    engine::Node& box = popup.CreateChild("Box");
    Place(box, {520.0f, 320.0f});
    box.AddComponent<engine::Image>().SetColor(kPanel);
    engine::Text& title = Label(box, "m_tTitle", {440.0f, 56.0f}, {0.0f, 120.0f}, 32);
    engine::Text& info = Label(box, "m_tInfo", {460.0f, 120.0f}, {0.0f, 20.0f}, 24);
    // The handler names do not depend on T, so the name of a click does not tell which popup it
    // came from.
    engine::Node& yes = Button(box, "BtnQuit", "OnBtnQuitPopupQuit", {180.0f, 64.0f}, {-110.0f, -110.0f});
    engine::Node& no = Button(box, "BtnCancle", "OnBtnQuitPopupCancle", {180.0f, 64.0f}, {110.0f, -110.0f});
    // Sits on the box's corner: its far edges are at 268 and 168, while the box ends at 260 and
    // 160, so it sticks out by 8 on both sides.
    engine::Node& close = Button(box, "BtnClose", "OnBtnQuitPopupClose", {56.0f, 56.0f}, {240.0f, 140.0f});
    ButtonLabel(close).SetText("X");
    T& captions = popup.AddComponent<T>();
    captions.m_tTitle = &title;
    captions.m_tInfo = &info;
    captions.m_tYes = &ButtonLabel(yes);
    captions.m_tNo = &ButtonLabel(no);
    // The popup has its own active flag, so showing the pause panel does not bring the popup up
    // with it.
    popup.SetActive(false);
    return {&popup, &yes, &no, &close};
}

void BuildSpeedButton(engine::Node& node) {
    Place(node, {96.0f, 64.0f}, {420.0f, 270.0f});
    node.AddComponent<engine::Image>().SetColor(kButton);
    node.AddComponent<engine::Button>().SetHandlerName("OnBtnSpeed");
    engine::Node& icon = node.CreateChild("m_iSpeed");
    Place(icon, {40.0f, 40.0f}, {-22.0f, 0.0f});
    engine::Image& image = icon.AddComponent<engine::Image>();
    // The icon takes no raycasts, so a press on it counts for the button below.
    image.SetRaycastTarget(false);
    engine::Text& label = Label(node, "m_tSpeed", {56.0f, 48.0f}, {20.0f, 0.0f}, 24);
    BtnDoubleSpeed& speed = node.AddComponent<BtnDoubleSpeed>();
    speed.m_iSpeed = &image;
    speed.m_tSpeed = &label;
}

void BuildPausePanel(engine::Node& ui, BattleManager& manager) {
    engine::Node& panel = Screen(ui, "PanelPause", kShade);
    engine::Node& box = panel.CreateChild("Box");
    Place(box, {420.0f, 300.0f});
    box.AddComponent<engine::Image>().SetColor(kPanel);
    engine::Node& resume = Button(box, "BtnResume", "OnBtnResume", {240.0f, 64.0f}, {0.0f, 60.0f});
    engine::Node& quit = Button(box, "BtnQuit", "OnBtnQuit", {240.0f, 64.0f}, {0.0f, -30.0f});
    engine::Node& quitIcon = quit.CreateChild("m_iQuit");
    Place(quitIcon, {40.0f, 40.0f}, {-90.0f, 0.0f});
    engine::Image& quitImage = quitIcon.AddComponent<engine::Image>();
    quitImage.SetRaycastTarget(false);
    engine::Text& retreat = Label(box, "m_tRetreatInfo", {380.0f, 60.0f}, {0.0f, -110.0f}, 20);
    engine::Text& title = Label(box, "m_tTitle", {380.0f, 48.0f}, {0.0f, 118.0f}, 34);
    title.SetBold(true);
    title.SetBestFit(true);
    title.SetAlignment(engine::TextAnchor::MiddleCenter);
    engine::Text& resumeLabel = ButtonLabel(resume);
    engine::Text& quitLabel = ButtonLabel(quit);
    // Both popups are built as children of the panel, beside the box, so hiding the panel hides
    // them too.
    const QuitPopup story = BuildQuitPopup<QuitUi>(panel, "QuitPopup");
    const QuitPopup endless = BuildQuitPopup<QuitEndlessUi>(panel, "QuitEndlessPopup");
    // The component goes on last: it binds the buttons below it by name when it is added.
    PauseUi& pause = panel.AddComponent<PauseUi>();
    pause.trBtnResume = &resume;
    pause.trBtnQuit = &quit;
    pause.m_tResume = &resumeLabel;
    pause.m_tQuit = &quitLabel;
    pause.m_iQuit = &quitImage;
    pause.m_tRetreatInfo = &retreat;
    pause.m_tTitle = &title;
    pause.objQuitPopup = story.popup;
    pause.objQuitEndlessPopup = endless.popup;
    pause.trQuitPopupBtnQuit = story.yes;
    pause.trQuitPopupBtnCancle = story.no;
    pause.trQuitPopupBtnClose = story.close;
    // Hidden only once the component is added and all its pointers are set. The manager gets the
    // panel node here, not the component.
    panel.SetActive(false);
    manager.trPanelPause = &panel;
}

// The screen itself is the button, so the player can click anywhere to go on. The banner takes no
// raycasts and so does not block that click.
void BuildWinUi(engine::Node& ui, BattleManager& manager) {
    engine::Node& screen = Screen(ui, "WinUi", {0.0f, 0.0f, 0.0f, 0.3f});
    screen.AddComponent<engine::Button>().SetHandlerName("OnBtnScreenClick");
    engine::Node& pos = screen.CreateChild("trWinPos");
    // An empty node of no size that marks a spot 80 above the middle. WinUi receives it along with
    // the banner, which is itself placed at the middle.
    Place(pos, {0.0f, 0.0f}, {0.0f, 80.0f});
    engine::Node& banner = screen.CreateChild("trWin");
    Place(banner, {520.0f, 160.0f});
    banner.AddComponent<engine::Image>().SetRaycastTarget(false);
    engine::Text& touch = Label(screen, "textTouch", {600.0f, 48.0f}, {0.0f, -200.0f});
    engine::Text& title = BannerTitle(banner, kTitleDark);
    engine::Node& stars = screen.CreateChild("trStars");
    Place(stars, {300.0f, 90.0f}, {0.0f, -70.0f});
    // The component is added before the stars because the size of its trStarsEarned array decides
    // how many are built.
    WinUi& win = screen.AddComponent<WinUi>();
    for (std::size_t i = 0; i < win.trStarsEarned.size(); ++i) {
        engine::Node& slot = stars.CreateChild("imgStarSlot");
        // Subtracting 1 centres a row of three: the slots land at -100, 0 and 100, with the middle
        // one 6 higher. At 84 wide they leave gaps of 16.
        Place(slot, {84.0f, 84.0f}, {(static_cast<float>(i) - 1.0f) * 100.0f, i == 1 ? 6.0f : 0.0f});
        slot.AddComponent<engine::Image>().SetColor({0.2f, 0.16f, 0.12f, 0.8f});
        engine::Node& star = slot.CreateChild("imgStar");
        Place(star, {84.0f, 84.0f});
        star.AddComponent<engine::Image>().SetColor(kArrow);
        // Only the bright star is handed over, not its slot, so a star can be hidden while the
        // dark slot stays visible.
        win.trStarsEarned[i] = &star;
    }
    win.m_tTitle = &title;
    win.trWin = &banner;
    win.trWinPos = &pos;
    win.textTouch = &touch;
    screen.SetActive(false);
    manager.scWinUi = &win;
}

void BuildGameOverUi(engine::Node& ui, BattleManager& manager) {
    engine::Node& screen = Screen(ui, "GameOverUi", {0.0f, 0.0f, 0.0f, 0.3f});
    screen.AddComponent<engine::Button>().SetHandlerName("OnBtnScreenClick");
    engine::Node& banner = screen.CreateChild("trGameOver");
    // This banner is placed straight at its height of 80, so there is no separate marker node as
    // on the win and lose screens.
    Place(banner, {520.0f, 160.0f}, {0.0f, 80.0f});
    banner.AddComponent<engine::Image>().SetRaycastTarget(false);
    engine::Text& touch = Label(screen, "textTouch", {600.0f, 48.0f}, {0.0f, -200.0f});
    engine::Text& title = BannerTitle(banner, kTitleLight);
    GameOverUi& over = screen.AddComponent<GameOverUi>();
    over.m_tTitle = &title;
    over.textTouch = &touch;
    screen.SetActive(false);
    manager.scGameOverUi = &over;
}

// Everything but the marker node hangs below the panel trLose, so moving that one node carries the
// buttons, reason and banner with it.
void BuildLoseUi(engine::Node& ui, BattleManager& manager) {
    engine::Node& screen = Screen(ui, "LoseUi", kShade);
    engine::Node& pos = screen.CreateChild("trLosePos");
    Place(pos, {0.0f, 0.0f}, {0.0f, -20.0f});
    engine::Node& banner = screen.CreateChild("trLose");
    Place(banner, {600.0f, 360.0f});
    banner.AddComponent<engine::Image>().SetColor(kPanel);
    engine::Node& proceed = Button(banner, "BtnContinue", "OnBtnContinue", {240.0f, 72.0f}, {0.0f, -8.0f});
    engine::Node& retry = Button(banner, "BtnRetry", "OnBtnRetry", {180.0f, 64.0f}, {-110.0f, -110.0f});
    engine::Node& quit = Button(banner, "BtnQuit", "OnBtnQuit", {180.0f, 64.0f}, {110.0f, -110.0f});
    // Label and price share the button without overlapping: the label spans -110 to 30 and the
    // price 30 to 110. Widening either one makes them collide.
    engine::Text& continueLabel = Label(proceed, "m_tContinue", {140.0f, 40.0f}, {-40.0f, 0.0f});
    engine::Text& price = Label(proceed, "m_tContinueJewelNum", {80.0f, 40.0f}, {70.0f, 0.0f});
    // "Continue" runs long in some languages: it shrinks to its box rather than break mid-word.
    continueLabel.SetBestFit(true);
    engine::Text& retryLabel = ButtonLabel(retry);
    engine::Text& quitLabel = ButtonLabel(quit);
    // The banner stands on the panel's top edge; the reason is the panel's first line.
    engine::Node& ribbon = banner.CreateChild("trLoseBanner");
    Place(ribbon, {520.0f, 160.0f}, {0.0f, 150.0f});
    ribbon.AddComponent<engine::Image>().SetRaycastTarget(false);
    engine::Text& title = BannerTitle(ribbon, kTitleLight);
    // The line fits a narrow gap. It spans 32 to 72, above the Continue button, which ends at 28,
    // and below the banner title, which starts at 150 - 38 - 32 = 80.
    engine::Text& reason = Label(banner, "m_tReason", {540.0f, 40.0f}, {0.0f, 52.0f}, 26);
    reason.SetBestFit(true);
    reason.SetAlignment(engine::TextAnchor::MiddleCenter);
    LoseUi& lose = screen.AddComponent<LoseUi>();
    lose.m_tTitle = &title;
    lose.m_tReason = &reason;
    lose.trLose = &banner;
    lose.trLosePos = &pos;
    lose.trBtnContinue = &proceed;
    lose.trBtnRetry = &retry;
    lose.trBtnQuit = &quit;
    lose.m_tContinue = &continueLabel;
    lose.m_tContinueJewelNum = &price;
    lose.m_tRetry = &retryLabel;
    lose.m_tQuit = &quitLabel;
    // LoseUi hides itself through its own method instead of a SetActive here, so the call stays
    // behind the pointers set above.
    lose.HideLoseUi();
    manager.scLoseUi = &lose;
}

// The arrow and the tutorial component sit on separate nodes, so the arrow can be hidden while the
// tutorial's node stays active. Tutorial and manager point at the same arrow.
void BuildTutorial(engine::Node& ui, BattleManager& manager) {
    engine::Node& arrow = ui.CreateChild("trImgTutorialArrow");
    Place(arrow, {48.0f, 64.0f});
    engine::Image& image = arrow.AddComponent<engine::Image>();
    image.SetColor(kArrow);
    // The arrow must not catch presses meant for a button it is drawn over.
    image.SetRaycastTarget(false);
    arrow.SetActive(false);
    engine::Node& node = ui.CreateChild("BattleTutorial");
    BattleTutorial& tutorial = node.AddComponent<BattleTutorial>();
    tutorial.trImgTutorialArrow = &arrow;
    manager.trImgTutorialArrow = &arrow;
    manager.scBattleTutorial = &tutorial;
}

}  // namespace

// Meant to run once per battle: apart from objSpeed, which is reused if the manager has one, each
// call creates a new set of nodes and overwrites the manager's pointers.
void BattleMenus::Build(engine::Node& ui, BattleManager& manager) {
    if (!manager.objSpeed) manager.objSpeed = &ui.CreateChild("objSpeed");
    BuildSpeedButton(*manager.objSpeed);
    engine::Node& pauseButton = Button(ui, "BtnPause", "OnBtnPause", {64.0f, 64.0f}, {480.0f, 270.0f});
    ButtonLabel(pauseButton).SetText("II");
    pauseButton.AddComponent<BtnPause>();
    BuildTutorial(ui, manager);
    BuildPausePanel(ui, manager);
    BuildWinUi(ui, manager);
    BuildLoseUi(ui, manager);
    BuildGameOverUi(ui, manager);
}

// Returns true only for a completed click, which is the caller's signal to act. Press and release
// just change the button's size and return false. A null node skips the resizing but still lets a
// click through.
bool BattleMenus::Clicked(engine::Node* tr, int pressType) {
    if (pressType == engine::Button::kClick) return true;
    // The last argument is true on press and false on release, so the two calls make a pair that
    // changes the size and restores it.
    if (tr && (pressType == engine::Button::kPressDown || pressType == engine::Button::kPressUp))
        StaticUtils::ButtonSizeChange(*tr, kPressScale, pressType == engine::Button::kPressDown);
    return false;
}

// Connects the buttons' handler name below root to onClick. The name is copied into a string
// because the view may point at text that is gone by the time of a click.
void BattleMenus::Bind(engine::Node& root, std::string_view handlerName, std::function<void()> onClick) {
    engine::Button::Bind(root, handlerName,
                         [onClick, name = std::string(handlerName)](engine::Button& button, int pressType) {
                             // Clicked runs first, so a button without a callback still reacts to
                             // being pressed. Its clicks are not recorded.
                             if (!Clicked(&button.Owner(), pressType) || !onClick) return;
                             // Recorded before the callback, so the click stands in the replay
                             // ahead of anything the callback sets off.
                             ReplayRecorder::Instance().OnMenuClick(name);
                             onClick();
                         });
}

// Without a battle manager there is nothing to play the sound through, and the call does nothing.
void BattleMenus::PlaySelect() {
    if (BattleManager* manager = BattleManager::Instance()) manager->PlaySoundEffect(eSound::Common_select);
}
