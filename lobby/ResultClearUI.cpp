/*
 * Fills the result screen once from the totals StageManager holds, then animates it. BringIn sets
 * the shared parts and picks one of two layouts. The story layout starts the star tweens and
 * enters GetRewardItem; Update then counts frame time, brings in the reward lines and moves to
 * End, the state the endless layout enters at once. Update also keeps the advert button in step
 * with the shared ResultRewardAd source. A paid advert comes back through refreshValue, which
 * marks the result as doubled and locks the button for the rest of the screen's life.
 */
#include "lobby/ResultClearUI.h"

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/ui/Text.h"
#include "lobby/ResultRewardAd.h"
#include "lobby/StageInfoIcons.h"
#include "progress/StageManager.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/StaticUtils.h"
#include "shell/ui/ToastMsgManager2.h"
#include "shell/ui/TransAni.h"
#include "shell/ui/TransType.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr const char* kStars = "Panel/m_objClearStar/";
constexpr const char* kLines = "Panel/Rewards/Lines/";
constexpr engine::Color kBoosterColor{1.0f, 0.839f, 0.275f, 1.0f};
constexpr engine::Color kNewBestColor{1.0f, 0.0f, 0.0f, 1.0f};
// An earned star starts at three times its size and turned by 50 about z, then settles to scale
// one with no turn.
constexpr float kStarStartScale = 3.0f;
constexpr float kStarStartTurn = 50.0f;
constexpr float kToastSeconds = 2.0f;

// Line(1) gives "Panel/Rewards/Lines/m_iLines1"; the parts inside a line repeat the same number in
// their own names.
std::string Line(int i) {
    return std::string(kLines) + "m_iLines" + std::to_string(i);
}

// A decaying swing of `amount` around the piece's scale at rest.
void Punch(engine::Node& piece, engine::Vec3 amount) {
    // Read before the run begins and copied into the callback, so the piece must already stand at
    // its final scale when Punch is called.
    const engine::Vec3 rest = piece.LocalScale();
    // A star at scale 1 with amount 2 gets the target 1 + 2 * 0.1 = 1.2; a line with amount 1.1
    // gets 1.11 along x.
    const float k = Result_Clear::kPunchSwing;
    // The channel ends on its target value, not on the curve's; the piece comes to rest where it was.
    TransAni::Scale(piece).set({rest.x + amount.x * k, rest.y + amount.y * k, rest.z + amount.z * k},
                               Result_Clear::kPunchSeconds, TransType::punch, [rest](Trans& trans) {
                                   // The node is asked for again when the run ends, and nothing
                                   // happens if it is null by then.
                                   if (engine::Node* done = trans.Object()) done->SetLocalScale(rest);
                               });
}

}  // namespace

// Looks a part up by its path below this screen's node. Code that uses the pointer directly tests
// it for null first.
engine::Node* Result_Clear::Piece(const std::string& path) const {
    return entryui::Part(Owner(), path);
}

void Result_Clear::BringIn() {
    UIBase::BringIn();
    // The base class part runs on each call, the rest once: a second pass would bind the buttons
    // again and restart the stars.
    if (m_bInit) return;
    m_bInit = true;
    BindButton("OnButtonClickOk", [this] { OnButtonClickOk(); });
    BindButton("OnClickRewardDouble", [this] { OnClickRewardDouble(); });
    // The world number of the selected dungeon decides the layout. The answer is kept because
    // refreshValue needs it later, when the advert has paid.
    m_bEndless = GameData::Instance().SelectedDungeonData.worldNum() == DefineClass::ENDLESS_WORLD_NUM;
    const TextData& texts = TextData::Instance();
    entryui::SetText(Owner(), "Panel/m_btnRewardAd/m_tRewardAd",
                     TextData::Format(texts.MainLobbyText(0), ""));
    // The pointer is null while no advert manager is registered, so it is tested before it is
    // asked anything.
    const std::shared_ptr<ResultRewardAd>& ads = ResultRewardAd::Source();
    const bool available = ads && ads->IsRewardedReady();
    // Text 66 goes with a ready advert and 65 with none; FollowRewardAd swaps the same pair later.
    entryui::SetText(Owner(), "Panel/m_btnRewardAd/m_tWatchAds", texts.BattleResultText(available ? 66 : 65));
    SetRewardAdLock(!available);
    // All doubling marks start hidden in both layouts. The paths built here must stay the same as
    // those in refreshValue, which shows the marks again.
    for (int i = 0; i < 3; ++i)
        entryui::SetShown(Piece(Line(i) + "/m_objRewardDobule" + std::to_string(i)), false);
    for (int i = 0; i < 2; ++i)
        entryui::SetShown(Piece(std::string(kLines) + "StageLine" + std::to_string(i) +
                                "/m_objStageRewardDouble" + std::to_string(i)),
                          false);
    BuildStageReward();
    if (m_bEndless)
        BuildEndless();
    else
        BuildStory();
}

