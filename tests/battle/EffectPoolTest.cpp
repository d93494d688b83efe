/*
 * Checks how battle effects are pooled, played and returned. A play takes a free object from the
 * pool of its kind, moves it to its place, enters it in listNowPlayEffect and adds it to the
 * shared effectRoutines; ResetParticle, the end of its time, or the battle itself undoes this and
 * parks the object at resetPos. The tests follow that cycle through isUseAble, the list and the
 * position. They also cover the kinds that behave differently: effects that follow a unit, buff
 * marks that last until returned, the whirlwind, the frost, and the hit effects, which have a cap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/BattleManager.h"
#include "battle/EffectParticleFollow.h"
#include "battle/EffectParticleFollowObj.h"
#include "battle/EffectParticleFrost.h"
#include "battle/EffectParticleNormal.h"
#include "battle/EffectParticleSystem.h"
#include "battle/EffectParticleUnitBuff.h"
#include "battle/EffectParticleWhirlwind.h"
#include "battle/Unit.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

class EffectPoolTest : public BattleTest {
  protected:
    void StartQuiet() {
        StartPlaying(kQuietStage);
        StopWaves();
    }
    // Returns the manager's own vector, not a copy, so a test that keeps the reference sees the
    // pool grow.
    std::vector<ParticleControl*>& Pool(eEffect effect) const { return Manager().dicEffectPool[effect]; }
    // Searches by address, so another object of the same effect kind does not count.
    bool Listed(const ParticleControl& control) const {
        const auto& list = Manager().listNowPlayEffect;
        return std::find(list.begin(), list.end(), &control) != list.end();
    }
    // The one busy object of a kind, or nullptr.
    ParticleControl* Busy(eEffect effect) const {
        for (ParticleControl* control : Pool(effect))
            if (!control->isUseAble) return control;
        return nullptr;
    }
    static void ExpectFree(const ParticleControl& control, engine::Vec3 parking) {
        EXPECT_TRUE(control.isUseAble);
        EXPECT_EQ(control.tr->Position(), parking);
        // A failed ASSERT leaves only this helper, not the calling test, but that is enough to
        // guard the two dereferences below.
        ASSERT_NE(control.particle, nullptr);
        EXPECT_FALSE(control.particle->IsPlaying());
        EXPECT_FALSE(control.particle->Owner().ActiveSelf());
    }
};

// The controller classes a pool can be asked for; KindOf says which one an effect needs and IsKind
// tests an object for it.
enum class Kind { Normal, Follow, FollowObj, UnitBuff, Whirlwind };

// A dynamic_cast also accepts a class derived from the one named, so this proves that the object
// can serve as that kind, not that it is exactly that class.
bool IsKind(const ParticleControl& control, Kind kind) {
    switch (kind) {
        case Kind::Normal:
            return dynamic_cast<const ParticleNormal*>(&control) != nullptr;
        case Kind::Follow:
            return dynamic_cast<const ParticleFollow*>(&control) != nullptr;
        case Kind::FollowObj:
            return dynamic_cast<const ParticleFollowObj*>(&control) != nullptr;
        case Kind::UnitBuff:
            return dynamic_cast<const ParticleUnitBuff*>(&control) != nullptr;
        case Kind::Whirlwind:
            return dynamic_cast<const ParticleWhirlwind*>(&control) != nullptr;
    }
    return false;
}

// Names the effects that need a special controller and treats the others as Normal. A new effect
// that follows a unit therefore has to be listed here, or the set-up test will expect the wrong
// class.
Kind KindOf(eEffect effect) {
    switch (effect) {
        case eEffect::Stun:
        case eEffect::Shaman_Heal:
        case eEffect::Giantizer:
        case eEffect::HPDrain:
            return Kind::Follow;
        case eEffect::Snowstorm:
            return Kind::FollowObj;
        case eEffect::Haste:
        case eEffect::Poison:
        case eEffect::Slow:
            return Kind::UnitBuff;
        case eEffect::Whirlwind:
            return Kind::Whirlwind;
        default:
            return Kind::Normal;
    }
}

TEST_F(EffectPoolTest, SetUpParksFreeObjectsOfEveryKindWithTheControllerItsPlayCallNeeds) {
    StartQuiet();
    for (eEffect effect : EnumValues<eEffect>()) {
        SCOPED_TRACE(EnumName(effect));
        ASSERT_GE(Pool(effect).size(), 1u);
        const ParticleControl& control = *Pool(effect).front();
        EXPECT_TRUE(IsKind(control, KindOf(effect)));
        EXPECT_EQ(control.effectKind, effect);
        // A buff mark stays until it is returned and so needs no play time of its own; the
        // whirlwind is left out too.
        if (KindOf(effect) != Kind::UnitBuff && KindOf(effect) != Kind::Whirlwind) {
            EXPECT_GT(control.playTime, 0.0f);
        }
        EXPECT_EQ(control.tr->Parent(), Manager().trEffectObjs);
        // An effect may already be playing when the battle has started, so parking is checked just
        // for the free ones.
        if (control.isUseAble) {
            ExpectFree(control, Manager().resetPos);
        }
    }
    EXPECT_NE(Pool(eEffect::Whirlwind).front()->tr->GetComponent<engine::BoxCollider2D>(), nullptr);
}

TEST_F(EffectPoolTest, TwoPlaysInOneFrameGrowThePoolAndBothReturnWhenTheirTimeIsUp) {
    StartQuiet();
    // The one object of the fall effect is busy; a second play makes another.
    Manager().EffectPlayNormal(eEffect::Tower_Die_01, {5.0f, 2.7f, 0.0f}, 0.0f);
    Manager().EffectPlayNormal(eEffect::Tower_Die_01, {6.0f, 2.7f, 0.0f}, 0.0f);
    ASSERT_EQ(Pool(eEffect::Tower_Die_01).size(), 2u);
    ParticleControl& first = *Pool(eEffect::Tower_Die_01)[0];
    ParticleControl& second = *Pool(eEffect::Tower_Die_01)[1];
    EXPECT_FALSE(first.isUseAble);
    EXPECT_FALSE(second.isUseAble);
    // fixPos is an offset that the object adds to the place it is given, so the expected position
    // is the sum of both.
    EXPECT_NEAR(first.tr->Position().x, 5.0f + first.fixPos.x, 1e-5f);
    EXPECT_NEAR(second.tr->Position().x, 6.0f + second.fixPos.x, 1e-5f);
    EXPECT_TRUE(first.particle->IsPlaying());
    EXPECT_TRUE(Listed(first) && Listed(second));
    StepUntil([&] { return first.isUseAble; });
    // Both were played in the same frame for the same time, so they are due back in the same
    // frame.
    EXPECT_TRUE(second.isUseAble);
    ExpectFree(first, Manager().resetPos);
    EXPECT_FALSE(Listed(first) || Listed(second));
    // A freed object is found again: the pool does not grow.
    Manager().EffectPlayNormal(eEffect::Tower_Die_01, {5.0f, 2.7f, 0.0f}, 0.0f);
    EXPECT_EQ(Pool(eEffect::Tower_Die_01).size(), 2u);
}

TEST_F(EffectPoolTest, APlayTakesTheFirstFreeObjectOfItsKindAndThePlayingListKeepsPlayOrder) {
    StartQuiet();
    const std::vector<ParticleControl*>& hits = Pool(eEffect::Hit_B);
    ASSERT_GE(hits.size(), 70u);
    for (int i = 0; i < 70; ++i) {
        Manager().EffectPlayNormal(eEffect::Hit_B, {static_cast<float>(i) * 0.05f, 2.7f, 0.0f}, 0.0f);
        // Played after the second hit, the ghost goes third into the list, at index 2, and brings
        // the total to 70 + 1 = 71.
        if (i == 1) Manager().EffectPlayNormal(eEffect::Ghost, {3.0f, 2.7f, 0.0f}, 0.0f);
    }
    for (int i = 0; i < 70; ++i) ASSERT_FALSE(hits[static_cast<std::size_t>(i)]->isUseAble) << i;
    ParticleControl* ghost = Busy(eEffect::Ghost);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(Manager().listNowPlayEffect.size(), 71u);
    EXPECT_EQ(Manager().listNowPlayEffect[2], ghost);
    // Freed out of play order, in the first and the second word of the pool's free set: the lowest is
    // taken first, and a play goes last in the list.
    hits[66]->ResetParticle();
    hits[1]->ResetParticle();
    EXPECT_FALSE(Listed(*hits[1]));
    // Taking hits[1] out closes the gap, so the ghost moves from index 2 to index 1.
    EXPECT_EQ(Manager().listNowPlayEffect[1], ghost);
    Manager().EffectPlayNormal(eEffect::Hit_B, {8.0f, 2.7f, 0.0f}, 0.0f);
    EXPECT_FALSE(hits[1]->isUseAble);
    EXPECT_TRUE(hits[66]->isUseAble);
    EXPECT_EQ(Manager().listNowPlayEffect.back(), hits[1]);
    Manager().EffectPlayNormal(eEffect::Hit_B, {9.0f, 2.7f, 0.0f}, 0.0f);
    EXPECT_FALSE(hits[66]->isUseAble);
    // This object was never played; it stays free because the two returned ones have lower
    // indices.
    EXPECT_TRUE(hits[70]->isUseAble);
    // The first of a kind is the one that started first and is still playing.
    EXPECT_EQ(Manager().listNowPlayEffect.FirstOf(eEffect::Hit_B), hits[0]);
    hits[0]->ResetParticle();
    // hits[1] has a lower index, but it was played again and now stands near the end of the list,
    // so hits[2] is the earliest still playing.
    EXPECT_EQ(Manager().listNowPlayEffect.FirstOf(eEffect::Hit_B), hits[2]);
    EXPECT_EQ(Manager().listNowPlayEffect.FirstOf(eEffect::Ghost), ghost);
    EXPECT_EQ(Manager().listNowPlayEffect.FirstOf(eEffect::Stun), nullptr);
    EXPECT_EQ(Manager().listNowPlayEffect.front(), ghost);
    // Starting from 71, two were returned and two played, then hits[0] was returned: 71 - 2 + 2 -
    // 1 = 70.
    EXPECT_EQ(Manager().listNowPlayEffect.size(), 70u);
    // The next free one after those taken again.
    Manager().EffectPlayNormal(eEffect::Hit_B, {9.5f, 2.7f, 0.0f}, 0.0f);
    EXPECT_FALSE(hits[0]->isUseAble);
}

TEST_F(EffectPoolTest, APlayTimeOfZeroKeepsTheTemplatesOwnAndAnotherReplacesIt) {
    StartQuiet();
    ParticleControl& control = *Pool(eEffect::Tower_Die_00).front();
    // Read before the first play, since a play with a time of its own overwrites playTime.
    const float own = control.playTime;
    struct Case {
        float given;
        float lasts;
    };
    // The zero case must run first, while playTime still holds the template's value; the 3.3 of
    // the second case replaces it.
    for (const Case c : {Case{0.0f, own}, Case{3.3f, 3.3f}}) {
        Manager().EffectPlayNormal(eEffect::Tower_Die_00, {3.0f, 2.7f, 0.0f}, c.given);
        EXPECT_FLOAT_EQ(control.playTime, c.lasts);
        // The object is free again after this wait, so the next round takes the same one and not a
        // new object.
        const int frames = StepUntil([&] { return control.isUseAble; });
        EXPECT_NEAR(frames, FramesFor(c.lasts), 1);
    }
}

TEST_F(EffectPoolTest, EnemyFacingEffectsAreMirroredAndTheNextPlayFacesRightAgain) {
    StartQuiet();
    ParticleControl& ghost = *Pool(eEffect::Ghost).front();
    Manager().EffectPlayNormal(eEffect::Ghost, {8.0f, 2.7f, 0.0f}, 0.0f, true);
    EXPECT_LT(ghost.particle->Owner().LocalScale().x, 0.0f);
    // Frees the mirrored object so that the next play takes it again; a different object would not
    // show whether the mirroring is undone.
    ghost.ResetParticle();
    Manager().EffectPlayNormal(eEffect::Ghost, {8.0f, 2.7f, 0.0f}, 0.0f);
    EXPECT_GT(ghost.particle->Owner().LocalScale().x, 0.0f);
}

TEST_F(EffectPoolTest, AStunSitsAtTheHealthBarAnchorAndEndsWhenTheUnitDies) {
    StartQuiet();
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    // A foe that stands still keeps the stun's expected place steady while frames are stepped.
    foe.walkSpeed = foe.walkSpeedNow = 0.0f;
    PlaceAt(foe, 8.0f);
    // Ten seconds is far longer than the few frames stepped here, so the end seen below comes from
    // the death and not from the play time.
    Manager().EffectPlayFollow(eEffect::Stun, foe, 10.0f);
    ParticleControl* stun = Busy(eEffect::Stun);
    ASSERT_NE(stun, nullptr);
    Step(3);
    EXPECT_EQ(stun->tr->Position(), foe.trHpBarPos->Position() + stun->fixPos);
    PlaceAt(foe, 7.0f);
    Step();
    EXPECT_NEAR(stun->tr->Position().x, foe.trHpBarPos->Position().x + stun->fixPos.x, 1e-5f);
    foe.Damage(foe.iHp);
    // The effect notices the death when it is next stepped, so one frame is needed before it is
    // free.
    Step();
    EXPECT_TRUE(stun->isUseAble);
    EXPECT_FALSE(Listed(*stun));
}

TEST_F(EffectPoolTest, AFollowEffectOnAUnitAlreadyGoneEndsAtOnceAndIsNotLeftPlaying) {
    StartQuiet();
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    foe.Damage(foe.iHp);
    // No Step follows, so the effect has to find the dead unit and return itself inside this call.
    // One left in the list would break the check below.
    Manager().EffectPlayFollow(eEffect::HPDrain, foe, 0.0f);
    ParticleControl& drain = *Pool(eEffect::HPDrain).front();
    EXPECT_TRUE(drain.isUseAble);
    EXPECT_FALSE(Listed(drain));
}

TEST_F(EffectPoolTest, EndingTheBattleReturnsEveryMarkAtOnceAndLeavesTheFallEffects) {
    StartQuiet();
    Unit& ally = Summon(eUnitName::PEASANT);
    ally.walkSpeed = ally.walkSpeedNow = 0.0f;
    ParticleControl* poison = Manager().EffectPlayUnitBuff(eEffect::Poison, ally);
    ParticleControl* slow = Manager().EffectPlayUnitBuff(eEffect::Slow, ally);
    ParticleControl* haste = Manager().EffectPlayUnitBuff(eEffect::Haste, ally);
    // The play call returns the object it used as a pointer; a null one would be dereferenced
    // further down.
    ASSERT_TRUE(poison && slow && haste);
    // Five seconds pass to show that the marks do not run out by themselves.
    Step(FramesFor(5.0f));
    EXPECT_FALSE(poison->isUseAble);
    EXPECT_NEAR(haste->tr->Position().x, ally.Position().x + haste->fixPos.x, 1e-5f);
    Manager().SetBattleState(eBattleState::LOSE);
    // Nothing is stepped between the loss and this check, so the marks are returned by the change
    // of state itself and not by their routines.
    for (ParticleControl* mark : {poison, slow, haste}) ExpectFree(*mark, Manager().resetPos);
    // What is left playing is the fall of the player's base.
    ASSERT_EQ(Manager().listNowPlayEffect.size(), 2u);
    EXPECT_EQ(Manager().listNowPlayEffect[0]->effectKind, eEffect::Tower_Die_01);
    EXPECT_EQ(Manager().listNowPlayEffect[1]->effectKind, eEffect::Tower_Die_00);
    EXPECT_FLOAT_EQ(Manager().listNowPlayEffect[1]->playTime, 2.2f);
    // Kept before the continue, because the list no longer holds the effect afterwards.
    ParticleControl* fall = Manager().listNowPlayEffect[1];
    Manager().SetBattleState(eBattleState::CONTINUE);
    // The continue cuts the fall short: no frame of its 2.2 s has been stepped.
    EXPECT_TRUE(fall->isUseAble);
    EXPECT_FALSE(Listed(*fall));
}

TEST_F(EffectPoolTest, AFrostStrikesEachAllyOnceAndStaysUntilTheBattleReturnsIt) {
    StartQuiet();
    Unit& ally = Summon(eUnitName::PEASANT);
    Unit& other = Summon(eUnitName::GUARD);
    PlaceAt(ally, 6.0f);
    PlaceAt(other, 6.2f);
    // The frost is assembled by hand instead of being taken from a pool: a node under the effects'
    // parent with a trigger box and a child that holds the particle system. These parts are in
    // place before Prepare is called.
    engine::Node& node = Manager().trEffectObjs->CreateChild("Frost");
    node.AddComponent<engine::BoxCollider2D>(engine::Vec2{1.5f, 3.0f}, engine::Vec2{0.0f, 1.0f}, true);
    node.CreateChild("Particle").AddComponent<EffectParticleSystem>();
    ParticleFrost& frost = node.AddComponent<ParticleFrost>();
    frost.Prepare();
    // The box is 1.5 wide, so around x = 6 it reaches both allies, who stand at 6.0 and 6.2.
    frost.drawPos = {6.0f, 2.7f, 0.0f};
    frost.PlayparticleFrost(25.0f, 50.0f, 2.0f);
    Step(3);
    EXPECT_EQ(sink.Count("damage unit:" + std::to_string(ally.spawnId) + " 25 "), 1);
    EXPECT_EQ(sink.Count("damage unit:" + std::to_string(other.spawnId) + " 25 "), 1);
    EXPECT_TRUE(ally.isHitFrost);
    // Its routine is over, yet it stays busy where it struck; a second blast spares marked units.
    EXPECT_FALSE(frost.ien_CheckParticleState.IsRunning());
    EXPECT_FALSE(frost.isUseAble);
    // Returned by hand so that the second blast starts from a free object; the mark on the allies
    // is not cleared by this.
    frost.ResetParticle();
    frost.PlayparticleFrost(25.0f, 50.0f, 2.0f);
    Step(3);
    // Still 1 after two blasts: isHitFrost, set by the first, keeps the ally out of the second.
    EXPECT_EQ(sink.Count("damage unit:" + std::to_string(ally.spawnId) + " 25 "), 1);
    Manager().RemoveAllNowPlayEffect();
    EXPECT_TRUE(frost.isUseAble);
}

TEST_F(EffectPoolTest, AWhirlwindStartedAgainIsListedOnceAndRestartsFromTheLeft) {
    StartQuiet();
    Manager().EffectPlayWhirlwind(10.0f, 1.0f);
    // Thirty frames carry the whirlwind past x = 1, so a restart can be told from a blast that
    // simply goes on.
    Step(30);
    ParticleControl& blast = *Pool(eEffect::Whirlwind).front();
    EXPECT_GT(blast.tr->Position().x, 1.0f);
    Manager().EffectPlayWhirlwind(10.0f, 1.0f);
    // The same object is back at 0 although it was busy, so a second play restarts it rather than
    // making another as a normal effect would.
    EXPECT_FLOAT_EQ(blast.tr->Position().x, 0.0f);
    EXPECT_EQ(std::count(Manager().listNowPlayEffect.begin(), Manager().listNowPlayEffect.end(), &blast), 1);
    Manager().RemoveAllNowPlayEffect();
    EXPECT_TRUE(Manager().listNowPlayEffect.empty());
    EXPECT_EQ(blast.tr->Position(), Manager().resetPos);
}

TEST_F(EffectPoolTest, ProjectileImpactsPlayTheirEffectAndSound) {
    StartQuiet();
    struct Case {
        eProjectileType type;
        const char* effect;
        const char* sound;
    };
    const Case cases[] = {{eProjectileType::ICE_BALL_SMALL, "Ice_hit_S", "Range_magicexpld_01"},
                          {eProjectileType::ICE_BALL_LARGE, "Ice_hit_L", "Range_greatmagicexpld_01"},
                          {eProjectileType::ELECTRO_BALL, "Warlock_ball_hit", "Range_lightningexpld_01"},
                          {eProjectileType::MAGIC_BALL_SMALL, "Magic_hit_S", "Range_magicexpld_01"},
                          {eProjectileType::MAGIC_BALL_LARGE, "Magic_hit_L", "Range_greatmagicexpld_01"},
                          {eProjectileType::CANNON_BULLLET, "CANNONTOWER_Hit", "Range_cannonexpld_01"}};
    for (const Case& c : cases) {
        // Cleared for each case because some share a sound: the small ice ball and the small magic
        // ball both play Range_magicexpld_01, and the second would otherwise count 2.
        sink.events.clear();
        // These impacts play at a point, so no unit is passed.
        Manager().PlayProjectileHitEffect(c.type, nullptr, {7.0f, 3.0f, 0.0f});
        EXPECT_EQ(sink.Count(std::string("effect ") + c.effect + " 7 3"), 1) << c.effect;
        EXPECT_EQ(sink.Count(std::string("sound ") + c.sound), 1) << c.effect;
    }
    sink.events.clear();
    Manager().PlayProjectileHitEffect(eProjectileType::ARROW_SMALL, nullptr, {7.0f, 3.0f, 0.0f});
    // A small arrow leaves no trace at all, neither effect nor sound.
    EXPECT_TRUE(sink.events.empty());
    Unit& ally = Summon(eUnitName::PEASANT);
    // Unlike the impacts above, the heal is an effect that follows a unit, so this type is given
    // one.
    Manager().PlayProjectileHitEffect(eProjectileType::SHAMAN_BALL, &ally, {7.0f, 3.0f, 0.0f});
    EXPECT_NE(Busy(eEffect::Shaman_Heal), nullptr);
    EXPECT_EQ(sink.Count("sound Heal_apply_01"), 1);
}

TEST_F(EffectPoolTest, OnlyPlayingEffectsAreSteppedAndAReturnedOneLeavesTheirRoutines) {
    StartQuiet();
    // The starting number is kept because other routines may already be in the group; the checks
    // below compare against it and not against zero.
    const std::size_t before = Manager().effectRoutines.Count();
    ASSERT_TRUE(Manager().effectRoutines.IsRunning());
    Manager().EffectPlayNormal(eEffect::Tower_Die_01, {5.0f, 2.7f, 0.0f}, 0.0f);
    Manager().EffectPlayNormal(eEffect::Ghost, {6.0f, 2.7f, 0.0f}, 0.0f);
    EXPECT_EQ(Manager().effectRoutines.Count(), before + 2);
    ParticleControl& fall = *Pool(eEffect::Tower_Die_01).front();
    StepUntil([&] { return fall.isUseAble; });
    // The ghost has its own play time and may or may not be over when the fall ends, so either 0
    // or 1 is added.
    EXPECT_EQ(Manager().effectRoutines.Count(), before + (Busy(eEffect::Ghost) ? 1 : 0));
    StepUntil([&] { return Busy(eEffect::Ghost) == nullptr; });
    EXPECT_EQ(Manager().effectRoutines.Count(), before);
    // A lasting mark stays stepped (it follows its unit) until the unit returns it.
    Unit& ally = Summon(eUnitName::PEASANT);
    ParticleControl* haste = Manager().EffectPlayUnitBuff(eEffect::Haste, ally);
    ASSERT_NE(haste, nullptr);
    PlaceAt(ally, 4.0f);
    Step(2);
    // It follows the walking unit, placed before the unit's own step of the frame.
    EXPECT_GT(haste->tr->Position().x, 4.0f + haste->fixPos.x);
    EXPECT_NEAR(haste->tr->Position().x, ally.tr->Position().x + haste->fixPos.x, 0.05f);
    const std::size_t withMark = Manager().effectRoutines.Count();
    haste->ResetParticle();
    // The routine leaves the group within the ResetParticle call, without waiting for the next
    // step.
    EXPECT_EQ(Manager().effectRoutines.Count(), withMark - 1);
}

TEST_F(EffectPoolTest, HitsBeyondTheSetUpCountPlayTheOldestHitAgainAndThePoolNeverGrows) {
    StartQuiet();
    const std::size_t cap = Pool(eEffect::Hit_B).size();
    // The hit pools are made at the cap of hits playing at once, so a full pool is the cap.
    ASSERT_EQ(cap, 80u);
    // Fills the pool in one frame, each hit 0.01 further right than the last, from 0 to 0.79, so
    // the position tells which was played first.
    for (std::size_t i = 0; i < cap; ++i)
        Manager().EffectPlayNormal(eEffect::Hit_B, {static_cast<float>(i) * 0.01f, 2.7f, 0.0f}, 0.0f);
    // Makes the first 80 hits one frame older than what is played next; the last part of the test
    // depends on that difference.
    Step();
    Manager().EffectPlayNormal(eEffect::Hit_R, {1.0f, 2.7f, 0.0f}, 0.0f);
    ParticleControl* oldest = nullptr;
    // The list is in play order, so the first Hit_B met is the one playing longest.
    for (ParticleControl* control : Manager().listNowPlayEffect)
        if (control->effectKind == eEffect::Hit_B) {
            oldest = control;
            break;
        }
    ASSERT_NE(oldest, nullptr);
    EXPECT_NEAR(oldest->tr->Position().x, 0.0f + oldest->fixPos.x, 1e-5f);
    // The play beyond the cap: no Hit_B is free, so the oldest is taken over instead of an object
    // being added.
    Manager().EffectPlayNormal(eEffect::Hit_B, {9.0f, 2.7f, 0.0f}, 0.0f);
    EXPECT_EQ(Pool(eEffect::Hit_B).size(), cap);
    // The replayed hit is reported as well: 80 + 1 = 81 events.
    EXPECT_EQ(sink.Count("effect Hit_B"), static_cast<int>(cap) + 1);
    // Played afresh at the new place, listed once, last, and no other hit of either side cut short.
    EXPECT_FALSE(oldest->isUseAble);
    EXPECT_NEAR(oldest->tr->Position().x, 9.0f + oldest->fixPos.x, 1e-5f);
    EXPECT_EQ(std::count(Manager().listNowPlayEffect.begin(), Manager().listNowPlayEffect.end(), oldest), 1);
    EXPECT_EQ(Manager().listNowPlayEffect.back(), oldest);
    // The whole pool is still busy: the 79 untouched hits and the one played again.
    EXPECT_EQ(std::count_if(Pool(eEffect::Hit_B).begin(), Pool(eEffect::Hit_B).end(),
                            [](const ParticleControl* control) { return !control->isUseAble; }),
              static_cast<std::ptrdiff_t>(cap));
    EXPECT_NE(Busy(eEffect::Hit_R), nullptr);
    // It plays its whole time from the new start: still busy when the others have returned.
    StepUntil([&] { return Pool(eEffect::Hit_B)[cap - 1]->isUseAble; });
    EXPECT_FALSE(oldest->isUseAble);
    StepUntil([&] { return oldest->isUseAble; });
    ExpectFree(*oldest, Manager().resetPos);
}

}  // namespace
}  // namespace battletest
