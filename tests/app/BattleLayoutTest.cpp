// The battle screen's layout rules, checked on a fresh battle at each window shape a player may have:
// the canvas scaler follows the screen's rule from the first frame, the bottom row's controls never
// overlap, and the tutorial's arrow is drawn over the middle of the control it is about.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "battle/Base.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleManager.h"
#include "battle/BattleTimer.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSkill.h"
#include "battle/BtnSummon.h"
#include "battle/HpBarBase.h"
#include "engine/backend/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using engine::Rect;

// Window pixels (lower left origin) of an interface node's rectangle.
Rect PixelsOf(const engine::Node& node) {
    const auto* rect = node.GetComponent<engine::RectTransform>();
    // A node without a RectTransform gives an empty rectangle at the origin, not an error.
    if (!rect) return {};
    const Rect r = rect->GetRect();
    // Two opposite corners are enough while the node is only scaled, mirrored or turned by quarter
    // turns. Taking the minimum and the absolute difference keeps the size positive when mirroring
    // swaps the corners.
    const engine::Vec3 a = node.TransformPoint({r.x, r.y, 0}),
                       b = node.TransformPoint({r.xMax(), r.yMax(), 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The comparisons are strict, so rectangles that only share an edge don't overlap: one ending at x
// 100 and one starting at x 100 are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class BattleLayoutTest : public WindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    // The window counterpart of StartPlaying: it opens the parameter's window size and waits for
    // PLAY in display frames, up to 1200 of them, so the interface is laid out for that window.
    BattleManager& Play(int world, int stage) {
        const auto [width, height] = GetParam();
        OpenApp(width, height);
        std::string error;
        EXPECT_TRUE(app->StartBattle({world, stage, eDungeonType::NORMAL}, error)) << error;
        FramesUntil([] {
            return BattleManager::Instance() && BattleManager::Instance()->battleState == eBattleState::PLAY;
        });
        return Manager();
    }

    // The smallest window rectangle holding every pixel that changes when `node` is hidden.
    Rect DrawnBox(engine::Node& node) {
        // The node must be active on entry, and it is shown and redrawn again before returning.
        // This relies on Redraw not moving the battle on, since anything else that changed between
        // the two pictures would widen the box.
        const Picture with = Read();
        node.SetActive(false);
        app->Backend().Redraw();
        const Picture without = Read();
        node.SetActive(true);
        app->Backend().Redraw();
        // The bounds start inside out, so the first changed pixel sets all four. If none changes,
        // x1 stays at -1 and the result is an empty rectangle.
        int x0 = with.width, x1 = -1, y0 = with.height, y1 = -1;
        for (int row = 0; row < with.height; ++row)
            for (int x = 0; x < with.width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(row) * with.width + x) * 4;
                bool changed = false;
                for (int c = 0; c < 3; ++c)
                    changed |= std::abs(with.pixels[i + c] - without.pixels[i + c]) > 24;
                if (!changed) continue;
                // Rows run from the top, while the returned rectangle has its origin at the lower
                // left like PixelsOf, so the two can be compared.
                const int y = with.height - 1 - row;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        if (x1 < 0) return {};
        // Both end pixels belong to the box, hence the added one: columns 10 to 19 are 10 wide.
        return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                static_cast<float>(y1 - y0 + 1)};
    }
};

// Checks the rule twice, as the scaler's match value and as the real pixel width of a panel, so a
// right value that never reached the layout would still fail.
TEST_P(BattleLayoutTest, FreshBattleFollowsTheScalerRule) {
    const auto [width, height] = GetParam();
    BattleManager& manager = Play(1, 2);
    ASSERT_NE(manager.canvasScaler, nullptr);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The limit itself belongs to the wide case: 1024x640 is exactly 1.6 and gets 0.8, while
    // 800x600 is about 1.33 and gets 0.
    const float match = aspect >= 1.6f ? 0.8f : 0.0f;
    EXPECT_FLOAT_EQ(manager.canvasScaler->MatchWidthOrHeight(), match);
    // The timer panel is 190 canvas units wide: in pixels that is the scale of the rule.
    ASSERT_NE(manager.scBattleTimer, nullptr);
    const float scale =
        engine::CanvasScaler::ComputeScaleFactor({static_cast<float>(width), static_cast<float>(height)},
                                                 engine::CanvasScaler::kReferenceResolution, match);
    EXPECT_NEAR(PixelsOf(manager.scBattleTimer->Owner()).width, 190.0f * scale, 1.0f);
}

TEST_P(BattleLayoutTest, BottomRowControlsStayApartAndOnScreen) {
    const auto [width, height] = GetParam();
    BattleManager& manager = Play(1, 2);
    std::vector<std::pair<const char*, Rect>> controls;
    for (BtnSummon* button : manager.listScBtnSummon)
        controls.emplace_back("summon", PixelsOf(button->Owner()));
    for (BtnSkill* button : manager.listScBtnSkill) controls.emplace_back("skill", PixelsOf(button->Owner()));
    ASSERT_NE(manager.scBtnReCharge, nullptr);
    controls.emplace_back("recharge", PixelsOf(manager.scBtnReCharge->Owner()));
    // The exact count matters because the loops below would pass with buttons missing. Nine
    // controls make 36 pairs.
    ASSERT_EQ(controls.size(), 9u);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Rect& a = controls[i].second;
        EXPECT_GE(a.x, 0.0f) << controls[i].first << " " << i;
        EXPECT_LE(a.xMax(), static_cast<float>(width)) << controls[i].first << " " << i;
        EXPECT_GE(a.y, 0.0f) << controls[i].first << " " << i;
        // Starting after i compares each pair once and never a control with itself.
        for (std::size_t k = i + 1; k < controls.size(); ++k)
            EXPECT_FALSE(Overlap(a, controls[k].second))
                << controls[i].first << " " << i << " and " << controls[k].first << " " << k;
    }
}

