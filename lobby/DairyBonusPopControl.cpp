/*
 * Claims the daily bonus as the popup opens and draws the calendar page around it. Awake collects
 * the day cells, initPopUp makes the claim and keeps its result in m_bClaimed and m_pToday, and
 * ShowPage draws from those two fields, so the claim has to come first. If this opening took the
 * reward, ShowPage also starts IE_Stamp, which animates today's stamp once the popup has had time
 * to appear.
 */
#include "lobby/DairyBonusPopControl.h"

#include <cstdio>
#include <string>

#include "data/DairyBonusTableData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/UserMain.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

// Upper limit on the day cells looked up; a layout may have fewer.
constexpr std::size_t kMaxDays = 10;
constexpr float kStampFrom = 2.2f;

// A missing node gives an empty reference, which the SetText helper ignores, so a layout may leave
// parts out.
template <class T>
engine::ComponentRef<T> PartOf(engine::Node& root, std::string_view name) {
    engine::Node* node = root.FindDeep(name);
    return node ? node->GetComponent<T>() : nullptr;
}

void SetText(const engine::ComponentRef<engine::Text>& text, std::string value) {
    if (auto* t = text.Get()) t->SetText(std::move(value));
}

void SetShown(const engine::NodeHandle& handle, bool shown) {
    if (engine::Node* node = handle.Get()) node->SetActive(shown);
}

std::string AmountText(const DairyBonusTableData& row) {
    const TextData& text = TextData::Instance();
    return TextData::Format(text.DailyText(row.m_eDiaryBonusType == ePointType::JEWEL ? 5 : 6),
                            row.m_nDiaryBonusAmount);
}

}  // namespace

void DairyBonusPopControl::Awake() {
    PopupControl::Awake();
    engine::Node& root = Owner();
    m_tTitle = PartOf<engine::Text>(root, "m_tTitle");
    m_tInfo = PartOf<engine::Text>(root, "m_tInfo");
    m_tReward = PartOf<engine::Text>(root, "m_tReward");
    for (std::size_t i = 0; i < kMaxDays; ++i) {
        char name[32];
        // Names count from one and are padded to two digits: index 0 looks for Day01, index 9 for
        // Day10.
        std::snprintf(name, sizeof name, "Day%02zu", i + 1);
        engine::Node* cell = root.FindDeep(name);
        // The search ends at the first gap, so the cells must be numbered without holes: with
        // Day04 missing, only three cells are used even if Day05 exists.
        if (!cell) break;
        DayCell day;
        day.root = engine::NodeHandle(cell);
        day.m_tDay = PartOf<engine::Text>(*cell, "m_tDay");
        day.m_tAmount = PartOf<engine::Text>(*cell, "m_tAmount");
        day.m_iGoods = PartOf<engine::Image>(*cell, "m_iGoods");
        day.m_objClaimed = engine::NodeHandle(cell->FindDeep("m_objClaimed"));
        day.m_objToday = engine::NodeHandle(cell->FindDeep("m_objToday"));
        m_DayList.push_back(day);
    }
}

void DairyBonusPopControl::initPopUp(std::shared_ptr<PopupData> data) {
    PopupControl::initPopUp(std::move(data));
    UserMain& user = UserMain::Instance();
    // With no store nothing is claimed, and on a fresh popup m_pToday stays null, which makes
    // ShowPage hide all the day cells.
    if (user.hasStore()) {
        const UserMain::DairyBonusClaim claim = user.claimDairyBonus();
        m_bClaimed = claim.claimed;
        // The row is kept whether or not this opening claimed it, so the page can still be drawn
        // when today's reward was taken earlier.
        m_pToday = claim.row;
        if (m_bClaimed) UIManager::Instance().UpdatePlayerInfo();
    }
    ShowPage();
    BringIn();
    if (m_bClaimed) UIHooks::Instance().PlaySound(eSound::Result_getstar);
}

