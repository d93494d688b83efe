/*
 * Presses and releases a battle button while the battle state changes in between, and checks the
 * scale of the button's node at both moments. Each case picks the control, the state at the press,
 * the state at the release and the scale expected while held. The fixture sends the press to the
 * first summon button or the recharge button and reads the node that owns the same one.
 */
#include "battle/PressFeedback.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/BattleManager.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSummon.h"
#include "engine/scene/Node.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

enum class Control { SUMMON, RECHARGE };

struct PressCase {
    const char* name;
    Control control;
    eBattleState pressedIn;
    eBattleState releasedIn;
    float heldScale;
};

class PressFeedbackTest : public BattleTest, public ::testing::WithParamInterface<PressCase> {
  protected:
    engine::Node& Node() const {
        if (GetParam().control == Control::SUMMON) return Manager().listScBtnSummon[0]->Owner();
        return Manager().scBtnReCharge->Owner();
    }
    // Type 0 is the finger going down and type 1 is it coming up, for both controls.
    void Press(int type) const {
        if (GetParam().control == Control::SUMMON)
            Manager().listScBtnSummon[0]->OnBtnSummon(type);
        else
            Manager().scBtnReCharge->OnBtnRecharge(type);
    }
};

// A press grows the button only in PLAY; the release gives back exactly what the press took, so a
// battle that ends (or starts) under a held finger leaves no button too big or too small.
TEST_P(PressFeedbackTest, TheReleaseAlwaysRestoresTheButtonsSize) {
    StartPlaying(kQuietStage);
    StopWaves();
    // The second round starts from the scale the first one left, so an error that builds up from
    // press to press shows as well.
    for (int round = 0; round < 2; ++round) {
        // Written straight to the field, so the state is the only thing that changes between press
        // and release; no state change is run through the manager.
        Manager().battleState = GetParam().pressedIn;
        Press(0);
        EXPECT_FLOAT_EQ(Node().LocalScale().x, GetParam().heldScale) << "round " << round;
        Manager().battleState = GetParam().releasedIn;
        Press(1);
        EXPECT_FLOAT_EQ(Node().LocalScale().x, 1.0f) << "round " << round;
        EXPECT_FLOAT_EQ(Node().LocalScale().y, 1.0f) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, PressFeedbackTest,
    ::testing::Values(
        PressCase{"summonInPlay", Control::SUMMON, eBattleState::PLAY, eBattleState::PLAY, 1.08f},
        PressCase{"summonBattleEndsWhileHeld", Control::SUMMON, eBattleState::PLAY, eBattleState::WIN, 1.08f},
        PressCase{"summonHeldIntoPlay", Control::SUMMON, eBattleState::START, eBattleState::PLAY, 1.0f},
        PressCase{"rechargeInPlay", Control::RECHARGE, eBattleState::PLAY, eBattleState::PLAY, 1.08f},
        PressCase{"rechargeBattleEndsWhileHeld", Control::RECHARGE, eBattleState::PLAY, eBattleState::LOSE,
                  1.08f},
        PressCase{"rechargeHeldIntoPlay", Control::RECHARGE, eBattleState::PAUSE, eBattleState::PLAY, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace battletest