TEST_P(BattleLayoutTest, TutorialArrowIsDrawnOverTheMiddleOfTheFirstSummonButton) {
    const auto [width, height] = GetParam();
    // Stage 1 is used here because the test needs the tutorial, which the next line confirms is
    // on; the other tests play stage 2.
    BattleManager& manager = Play(1, 1);
    ASSERT_TRUE(manager.isShowTutorial);
    ASSERT_NE(manager.trImgTutorialArrow, nullptr);
    // The arrow need not be active as soon as PLAY begins, so it gets up to 60 frames, one second.
    FramesUntil([&] { return manager.trImgTutorialArrow->ActiveSelf(); }, 60);
    ASSERT_TRUE(manager.trImgTutorialArrow->ActiveSelf());
    ASSERT_FALSE(manager.listScBtnSummon.empty());
    const Rect button = PixelsOf(manager.listScBtnSummon.front()->Owner());
    // The arrow is measured by the pixels it changes, not by its node's rectangle, so the test
    // judges where it is really seen.
    const Rect drawn = DrawnBox(*manager.trImgTutorialArrow);
    ASSERT_GT(drawn.width, 8.0f) << "the arrow is drawn";
    EXPECT_GE(drawn.x, 0.0f);
    EXPECT_LE(drawn.xMax(), static_cast<float>(width));
    // The centres may differ by 8% of the button's width, which is 8 pixels for a button 100 wide.
    EXPECT_NEAR(drawn.x + drawn.width * 0.5f, button.x + button.width * 0.5f, button.width * 0.08f);
    // With y counted upwards, yMax is the button's top edge. The arrow's lowest pixel may dip a
    // tenth of the button's height below it: for a button 100 high with its top at 120, down to
    // 110.
    EXPECT_GE(drawn.y, button.yMax() - button.height * 0.1f) << "above the button, pointing down at it";
}

