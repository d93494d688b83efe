/*
 * Shows the achievements or the leaderboards as a screen built from a template, with at most one
 * of them open at a time. Open closes the previous screen, creates the new one, sets its kind and
 * refreshes it, while OpenNode keeps the handle through which Current, Close and BackKey find it.
 * The paging and tab buttons only change m_nPage or m_nBoard and then call Refresh, which redraws
 * the whole screen from LocalGameCenter. The template's row nodes are reused for each page and
 * board, so their number sets how many entries fit.
 */
#include "lobby/GameServiceScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "data/TextData.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TemplateLoader.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyGameService.h"
#include "services/LocalGameCenter.h"
#include "services/LocalProfile.h"
#include "shell/ui/StaticUtils.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

// EtcPopupText entries.
enum : int {
    kAchievementsTitle = 16,
    kLeaderboardsTitle = 17,
    kUnlockedOn = 18,
    kUnlocked = 19,
    kLocked = 20,
    kUnlockedCount = 21,
    kProgress = 22,
    kBoardTitle = 23,
    kRankHead = 24,
    kPlayerHead = 25,
    kScoreHead = 26,
    kDateHead = 27,
    kEmptyBoard = 28,
    kSignIn = 29,
    kSignOut = 30,
    kSignedInAs = 31,
    kNotSignedIn = 32,
    kSignInHint = 33,
    kPage = 35,
};

constexpr float kPressScale = 0.08f;
// kInk and kInkSoft are for the name and description of an unlocked achievement, kGreyed for a
// locked one; kWhite and kFaded tint the row background in the same two cases.
const engine::Color kInk{0.231f, 0.165f, 0.102f, 1.0f};
const engine::Color kInkSoft{0.290f, 0.204f, 0.133f, 1.0f};
const engine::Color kGreyed{0.478f, 0.427f, 0.376f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kFaded{0.82f, 0.79f, 0.74f, 1.0f};

// Returned by reference so that Open and Close can replace the handle. Being a local static, it is
// created on first use.
engine::NodeHandle& OpenNode() {
    static engine::NodeHandle node;
    return node;
}

engine::Text* TextAt(engine::Node& root, std::string_view name) {
    engine::Node* node = root.FindDeep(name);
    return node ? node->GetComponent<engine::Text>() : nullptr;
}

// Does nothing if the node or its text is absent, which lets the two templates differ in what they
// contain; an unchanged text is not set again.
void SetText(engine::Node& root, std::string_view name, std::string value) {
    if (engine::Text* text = TextAt(root, name); text && text->GetText() != value)
        text->SetText(std::move(value));
}

void SetTextColor(engine::Node& root, std::string_view name, engine::Color color) {
    if (engine::Text* text = TextAt(root, name)) text->SetColor(color);
}

// Compares with the node's own flag, not with whether its parents are active, so a node under a
// hidden parent is still switched correctly.
void Show(engine::Node& root, std::string_view name, bool shown) {
    if (engine::Node* node = root.FindDeep(name); node && node->ActiveSelf() != shown) node->SetActive(shown);
}

std::string DateText(const engine::DateTime& date) {
    return date.DateString();
}

std::string DateTimeText(const engine::DateTime& date) {
    // A date such as "2024-01-02 03:04" takes 16 characters and the terminator; snprintf would cut
    // anything longer than the buffer.
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", date.year, date.month, date.day, date.hour,
                  date.minute);
    return text;
}

// The player's language code as the settings file writes it ("pt_br").
std::string LanguageCode() {
    // Falls back to English while there is no main control to ask.
    const auto& main = UIHooks::Instance().mainControl;
    return std::string(EnumName(main ? main->language() : eLanguage::en));
}

// Tries the player's language, then English, then the first entry in key order; an empty map gives
// an empty string.
std::string Localised(const std::map<std::string, std::string>& texts) {
    if (const auto it = texts.find(LanguageCode()); it != texts.end()) return it->second;
    if (const auto it = texts.find("en"); it != texts.end()) return it->second;
    return texts.empty() ? std::string() : texts.begin()->second;
}

// A name that matches no enum value counts as NORMAL.
eDungeonType DifficultyOf(const std::string& name) {
    return EnumFromName<eDungeonType>(name).value_or(eDungeonType::NORMAL);
}

}  // namespace

