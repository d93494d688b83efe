// The height a toast line takes for its text: one line for a short notice, more as the words wrap,
// ideographs taking a whole em each, and every line break its own line.
#include "app/BattleHud.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ToastCase {
    const char* name;
    std::string text;
    int lines;
};

class ToastHeightTest : public ::testing::TestWithParam<ToastCase> {};

TEST_P(ToastHeightTest, GrowsByWholeLinesOfTheText) {
    constexpr int kSize = 22;
    constexpr float kWidth = 680.0f;
    const float one = BattleHud::ToastHeight("WAVE 1", kSize, kWidth);
    const float lineSkip =
        BattleHud::ToastHeight("a\nb", kSize, kWidth) - BattleHud::ToastHeight("a", kSize, kWidth);
    ASSERT_GT(lineSkip, static_cast<float>(kSize));
    EXPECT_NEAR(BattleHud::ToastHeight(GetParam().text, kSize, kWidth) - one,
                static_cast<float>(GetParam().lines - 1) * lineSkip, 1.0f)
        << GetParam().text;
    EXPECT_GE(one, 44.0f) << "never below the line's own height";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ToastHeightTest,
    ::testing::Values(
        ToastCase{"short", "Tap to continue", 1},
        ToastCase{"hint", "Tap a unit button to summon it. Each summon costs Energy.", 1},
        ToastCase{"long",
                  "Energy refills over time. Tap the recharge button to raise its level, so that it refills "
                  "faster and holds more. Every level costs energy too.",
                  3},
        ToastCase{"breaks", "First line\nSecond line\nThird line", 3},
        ToastCase{"ideographs",
                  "能量会随时间恢复。点击充能按钮提升等级，恢复更快、上限更高。每次升级也需要消耗能量。技能",
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