TEST_P(BattleLayoutTest, EnemyBaseHealthBarStaysClearOfTheCornerButtons) {
    BattleManager& manager = Play(1, 2);
    ASSERT_NE(manager.scBaseEnemy, nullptr);
    ASSERT_NE(manager.scBaseEnemy->scHpBarBase, nullptr);
    // The bar is requested directly, so the test needs no fighting to make it appear.
    manager.scBaseEnemy->scHpBarBase->ShowHpBar(*manager.scBaseEnemy, eUnitTeam::ENEMY);
    ASSERT_NE(manager.scBattleCameraScroll, nullptr);
    // The camera goes to its right limit, the end where the enemy base stands, and the frames that
    // follow let the new position reach the picture.
    manager.scBattleCameraScroll->realCameraPos.x = manager.scBattleCameraScroll->rightMoveLimit;
    Frames(2);
    const Rect bar = DrawnBox(manager.scBaseEnemy->scHpBarBase->Owner());
    // An undrawn bar would give an empty box, which overlaps nothing on screen, so the checks
    // below mean something only after this one.
    ASSERT_GT(bar.width, 8.0f) << "the bar is drawn";
    ASSERT_NE(manager.objSpeed, nullptr);
    EXPECT_FALSE(Overlap(bar, PixelsOf(*manager.objSpeed)))
        << "bar " << bar.x << "," << bar.y << " " << bar.width << "x" << bar.height << " speed "
        << PixelsOf(*manager.objSpeed).x << "," << PixelsOf(*manager.objSpeed).y << " "
        << PixelsOf(*manager.objSpeed).width;
    const engine::Node* pause = manager.Owner().FindDeep("BtnPause");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(Overlap(bar, PixelsOf(*pause)))
        << "bar " << bar.x << "," << bar.y << " " << bar.width << "x" << bar.height << " pause "
        << PixelsOf(*pause).x << "," << PixelsOf(*pause).y;
}

// The road at the enemy end is one even band: no wedges of the dirt below it (they came with the
// quarter-turned ground on wide screens).
TEST_P(BattleLayoutTest, RoadIsEvenAtTheEnemyEnd) {
    const auto [width, height] = GetParam();
    BattleManager& manager = Play(1, 2);
    ASSERT_NE(manager.scBattleCameraScroll, nullptr);
    manager.scBattleCameraScroll->realCameraPos.x = manager.scBattleCameraScroll->rightMoveLimit;
    Frames(2);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The units' lines run along the road; the base stands on its right.
    const float roadY = camera->WorldToScreenPoint({0, 2.4f, 0}).y;
    // Stops 1.6 world units left of the base's position, so the base's own pixels are not sampled
    // as road.
    const float baseX =
        camera->WorldToScreenPoint(manager.scBaseEnemy->tr->Position() - engine::Vec3{1.6f, 0, 0}).x;
    const Picture picture = Read();
    // The screen point is measured from the bottom and the picture's rows from the top, so the
    // height is flipped.
    const int row = picture.height - 1 - static_cast<int>(roadY);
    ASSERT_GT(row, 0);
    ASSERT_LT(row, picture.height);
    const auto pixel = [&](int x, int c) {
        return static_cast<int>(picture.pixels[(static_cast<std::size_t>(row) * picture.width + x) * 4 + c]);
    };
    // Each starts at the far end of the range of a three-channel sum, 0 to 765, so the first
    // sample replaces both.
    int darkest = 255 * 3, lightest = 0;
    // Samples every third pixel, starting a twentieth of the width in: from x 64 in a window 1280
    // wide.
    for (int x = width / 20; x < static_cast<int>(baseX); x += 3) {
        const int sum = pixel(x, 0) + pixel(x, 1) + pixel(x, 2);
        darkest = std::min(darkest, sum);
        lightest = std::max(lightest, sum);
    }
    // The limit applies to the sum of the three channels, so an even change in brightness has to
    // stay under 20 in each.
    EXPECT_LT(lightest - darkest, 60) << "at row " << row;
}

// The sizes cover both sides of the scaler's 1.6 limit: 800x600 lies below it, 1024x640 right on
// it, and the others above, up to about 2.17 for 2340x1080.
INSTANTIATE_TEST_SUITE_P(Sizes, BattleLayoutTest,
                         ::testing::Values(std::pair{800, 600}, std::pair{1024, 640}, std::pair{1280, 720},
                                           std::pair{1920, 1080}, std::pair{2340, 1080}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the size is joined with an x, as in 800x600.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace apptest