GameServiceScreen* GameServiceScreen::Open(Kind kind) {
    // Closing comes first, because the handle can hold only one screen and a second would leave
    // the first beyond the reach of Close.
    Close();
    const char* path = kind == Kind::Achievements ? kAchievementsPath : kLeaderboardsPath;
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    if (!loader.Exists(path)) {
        engine::Log::Error(std::string("the game service screen ") + path + " is missing");
        return nullptr;
    }
    UIManager& ui = UIManager::Instance();
    // Takes the first layer that exists: the second page layer, the popup layer, and at last the
    // UI manager's own node.
    engine::Node* parent = ui.Page2Layer();
    if (!parent) parent = ui.PopupLayer();
    if (!parent) parent = &ui.Owner();
    engine::Node& node = loader.Instantiate(path, *parent);
    node.SetName(kind == Kind::Achievements ? "ACHIEVEMENTUI" : "LEADERBOARDUI");
    // Last among its siblings, so it is drawn over them.
    node.SetSiblingIndex(parent->ChildCount() - 1);
    GameServiceScreen& screen = node.AddComponent<GameServiceScreen>();
    // The kind must be set before Refresh, which branches on it. Awake binds the buttons without
    // reading it, so it does not matter that the component is added first.
    screen.m_Kind = kind;
    OpenNode() = engine::NodeHandle(&node);
    screen.Refresh();
    return &screen;
}

// A node can be marked as destroyed while the handle still reaches it, so both cases count as no
// open screen.
GameServiceScreen* GameServiceScreen::Current() {
    engine::Node* node = OpenNode().Get();
    if (!node || node->IsDestroyed()) return nullptr;
    return node->GetComponent<GameServiceScreen>();
}

void GameServiceScreen::Close() {
    if (engine::Node* node = OpenNode().Get(); node && !node->IsDestroyed()) node->Destroy();
    // The handle is emptied even when the node was already gone, so Current returns null right
    // after this.
    OpenNode() = engine::NodeHandle();
}

// True means a screen was open and the key has been used to close it; false leaves the key to the
// caller.
bool GameServiceScreen::BackKey() {
    GameServiceScreen* screen = Current();
    if (!screen) return false;
    screen->OnBtnClose();
    return true;
}

void GameServiceScreen::Awake() {
    engine::Node& root = Owner();
    Bind(root, "OnBtnClose", [this] { OnBtnClose(); });
    Bind(root, "OnBtnSignIn", [this] { OnBtnSignIn(); });
    Bind(root, "OnBtnPrev", [this] { OnBtnPrev(); });
    Bind(root, "OnBtnNext", [this] { OnBtnNext(); });
    // Each tab's handler captures its index by value, and that index later selects the board. A
    // template without tabs skips this.
    if (engine::Node* tabs = root.FindDeep("Tabs"))
        for (std::size_t i = 0; i < tabs->ChildCount(); ++i)
            if (engine::Node* tab = tabs->Child(i))
                Bind(*tab, "OnBtnTab", [this, i] { OnBtnTab(static_cast<int>(i)); });
}

// Press down and press up only change the button's size; any other press value is taken as the
// click and runs onClick. The handler is moved into the closure, so it lives as long as the
// binding.
void GameServiceScreen::Bind(engine::Node& root, const char* handler, std::function<void()> onClick) {
    engine::Button::Bind(root, handler, [onClick = std::move(onClick)](engine::Button& button, int press) {
        if (press == engine::Button::kPressDown)
            StaticUtils::ButtonSizeChange(button.Owner(), kPressScale, true);
        else if (press == engine::Button::kPressUp)
            StaticUtils::ButtonSizeChange(button.Owner(), kPressScale, false);
        else
            onClick();
    });
}

// Collects the rows in child order whether they are active or not. Hiding the unused rows of a
// short last page therefore does not change the page size.
std::vector<engine::Node*> GameServiceScreen::Rows() const {
    std::vector<engine::Node*> rows;
    if (engine::Node* list = Owner().FindDeep("Rows"))
        for (std::size_t i = 0; i < list->ChildCount(); ++i)
            if (engine::Node* row = list->Child(i)) rows.push_back(row);
    return rows;
}

int GameServiceScreen::pageCount() const {
    if (m_Kind != Kind::Achievements) return 1;
    // At least 1, so that a template without rows does not cause a division by zero.
    const std::size_t perPage = std::max<std::size_t>(1, Rows().size());
    const std::size_t count = LocalGameCenter::Instance().Achievements().size();
    // Rounds up: 23 achievements on 5 rows give (23 + 4) / 5 = 5 pages. An empty list still has
    // one page, which the modulo in the paging buttons relies on.
    return std::max(1, static_cast<int>((count + perPage - 1) / perPage));
}