// Fills the two coin lines that both layouts share, which is why it runs before the choice between
// them. The amounts are shown as StageManager holds them; nothing is worked out here.
void Result_Clear::BuildStageReward() {
    const StageManager& stages = StageManager::Instance();
    const TextData& texts = TextData::Instance();
    engine::Node& root = Owner();
    entryui::SetText(root, "Panel/Rewards/m_objAchivement/m_tAchivement", texts.BattleResultText(0));
    entryui::SetText(root, std::string(kLines) + "StageLine0/m_tStageReward", texts.BattleResultText(1));
    entryui::SetText(root, std::string(kLines) + "StageLine0/m_tStageRewardCnt",
                     std::to_string(stages.rewardCoinCount));
    // The text component itself is needed because the colour is set as well as the words; without
    // one the caption is skipped.
    if (engine::Text* booster =
            entryui::TextAt(root, std::string(kLines) + "StageLine1/m_tBoosterActiveSelf")) {
        booster->SetText(texts.ShopText(13));
        booster->SetColor(kBoosterColor);
    }
    entryui::SetText(root, std::string(kLines) + "StageLine1/m_tBoosterAddCnt",
                     TextData::Format("+{0}", stages.coinBoosterCoinCount));
}

// Each part that differs between the layouts is switched here and the opposite way in
// BuildEndless, so neither relies on what the scene shows at first. A part added to one needs its
// counterpart in the other.
void Result_Clear::BuildStory() {
    const StageManager& stages = StageManager::Instance();
    const TextData& texts = TextData::Instance();
    engine::Node& root = Owner();
    entryui::SetShown(Piece("Panel/m_objClearStar"), true);
    entryui::SetShown(Piece("Panel/Rewards/m_objAchivement"), true);
    entryui::SetShown(Piece("Panel/m_objTimeLeft"), true);
    entryui::SetShown(Piece("Panel/m_objTitle"), false);
    entryui::SetShown(Piece("Panel/m_objElapse"), false);
    entryui::SetShown(Piece("Panel/Rewards/m_objScore"), false);
    for (int i = 0; i < 3; ++i) {
        engine::Node* line = Piece(Line(i));
        entryui::SetShown(line, i < stages.originStageStarNum);
        if (!line) continue;
        const auto index = static_cast<std::size_t>(i);
        entryui::SetText(*line, "m_tRewardsCnt" + std::to_string(i),
                         std::to_string(stages.rewardPointAmounts[index]));
        // The type is compared as text, and whatever is not exactly "JEWEL" gets the coin icon.
        const bool jewel = stages.rewardPointType[index] == "JEWEL";
        entryui::SetImage(entryui::Part(*line, "PointIcon"),
                          engine::SpriteSheetCache::Instance().FindSprite("MultipleSprite/UiCommon",
                                                                          jewel ? "IconJewel" : "IconCoin"));
    }
    // The title carries a running stage number with twelve stages to a world: world 2, stage 3
    // gives (2 - 1) * 12 + 3 = 15.
    const SelectDungeonData& selected = GameData::Instance().SelectedDungeonData;
    entryui::SetText(
        root, "Panel/TitleBg/m_tClear",
        TextData::Format(texts.BattleResultText(5), (selected.worldNum() - 1) * 12 + selected.stageNum()));
    entryui::SetText(root, "Panel/m_objTimeLeft/m_tTimeText", texts.BattleResultText(6));
    entryui::SetText(root, "Panel/m_objTimeLeft/m_tTimeLeft", StaticUtils::TimerStr(stages.clearTime));
    // Comes last because it also starts the clock that leads to the reward lines.
    StartStars();
}

