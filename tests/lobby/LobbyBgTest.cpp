/*
 * Checks the walking party and the base picture behind the lobby by drawing a party and counting
 * frames. The fixture steps the game at 30 frames a second, so each expected time becomes an exact
 * frame number, with the checks placed just before and just after it. Drawing a party makes its
 * walkers hidden; they then set off one by one, walk to the end, jump back to the start and rest.
 * The tests read the scenery's public lists directly, so they depend on the order in which the
 * walkers were made.
 */
#include "lobby/LobbyBg.h"

#include <gtest/gtest.h>

#include "battle/Unit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "lobby/LobbyBars.h"
#include "progress/UserMain.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class LobbyBgTest : public LobbyTest {
  protected:
    LobbyBg& Scenery() {
        LobbyBg& bg = LobbyBars::MakeScenery();
        bg.Owner().SetActive(true);
        return bg;
    }
    // A walker counts only while its own node is switched on, and references that no longer lead
    // to a unit are passed over.
    static int Active(const LobbyBg& bg) {
        int active = 0;
        for (const auto& ref : bg.listMoveingUnit)
            if (ref.Get() && ref.Get()->Owner().ActiveSelf()) ++active;
        return active;
    }
};

TEST_F(LobbyBgTest, WalkersSetOffOneAfterAnotherEveryStagger) {
    LobbyBg& bg = Scenery();
    bg.DrawUnit({eUnitName::PEASANT, eUnitName::NONE, eUnitName::GUARD, eUnitName::SWORDMAN,
                 eUnitName::ARCHER, eUnitName::MAGE, eUnitName::HEALER});
    ASSERT_EQ(bg.listMoveingUnit.size(), 6u);  // NONE is skipped
    EXPECT_EQ(Active(bg), 0);
    // 30 frames a second: walker k sets off at 1.2 k s, so at frame 36 k (one frame either side tells).
    for (int walker = 1; walker <= 6; ++walker) {
        // Each round adds 34 + 2 = 36 frames, or 1.2 s. Walker 2, for example, is checked at frame
        // 70, still hidden, and at frame 72, set off.
        Frames(34);
        EXPECT_EQ(Active(bg), walker - 1) << "walker " << walker << " too early";
        Frames(2);
        EXPECT_EQ(Active(bg), walker) << "walker " << walker << " too late";
    }
    // The stagger routine must have ended after the last walker; a cleared handle and a finished
    // one both pass.
    EXPECT_FALSE(bg.ien_MoveUnitControl && engine::Scheduler::Instance().IsRunning(bg.ien_MoveUnitControl));
}

TEST_F(LobbyBgTest, AWalkerIsStrippedOfItsBattleBehaviourAndWalksWithItsClip) {
    LobbyBg& bg = Scenery();
    bg.DrawUnit({eUnitName::SWORDMAN});
    // 1.3 s is 39 frames, just past the 36 at which the first walker sets off.
    Seconds(1.3f);
    LobbyUnit* unit = bg.listMoveingUnit.at(0).Get();
    ASSERT_NE(unit, nullptr);
    for (Unit* battle : unit->Owner().GetComponentsInChildren<Unit>(true)) EXPECT_FALSE(battle->Enabled());
    ASSERT_NE(unit->animator.Get(), nullptr);
    EXPECT_EQ(unit->animator.Get()->GetInteger("state"), 2);
    const float x = unit->Owner().LocalPosition().x;
    Seconds(1.0f);
    // The tolerance of 0.05 is about one and a half steps of 1/30 unit, so a frame of rounding
    // passes but a wrong speed does not.
    EXPECT_NEAR(unit->Owner().LocalPosition().x - x, 1.0f, 0.05f);  // one unit a second
}

TEST_F(LobbyBgTest, AWalkerAtTheEndIsBackAtTheStartAndRestsFiveSeconds) {
    LobbyBg& bg = Scenery();
    bg.DrawUnit({eUnitName::PEASANT});
    Seconds(1.2f);
    LobbyUnit* unit = bg.listMoveingUnit.at(0).Get();
    ASSERT_TRUE(unit && unit->IsWalking());
    // Put it a step before the end: the next frame passes it.
    unit->Owner().SetLocalPosition({unit->endPos.x - 0.01f, unit->startPos.y, 0.0f});
    Frames(1);
    EXPECT_FALSE(unit->IsWalking());
    EXPECT_FLOAT_EQ(unit->Owner().LocalPosition().x, unit->startPos.x);
    // A rest of 5 s is 150 frames. The walker must still stand at 148 and walk again at 151.
    Frames(148);  // 4.93 s
    EXPECT_FALSE(unit->IsWalking());
    EXPECT_FLOAT_EQ(unit->Owner().LocalPosition().x, unit->startPos.x);
    Frames(3);
    EXPECT_TRUE(unit->IsWalking());
}

TEST_F(LobbyBgTest, SwitchingOnShowsTheBaseLevelAndOnlyTheNewPartyWalks) {
    LobbyBg& bg = Scenery();
    bg.DrawUnit({eUnitName::PEASANT, eUnitName::GUARD});
    // 90 frames, past the 72 at which the second walker, the guard, sets off.
    Seconds(3.0f);
    LobbyUnit* guard = bg.dicLobbyUnit.at(eUnitName::GUARD).Get();
    ASSERT_TRUE(guard && guard->Owner().ActiveSelf());
    bg.DrawUnit({eUnitName::PEASANT});
    // The walker of a unit no longer in the party stays made but hidden.
    EXPECT_EQ(bg.dicLobbyUnit.at(eUnitName::GUARD).Get(), guard);
    EXPECT_FALSE(guard->Owner().ActiveSelf());
    // Drawing a party again hides even the walkers that stay in it and starts the stagger afresh,
    // so the peasant needs another 1.2 s.
    EXPECT_EQ(Active(bg), 0);
    Seconds(1.3f);
    EXPECT_EQ(Active(bg), 1);

    // Levels count from 1 and the pictures from 0: level 4 shows spriteBase[3].
    for (int level : {1, 4, 7}) {
        bg.DrawBase(level);
        EXPECT_EQ(bg.sprBase.Get()->GetSprite(), bg.spriteBase[static_cast<std::size_t>(level - 1)]) << level;
    }
    // Seven distinct looks.
    for (std::size_t a = 0; a < bg.spriteBase.size(); ++a) {
        ASSERT_NE(bg.spriteBase[a], nullptr);
        for (std::size_t b = a + 1; b < bg.spriteBase.size(); ++b)
            EXPECT_NE(bg.spriteBase[a], bg.spriteBase[b]);
    }
    bg.setActive(false);
    EXPECT_FALSE(bg.Owner().ActiveSelf());
    // Switching the scenery off also empties the walker list, so a later switch-on has to draw the
    // party again.
    EXPECT_TRUE(bg.listMoveingUnit.empty());
}

}  // namespace
}  // namespace lobbytest