void GameServiceScreen::Refresh() {
    RefreshProfile();
    if (m_Kind == Kind::Achievements)
        RefreshAchievements();
    else
        RefreshLeaderboard();
}

void GameServiceScreen::RefreshProfile() {
    const TextData& texts = TextData::Instance();
    engine::Node& root = Owner();
    const bool signedIn = LobbyGameService::Instance().isAuthorized();
    SetText(root, "m_tTitle",
            texts.EtcPopupText(m_Kind == Kind::Achievements ? kAchievementsTitle : kLeaderboardsTitle));
    SetText(root, "m_tProfile",
            signedIn ? TextData::Format(texts.EtcPopupText(kSignedInAs), LocalProfile::Instance().Name())
                     : texts.EtcPopupText(kNotSignedIn));
    SetText(root, "m_tSignIn", texts.EtcPopupText(signedIn ? kSignOut : kSignIn));
    Show(root, "m_objSignedIn", signedIn);
    Show(root, "m_tHint", !signedIn);
    SetText(root, "m_tHint", texts.EtcPopupText(kSignInHint));
}

void GameServiceScreen::RefreshAchievements() {
    const TextData& texts = TextData::Instance();
    engine::Node& root = Owner();
    const LocalGameCenter& center = LocalGameCenter::Instance();
    const auto& all = center.Achievements();
    const auto unlocked = center.UnlockedWithDates();
    const auto progress = center.Progress();
    int count = 0;
    // Counts from the listed achievements, not from the unlocked ids, so an id that is not in the
    // list cannot push the count above the total.
    for (const auto& achievement : all) count += unlocked.contains(achievement.id) ? 1 : 0;
    SetText(root, "m_tCount",
            TextData::Format(texts.EtcPopupText(kUnlockedCount), count, static_cast<int>(all.size())));

    const std::vector<engine::Node*> rows = Rows();
    const int pages = pageCount();
    // Brings the page back into range before it is used for the label and the row index.
    m_nPage = std::clamp(m_nPage, 0, pages - 1);
    Show(root, "OnBtnPrev", pages > 1);
    Show(root, "OnBtnNext", pages > 1);
    Show(root, "m_tPage", pages > 1);
    SetText(root, "m_tPage", TextData::Format(texts.EtcPopupText(kPage), m_nPage + 1, pages));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        engine::Node& row = *rows[r];
        // With 5 rows, row 1 of page 2 shows entry 2 * 5 + 1 = 11. Rows past the end of the list
        // are hidden.
        const std::size_t index = static_cast<std::size_t>(m_nPage) * rows.size() + r;
        if (index >= all.size()) {
            row.SetActive(false);
            continue;
        }
        row.SetActive(true);
        const LocalGameCenter::Achievement& achievement = all[index];
        const auto found = unlocked.find(achievement.id);
        const bool done = found != unlocked.end();
        SetText(row, "m_tName", Localised(achievement.name));
        SetText(row, "m_tDesc", Localised(achievement.description));
        SetTextColor(row, "m_tName", done ? kInk : kGreyed);
        SetTextColor(row, "m_tDesc", done ? kInkSoft : kGreyed);
        Show(row, "MedalGold", done);
        Show(row, "MedalLocked", !done);
        if (engine::Node* bg = row.Find("Bg"))
            if (auto* image = bg->GetComponent<engine::Image>()) image->SetColor(done ? kWhite : kFaded);
        const auto part = progress.find(achievement.id);
        // An unlocked achievement ignores any stored progress. The progress bar and the state text
        // exclude each other, so exactly one of them is shown.
        const bool partWay = !done && part != progress.end();
        Show(row, "Progress", partWay);
        Show(row, "m_tState", !partWay);
        if (done) {
            SetText(row, "m_tState",
                    found->second
                        ? TextData::Format(texts.EtcPopupText(kUnlockedOn), DateText(*found->second))
                        : texts.EtcPopupText(kUnlocked));
            SetTextColor(row, "m_tState", engine::Color{0.18f, 0.42f, 0.13f, 1.0f});
        } else if (partWay) {
            // Rounded down so that 99.9 reads 99 and a locked achievement does not show 100 too
            // early. The bar uses the unrounded value: 42.7 fills 0.427 of it.
            const int percent = static_cast<int>(std::floor(part->second));
            SetText(row, "m_tProgress", TextData::Format(texts.EtcPopupText(kProgress), percent));
            if (engine::Node* fill = row.FindDeep("m_iFill"))
                if (auto* image = fill->GetComponent<engine::Image>())
                    image->SetFillAmount(static_cast<float>(part->second / 100.0));
        } else {
            SetText(row, "m_tState", texts.EtcPopupText(kLocked));
            SetTextColor(row, "m_tState", kGreyed);
        }
    }
}