// Gives each earned star a scale run delayed by its index, so that with effectTime 0.3 they start
// at 0, 0.3 and 0.6 seconds, each as the one before it lands. Stars beyond the earned count are
// hidden and get no run.
void Result_Clear::StartStars() {
    const int earned = StageManager::Instance().stageStarNum;
    UIHooks& hooks = UIHooks::Instance();
    for (int i = 0; i < 3; ++i) {
        engine::Node* star = Piece(std::string(kStars) + "m_iClearStars" + std::to_string(i));
        if (!star) continue;
        entryui::SetShown(star, false);
        if (i >= earned) continue;
        // The pose the runs leave from. It is set while the star is still hidden, so the oversized
        // star is not seen waiting for its delay.
        star->SetLocalScale({kStarStartScale, kStarStartScale, kStarStartScale});
        star->SetLocalEulerAngles({0.0f, 0.0f, kStarStartTurn});
        // Shown, turned back and heard when its scale run starts after its delay (star 0 has none and
        // starts below).
        TransAni::Scale(*star).set(
            engine::Vec3::One(), effectTime, effectTime * static_cast<float>(i), TransType::easeInOutQuint,
            [&hooks](Trans& trans) {
                engine::Node* piece = trans.Object();
                if (!piece) return;
                piece->SetActive(true);
                // The turn lasts as long as the scale run it starts with, so both finish together.
                TransAni::Rotate(*piece).set(engine::Vec3::Zero(), effectTime);
                hooks.PlaySound(eSound::Result_getstar_short);
            },
            nullptr,
            [](Trans& trans) {
                // The punch follows the scale run because it takes the scale it finds as the one
                // to return to.
                if (engine::Node* piece = trans.Object()) Punch(*piece, {2.0f, 2.0f, 2.0f});
            });
        // Star 0 also has a sound of its own; the later stars play the short one.
        if (i == 0) {
            star->SetActive(true);
            TransAni::Rotate(*star).set(engine::Vec3::Zero(), effectTime);
            hooks.PlaySound(eSound::Result_getstar);
        }
    }
    // Entered even when no star was earned: StartLines then finds no new line and just moves on to
    // End.
    m_UIState = UIState::GetRewardItem;
    m_fRunTime = 0.0f;
}

void Result_Clear::Update() {
    // Comes before the state test because the button has to follow the adverts in every state,
    // including End.
    FollowRewardAd();
    if (m_UIState != UIState::GetRewardItem) return;
    m_fRunTime += engine::FrameClock::Instance().DeltaTime();
    // The first frame past one second starts the lines. StartLines leaves GetRewardItem, so this
    // happens once.
    if (m_fRunTime > kLineWait) StartLines();
}

void Result_Clear::StartLines() {
    const StageManager& stages = StageManager::Instance();
    // Covers the newly earned stars alone. When the battle brought no more stars than were held
    // before, the loop does not run at all.
    for (int i = stages.originStageStarNum; i < stages.stageStarNum && i < 3; ++i) {
        engine::Node* line = Piece(Line(i));
        if (!line) continue;
        // Zero width and full height, so the line unfolds sideways.
        line->SetLocalScale({0.0f, 1.0f, 1.0f});
        const float delay = effectTime * static_cast<float>(i);
        TransAni::Scale(*line).set(
            engine::Vec3::One(), effectTime, delay, TransType::easeInOutQuint,
            [](Trans& trans) {
                if (engine::Node* piece = trans.Object()) piece->SetActive(true);
            },
            nullptr,
            [](Trans& trans) {
                if (engine::Node* piece = trans.Object()) Punch(*piece, {1.1f, 1.0f, 1.0f});
            });
        if (delay <= 0.0f) line->SetActive(true);
    }
    m_UIState = UIState::End;
}

// The endless layout is complete as soon as it is built: no stars, no reward lines and no tweens.
void Result_Clear::BuildEndless() {
    const StageManager& stages = StageManager::Instance();
    const TextData& texts = TextData::Instance();
    engine::Node& root = Owner();
    entryui::SetShown(Piece("Panel/m_objClearStar"), false);
    entryui::SetShown(Piece("Panel/Rewards/m_objAchivement"), false);
    entryui::SetShown(Piece("Panel/m_objTimeLeft"), false);
    entryui::SetShown(Piece("Panel/m_objTitle"), true);
    entryui::SetShown(Piece("Panel/m_objElapse"), true);
    entryui::SetShown(Piece("Panel/Rewards/m_objScore"), true);
    for (int i = 0; i < 3; ++i) entryui::SetShown(Piece(Line(i)), false);
    entryui::SetText(root, "Panel/m_objTitle/m_tTitle", texts.BattleResultText(7));
    entryui::SetText(root, "Panel/m_objElapse/Caption", texts.BattleText(12));
    entryui::SetText(root, "Panel/m_objElapse/m_tElapseTime", StaticUtils::TimerStr(stages.playTime));
    const eDungeonType difficulty = GameData::Instance().SelectedDungeonData.dungeonType();
    entryui::SetText(root, "Panel/TitleBg/m_tClear",
                     texts.MainLobbyText(5) + TextData::Format(" - {0}", std::string(EnumName(difficulty))));
    // The best score is kept per difficulty, so it is read for the one just played.
    const std::int32_t best = UserMain::Instance().get_BestScore(difficulty);
    entryui::SetText(root, "Panel/Rewards/m_objScore/m_tCurScore",
                     texts.BattleResultText(17) + TextData::Format("\n{0}", stages.endlessScore));
    engine::Text* bestText = entryui::TextAt(root, "Panel/Rewards/m_objScore/m_tBestScore");
    if (bestText) {
        bestText->SetText(texts.StageText(7) + TextData::Format("\n{0}", best));
        // Without a new best the text keeps the colour the layout gave it.
        if (stages.bestRenew) bestText->SetColor(kNewBestColor);
    }
    entryui::SetText(root, "Panel/Rewards/m_objScore/m_objNew/Text", texts.BattleResultText(64));
    entryui::SetShown(Piece("Panel/Rewards/m_objScore/m_objNew"), stages.bestRenew);
    // Leaves Update with just the advert button to follow.
    m_UIState = UIState::End;
}