void DairyBonusPopControl::ShowPage() {
    const TextData& text = TextData::Instance();
    SetText(m_tTitle, text.DailyText(0));
    if (engine::Node* ok = Owner().FindDeep("TouchOkButton"))
        if (auto* okLabel = ok->GetComponentInChildren<engine::Text>(true))
            okLabel->SetText(text.CommonUIText(1));
    const TableDataManager& tables = TableDataManager::Instance();
    // Only the set that today's row belongs to is shown; without such a row the page is empty.
    const std::vector<const DairyBonusTableData*> page =
        m_pToday ? tables.get_DairyBonusList(m_pToday->m_nSet) : std::vector<const DairyBonusTableData*>{};
    engine::NodeHandle todayStamp;
    for (std::size_t i = 0; i < m_DayList.size(); ++i) {
        const DayCell& cell = m_DayList[i];
        // Cells beyond the end of the page are hidden, and table rows beyond the last cell are not
        // shown.
        const DairyBonusTableData* row = i < page.size() ? page[i] : nullptr;
        SetShown(cell.root, row != nullptr);
        if (!row) continue;
        SetText(cell.m_tDay, TextData::Format(text.DailyText(1), row->m_nDays));
        SetText(cell.m_tAmount, std::to_string(row->m_nDiaryBonusAmount));
        if (auto* icon = cell.m_iGoods.Get())
            icon->SetSprite(engine::SpriteSheetCache::Instance().FindSprite(
                "MultipleSprite/UiCommon",
                row->m_eDiaryBonusType == ePointType::JEWEL ? "IconJewel" : "IconCoin"));
        // Compares addresses, not day numbers, so the claim and the page list must hand out the
        // same table entries.
        const bool today = row == m_pToday;
        // Every day of the page up to today's has been taken (today's only once the claim is made, which
        // has happened by now whether on this opening or earlier today).
        const bool claimed = m_pToday && row->m_nDays <= m_pToday->m_nDays;
        // With today on day 3, days 1 to 3 get the claimed stamp and day 3 alone gets the today
        // mark.
        SetShown(cell.m_objToday, today);
        SetShown(cell.m_objClaimed, claimed);
        // Only a claim made by this opening is animated; on a later opening the same day the stamp
        // is simply there.
        if (today && m_bClaimed) todayStamp = cell.m_objClaimed;
    }
    if (m_pToday) {
        SetText(m_tReward, AmountText(*m_pToday));
        SetText(m_tInfo, text.DailyText(m_bClaimed ? 3 : 4));
    } else {
        SetText(m_tReward, std::string());
        SetText(m_tInfo, text.DailyText(3));
    }
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    // Ends a stamp still running from an earlier call, so that two routines don't scale the same
    // node.
    scheduler.Stop(ien_Stamp);
    if (todayStamp.Get()) ien_Stamp = scheduler.Start(Owner().Id(), IE_Stamp(todayStamp));
}

// The handle is taken by value, so the routine owns its copy across frames, and it is resolved
// again at each use because the node may be gone after a wait.
engine::Routine DairyBonusPopControl::IE_Stamp(engine::NodeHandle stamp) {
    // Today's stamp lands after the popup has popped in, from large to its size.
    float elapsed = 0.0f;
    const engine::FrameClock& clock = engine::FrameClock::Instance();
    // The stamp is already active, so zero scale is what keeps it out of sight during the wait.
    if (engine::Node* node = stamp.Get()) node->SetLocalScale({0.0f, 0.0f, 1.0f});
    while (elapsed < kPopInSeconds) {
        co_await engine::NextFrame();
        // Unscaled time keeps the animation at its normal speed when game time is slowed or
        // stopped.
        elapsed += clock.UnscaledDeltaTime();
    }
    elapsed = 0.0f;
    for (;;) {
        const float t = engine::Clamp01(elapsed / kStampSeconds);
        // The squared term starts slowly and speeds up towards the landing: the scale is 2.2 at t
        // = 0, 1.9 at t = 0.5 and 1 at t = 1.
        const float s = kStampFrom + (1.0f - kStampFrom) * t * t;
        if (engine::Node* node = stamp.Get()) node->SetLocalScale({s, s, 1.0f});
        // Tested after the scale is set, and t is clamped, so a long last frame still leaves the
        // stamp at its final size.
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
        elapsed += clock.UnscaledDeltaTime();
    }
}