void GameServiceScreen::RefreshLeaderboard() {
    const TextData& texts = TextData::Instance();
    engine::Node& root = Owner();
    const LocalGameCenter& center = LocalGameCenter::Instance();
    const auto& boards = center.Leaderboards();
    // With no boards the upper limit would be -1, below the lower one, which std::clamp does not
    // allow; the index is then simply 0.
    m_nBoard = boards.empty() ? 0 : std::clamp(m_nBoard, 0, static_cast<int>(boards.size()) - 1);
    if (engine::Node* tabs = root.FindDeep("Tabs"))
        for (std::size_t i = 0; i < tabs->ChildCount(); ++i) {
            engine::Node* tab = tabs->Child(i);
            if (!tab) continue;
            // Tabs without a board are hidden. The others take their label from the difficulty of
            // the board at the same index.
            tab->SetActive(i < boards.size());
            if (i >= boards.size()) continue;
            SetText(*tab, "m_tTab", texts.set_DiffiText(DifficultyOf(boards[i].difficulty)));
            Show(*tab, "Selected", static_cast<int>(i) == m_nBoard);
        }
    SetText(root, "m_tRankHead", texts.EtcPopupText(kRankHead));
    SetText(root, "m_tPlayerHead", texts.EtcPopupText(kPlayerHead));
    SetText(root, "m_tScoreHead", texts.EtcPopupText(kScoreHead));
    SetText(root, "m_tDateHead", texts.EtcPopupText(kDateHead));
    // Stays empty when there are no boards, so that case and a board without runs both end in the
    // same message, with the rows hidden.
    std::vector<LocalGameCenter::Run> runs;
    if (!boards.empty()) {
        const auto& board = boards[static_cast<std::size_t>(m_nBoard)];
        SetText(root, "m_tBoard",
                TextData::Format(texts.EtcPopupText(kBoardTitle),
                                 texts.set_DiffiText(DifficultyOf(board.difficulty))));
        runs = center.Board(board.id);
    } else {
        SetText(root, "m_tBoard", std::string());
    }
    Show(root, "m_tEmpty", runs.empty());
    SetText(root, "m_tEmpty", texts.EtcPopupText(kEmptyBoard));
    // The name is read once and put on each row, since the board holds the runs of the local
    // player; an empty name is shown as "-".
    const std::string player = LocalProfile::Instance().Name();
    const std::vector<engine::Node*> rows = Rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        engine::Node& row = *rows[r];
        row.SetActive(r < runs.size());
        if (r >= runs.size()) continue;
        // The rank is just the position in the list, so it depends on the order in which Board
        // returns the runs. Runs beyond the number of rows are not shown.
        SetText(row, "m_tRank", std::to_string(r + 1));
        Show(row, "RankGold", r == 0);
        Show(row, "RankSilver", r == 1);
        Show(row, "RankBronze", r == 2);
        Show(row, "RankPlain", r > 2);
        SetText(row, "m_tPlayer", player.empty() ? std::string("-") : player);
        SetText(row, "m_tScore", std::to_string(runs[r].score));
        SetText(row, "m_tDate", DateTimeText(runs[r].date));
    }
}

void GameServiceScreen::OnBtnClose() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // Close destroys the node that owns this component, so nothing may use the members after it.
    Close();
}

void GameServiceScreen::OnBtnSignIn() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    LobbyGameService::Instance().ToggleSignIn();
}

void GameServiceScreen::OnBtnPrev() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // Adding the page count before subtracting keeps the value from going negative: page 0 of 5
    // gives (0 + 5 - 1) % 5 = 4, the last page.
    m_nPage = (m_nPage + pageCount() - 1) % pageCount();
    Refresh();
}

void GameServiceScreen::OnBtnNext() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // Wraps from the last page to the first: (4 + 1) % 5 = 0.
    m_nPage = (m_nPage + 1) % pageCount();
    Refresh();
}

void GameServiceScreen::OnBtnTab(int board) {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // Stored without a range check; RefreshLeaderboard clamps it before it is used as an index.
    m_nBoard = board;
    Refresh();
}