// Changes the flag and the lock picture together. OnClickRewardDouble tests the flag, so setting
// one without the other would make the button look different from how it acts.
void Result_Clear::SetRewardAdLock(bool locked) {
    m_bRewardAdLock = locked;
    entryui::SetShown(Piece("Panel/m_btnRewardAd/m_btnRewardAdLockObj"), locked);
}

void Result_Clear::FollowRewardAd() {
    if (m_bDoubled || !m_bInit) return;
    const std::shared_ptr<ResultRewardAd>& ads = ResultRewardAd::Source();
    // While the requested advert is loading or open, the lock set by the click stays, whatever
    // IsRewardedReady answers meanwhile.
    if (m_bAdAsked && ads && ads->IsShowing()) return;
    // A video closed early pays nothing; the offer stands.
    m_bAdAsked = false;
    const bool locked = !ads || !ads->IsRewardedReady();
    // This runs every frame, so the parts are touched only when the answer has changed.
    if (locked == m_bRewardAdLock) return;
    SetRewardAdLock(locked);
    entryui::SetText(Owner(), "Panel/m_btnRewardAd/m_tWatchAds",
                     TextData::Instance().BattleResultText(locked ? 65 : 66));
}

void Result_Clear::OnClickRewardDouble() {
    UIHooks& hooks = UIHooks::Instance();
    // A copy of the pointer, not a reference as elsewhere, keeps the source alive through the call
    // even if the shared slot is reassigned.
    const std::shared_ptr<ResultRewardAd> ads = ResultRewardAd::Source();
    if (m_bRewardAdLock || m_bDoubled || !ads || !ads->IsRewardedReady()) {
        hooks.PlaySound(eSound::Common_button_cannot);
        const TextData& texts = TextData::Instance();
        // Text 67 tells that the reward was already doubled; the other refusals share 65.
        ToastMsgManager2::Instance().ShowToastMsg(true, texts.BattleResultText(m_bDoubled ? 67 : 65),
                                                  kToastSeconds);
        return;
    }
    hooks.PlaySound(eSound::Common_button);
    // Locked while the advert plays, so a second tap cannot ask for a second advert.
    SetRewardAdLock(true);
    // Makes FollowRewardAd hold the lock for as long as the source reports IsShowing.
    m_bAdAsked = true;
    // The callback captures nothing of this screen and finds the current one through UIManager, so
    // it does not depend on this object still existing when the advert ends.
    ads->ShowRewarded(RewardType::GetRewardDouble, [] {
        const TextData& texts = TextData::Instance();
        PopupData notice(PopupType::NOTICE, texts.BattleResultText(18), texts.BattleResultText(19));
        notice.m_OkTextName = texts.CommonUIText(1);
        PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(notice));
        if (UIBase* screen = UIManager::Instance().NowUiBase()) screen->refreshValue();
        // Stands outside the test above, so StageManager is told to double the reward even when
        // there is no current screen to refresh.
        StageManager::Instance().setDoubleReward();
    });
}

// Called once the advert has paid. It shows the marks beside the newly earned star lines, in the
// story layout alone, and beside both coin lines in either layout; the printed amounts stay as
// they are.
void Result_Clear::refreshValue() {
    const StageManager& stages = StageManager::Instance();
    if (!m_bEndless)
        for (int i = stages.originStageStarNum; i < stages.stageStarNum && i < 3; ++i)
            entryui::SetShown(Piece(Line(i) + "/m_objRewardDobule" + std::to_string(i)), true);
    for (int i = 0; i < 2; ++i)
        entryui::SetShown(Piece(std::string(kLines) + "StageLine" + std::to_string(i) +
                                "/m_objStageRewardDouble" + std::to_string(i)),
                          true);
    // From here on FollowRewardAd returns at once and a click gets just the toast, so nothing
    // unlocks the button again.
    m_bDoubled = true;
    SetRewardAdLock(true);
}

void Result_Clear::OnButtonClickOk() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    PopUpManager::Instance().OpenResultSavedPopups();
    UIManager& screens = UIManager::Instance();
    // The release comes first, so that BringIn_UI acts on the screen below and not on this one.
    screens.release_UI();
    screens.BringIn_UI();
}
