#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/NameTable.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/AllocCounter.h"

namespace {

using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::FrameClock;
using engine::Node;
using engine::Quat;
using engine::SceneManager;
using engine::SpriteRenderer;
using engine::Vec3;

constexpr float kFrame = 1.0f / 30.0f;

// Calls back when its node is shown or hidden, as game components on animated parts may.
class Hook : public engine::Component {
  public:
    std::function<void()> onEnable;
    std::function<void()> onDisable;

  protected:
    void OnEnable() override {
        if (onEnable) onEnable();
    }
    void OnDisable() override {
        if (onDisable) onDisable();
    }
};

// A soldier: idle loop, an attack that swings the arm and hits at 0.4 s, a walk loop with a footstep,
// and a death that fades the body and reports its end.
constexpr const char* kSoldier = R"({"clips": [
  {"name": "idle", "state": 0, "length": 1.0, "loop": true,
   "tracks": [{"path": "Body/ArmR", "property": "rotation", "keys": [[0, 0], [0.5, 10], [1, 0]]}]},
  {"name": "attack", "state": 1, "length": 0.8,
   "tracks": [{"path": "Body/ArmR", "property": "rotation", "keys": [[0, 0], [0.4, -80], [0.8, -20]]}],
   "events": [{"time": 0.4, "name": "SetDamageMelee"},
              {"time": 0, "name": "PlaySoundRandom", "string": "Unit_swing"}]},
  {"name": "walk", "state": 2, "length": 0.5, "loop": true, "events": [{"time": 0.25, "name": "Step"}]},
  {"name": "die", "state": 4, "length": 1.0,
   "tracks": [{"path": "Body", "property": "alpha", "keys": [[0, 1], [1, 0]]},
              {"path": "Body/Shadow", "property": "active", "keys": [[0, true], [0.5, false]]}],
   "events": [{"frame": 30, "name": "DieEnd"}]}]})";

std::shared_ptr<const AnimatorController> Controller(const char* text) {
    return std::make_shared<const AnimatorController>(
        AnimatorController::FromJson(nlohmann::ordered_json::parse(text), "Test/Soldier"));
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::ResetForTests();
        engine::Scheduler::ResetForTests();
        FrameClock::ResetForTests();
        engine::NameTable::ResetReportsForTests();
    }
    void TearDown() override {
        Animator::SetFramesDrawn(false);
        SceneManager::ResetForTests();
        FrameClock::ResetForTests();
        engine::Log::ResetForTests();
    }

    // A unit node with the parts the soldier's clips animate; events are journalled as "name@frame".
    Animator& MakeUnit(const char* controller = kSoldier, const std::string& name = "Unit",
                       bool journal = true) {
        Node& unit = SceneManager::Instance().Current().CreateNode(name);
        Node& body = unit.CreateChild("Body");
        body.AddComponent<SpriteRenderer>();
        body.CreateChild("ArmR");
        body.CreateChild("Shadow");
        Animator& animator = unit.AddComponent<Animator>(Controller(controller));
        if (!journal) return animator;
        for (const char* event : {"SetDamageMelee", "PlaySoundRandom", "Step", "DieEnd", "A", "B", "C"}) {
            animator.OnEvent(event, [this](const AnimationEvent& e) {
                calls.push_back(e.name + (e.stringParameter.empty() ? "" : ":" + e.stringParameter) + "@" +
                                std::to_string(frame));
            });
        }
        return animator;
    }
    void Step(float dt = kFrame) {
        ++frame;
        FrameClock::Instance().BeginStep(dt);
        SceneManager::Instance().Step();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // The way units change state: back to the entry clip, then the wanted one, so asking for the state
    // already shown plays it again from its start.
    static void ChangeState(Animator& animator, int state) {
        animator.ResetToEntry();
        animator.SetInteger("state", state);
    }
    static float ArmAngle(const Animator& animator) {
        return animator.Owner().Find("Body/ArmR")->LocalEulerAngles().z;
    }

    int frame = 0;
    std::vector<std::string> calls;
};

TEST_F(AnimatorTest, PlaysTheEntryClipAndSwitchesClipsAtTheirStart) {
    Animator& animator = MakeUnit();
    EXPECT_EQ(animator.CurrentState(), 0);
    EXPECT_EQ(animator.GetInteger("state"), 0);
    Steps(10);
    EXPECT_NEAR(animator.Time(), 10 * kFrame, 1e-6);

    animator.SetInteger("state", 1);
    EXPECT_EQ(animator.CurrentState(), 1);
    EXPECT_EQ(animator.GetInteger("state"), 1);
    EXPECT_EQ(animator.Time(), 0.0);
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
    // The new clip's first pose shows at once, not one frame late.
    EXPECT_EQ(ArmAngle(animator), 0.0f);
}

TEST_F(AnimatorTest, SameStateKeepsPlayingUntilReset) {
    Animator& animator = MakeUnit();
    animator.SetInteger("state", 1);
    Steps(6);
    animator.SetInteger("state", 1);
    EXPECT_NEAR(animator.Time(), 6 * kFrame, 1e-6);

    ChangeState(animator, 1);
    EXPECT_EQ(animator.CurrentState(), 1);
    EXPECT_EQ(animator.Time(), 0.0);
    calls.clear();
    Step();
    // Restarted means its first-frame events run again.
    EXPECT_EQ(calls, (std::vector<std::string>{"PlaySoundRandom:Unit_swing@7"}));
}

TEST_F(AnimatorTest, ResetToEntryRestartsTheEntryClipEvenWhilePlayingIt) {
    Animator& animator = MakeUnit();
    Steps(20);
    animator.ResetToEntry();
    EXPECT_EQ(animator.CurrentState(), 0);
    EXPECT_EQ(animator.Time(), 0.0);

    animator.SetInteger("state", 4);
    Steps(5);
    animator.ResetToEntry();
    EXPECT_EQ(animator.CurrentState(), 0);
    EXPECT_EQ(animator.GetInteger("state"), 0);
    EXPECT_EQ(animator.Time(), 0.0);
}

TEST_F(AnimatorTest, NormalizedTimeGrowsPastOneAndTheLastPoseHolds) {
    Animator& animator = MakeUnit();
    animator.SetInteger("state", 1);
    Steps(12);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(ArmAngle(animator), -80.0f, 1e-3f);
    Steps(12);
    // 24 frames of a 0.8 s clip: played once, and the ">= 1" check holds on that very frame.
    EXPECT_GE(animator.NormalizedTime(), 1.0f);
    EXPECT_NEAR(animator.NormalizedTime(), 1.0f, 1e-5f);
    Steps(12);
    EXPECT_NEAR(animator.NormalizedTime(), 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(ArmAngle(animator), -20.0f);

    animator.SetInteger("state", 2);
    Steps(45);
    EXPECT_NEAR(animator.NormalizedTime(), 3.0f, 1e-4f);
}

struct HitFrameCase {
    float timeScale;
    float speed;
    int frame;
};

class AnimatorHitFrameTest : public AnimatorTest, public ::testing::WithParamInterface<HitFrameCase> {};

TEST_P(AnimatorHitFrameTest, HitRunsOnTheFrameWhoseTimeReachesIt) {
    const HitFrameCase c = GetParam();
    FrameClock::Instance().SetTimeScale(c.timeScale);
    Animator& animator = MakeUnit();
    animator.SetSpeed(c.speed);
    Step();
    animator.SetInteger("state", 1);
    frame = 0;
    calls.clear();
    Steps(20);
    std::vector<std::string> hits;
    for (const std::string& call : calls)
        if (call.rfind("SetDamageMelee", 0) == 0) hits.push_back(call);
    EXPECT_EQ(hits, (std::vector<std::string>{"SetDamageMelee@" + std::to_string(c.frame)}));
}

// 0.4 s at 30 steps a second: frame 12; the battle's speeds 1.1 and 1.78, and a doubled clip speed.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorHitFrameTest,
                         ::testing::Values(HitFrameCase{1.0f, 1.0f, 12}, HitFrameCase{1.1f, 1.0f, 11},
                                           HitFrameCase{1.78f, 1.0f, 7}, HitFrameCase{1.0f, 2.0f, 6}));

TEST_F(AnimatorTest, FrameThatLandsOnAnEventInExactTimeRunsIt) {
    // At the battle's time scale 1.1 and a slowed clip (speed 0.9) a frame is 0.033 s, so frame 10 ends
    // at 0.33 s exactly; the summed float steps fall short of that by a hair, which must not push the
    // event and the clip's end to frame 11.
    FrameClock::Instance().SetTimeScale(1.1f);
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 0.33, "events": [{"time": 0.33, "name": "A"}]}]})");
    animator.SetSpeed(0.9f);
    Steps(9);
    EXPECT_TRUE(calls.empty());
    EXPECT_LT(animator.NormalizedTime(), 1.0f);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"A@10"}));
    EXPECT_GE(animator.NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, SpeedTwoHalvesTheClip) {
    Animator& animator = MakeUnit();
    animator.SetInteger("state", 1);
    animator.SetSpeed(2.0f);
    Steps(12);
    EXPECT_NEAR(animator.NormalizedTime(), 1.0f, 1e-5f);
    animator.SetSpeed(-3.0f);
    EXPECT_EQ(animator.Speed(), 0.0f);
}

TEST_F(AnimatorTest, FirstFrameEventsRunOnceOnTheClipsFirstFrame) {
    Animator& animator = MakeUnit();
    Step();
    animator.SetInteger("state", 1);
    EXPECT_TRUE(calls.empty());
    Steps(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"PlaySoundRandom:Unit_swing@2"}));
}

TEST_F(AnimatorTest, OneLongFramePassingSeveralEventsRunsThemInTimeOrder) {
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 1.0, "events": [{"time": 0.3, "name": "C"}, {"time": 0.1, "name": "A"},
                                              {"time": 0.2, "name": "B"}, {"time": 0.2, "name": "Step"}]},
      {"state": 2, "length": 0.5, "loop": true, "events": [{"time": 0.25, "name": "Step"}]}]})");
    Step(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A@1", "B@1", "Step@1", "C@1"}));

    calls.clear();
    animator.SetInteger("state", 2);
    Step(1.3f);  // 0.25, 0.75 and 1.25 s of a 0.5 s loop
    EXPECT_EQ(calls, (std::vector<std::string>{"Step@2", "Step@2", "Step@2"}));
}

TEST_F(AnimatorTest, LoopingClipRunsItsEventsAgainEveryLoop) {
    Animator& animator = MakeUnit();
    Step();
    animator.SetInteger("state", 2);
    frame = 0;
    calls.clear();
    Steps(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"Step@8", "Step@23", "Step@38", "Step@53"}));
}

// Frames between events skip the walk over them; over many loops at an uneven frame time every event
// must still run once a loop, in order, also the ones where a loop's end meets the next one's start.
TEST_F(AnimatorTest, LoopEventsRunOnceEveryLoopOverManyLoops) {
    FrameClock::Instance().SetTimeScale(1.1f);
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 0.3, "loop": true,
       "events": [{"time": 0, "name": "A"}, {"time": 0.1, "name": "B"}, {"time": 0.3, "name": "C"}]}]})");
    animator.SetSpeed(0.9f);
    Steps(900);
    const double loops = std::floor((animator.Time() + Animator::kTimeTolerance) / double{0.3f});
    ASSERT_GT(loops, 90.0);
    std::vector<std::string> names;
    for (const std::string& call : calls) names.push_back(call.substr(0, call.find('@')));
    std::vector<std::string> expected;
    for (double loop = 0.0; loop < loops; loop += 1.0)
        for (const char* name : {"A", "B", "C"}) expected.emplace_back(name);
    // The loop under way: its start has run, its middle perhaps.
    expected.emplace_back("A");
    if (animator.Time() + Animator::kTimeTolerance >= loops * double{0.3f} + double{0.1f})
        expected.emplace_back("B");
    EXPECT_EQ(names, expected);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesTimeEventsAndPose) {
    Animator& animator = MakeUnit();
    animator.SetInteger("state", 1);
    Steps(3);
    const float angle = ArmAngle(animator);
    const double time = animator.Time();
    calls.clear();
    FrameClock::Instance().SetTimeScale(0.0f);
    Steps(30);
    EXPECT_EQ(animator.Time(), time);
    EXPECT_EQ(ArmAngle(animator), angle);
    EXPECT_TRUE(calls.empty());

    // Interface animators may go on in a pause.
    animator.SetUseUnscaledTime(true);
    Steps(12);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetDamageMelee@42"}));
}

TEST_F(AnimatorTest, PoseFollowsTheKeysBetweenFrames) {
    Animator& animator = MakeUnit();
    animator.SetInteger("state", 1);
    animator.Advance(0.2f);
    EXPECT_NEAR(ArmAngle(animator), -40.0f, 1e-3f);
    animator.Advance(0.4f);
    EXPECT_NEAR(ArmAngle(animator), -50.0f, 1e-3f);
}

// An animator whose parts only the drawing reads, while no frames are drawn: steps move its time and run
// its events, a clip start shows the clip's first pose, and the pose of later steps waits until asked.
TEST_F(AnimatorTest, PoseWhenDrawnWaitsWhileNothingIsDrawnButTimeAndEventsGoOn) {
    ASSERT_FALSE(Animator::FramesDrawn());
    Animator& drawn = MakeUnit(kSoldier, "Drawn");
    Animator& plain = MakeUnit(kSoldier, "Plain", false);
    drawn.SetPoseWhenDrawn(true);
    drawn.SetInteger("state", 1);
    plain.SetInteger("state", 1);
    Steps(6);  // 0.2 s into the swing
    EXPECT_EQ(ArmAngle(drawn), 0.0f);  // the clip's first pose
    EXPECT_NEAR(ArmAngle(plain), -40.0f, 1e-3f);
    Steps(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"PlaySoundRandom:Unit_swing@1", "SetDamageMelee@12"}));

    // Asked for once, however many steps ran: the pose of now, as the plain animator shows it.
    Animator::ApplyPendingPoses();
    EXPECT_EQ(ArmAngle(drawn), ArmAngle(plain));
    EXPECT_NEAR(ArmAngle(drawn), -80.0f, 1e-3f);

    // Hidden before the frame is drawn: left out (and its node may go away meanwhile).
    Step();
    const float shown = ArmAngle(drawn);
    drawn.Owner().SetActive(false);
    Animator::ApplyPendingPoses();
    EXPECT_EQ(ArmAngle(drawn), shown);
    drawn.Owner().SetActive(true);
    Step();
    drawn.Owner().Destroy();
    Step();
    Animator::ApplyPendingPoses();

    // Posing at once again writes what is pending.
    Animator& other = MakeUnit(kSoldier, "Other", false);
    other.SetPoseWhenDrawn(true);
    other.SetInteger("state", 1);
    Steps(6);
    EXPECT_EQ(ArmAngle(other), 0.0f);
    other.SetPoseWhenDrawn(false);
    EXPECT_NEAR(ArmAngle(other), -40.0f, 1e-3f);
    Step();
    EXPECT_NEAR(ArmAngle(other), -80.0f * 7 / 12, 1e-3f);  // 7 frames of the 12 to the hit

    // Once frames are drawn, what waits is written and every step poses.
    other.SetPoseWhenDrawn(true);
    Step();
    const float waiting = ArmAngle(other);
    Animator::SetFramesDrawn(true);
    EXPECT_NEAR(ArmAngle(other), -80.0f * 8 / 12, 1e-3f);
    EXPECT_NE(ArmAngle(other), waiting);
    Step();
    EXPECT_NEAR(ArmAngle(other), -80.0f * 9 / 12, 1e-3f);
    Animator::SetFramesDrawn(false);
}

TEST_F(AnimatorTest, ClipStartPutsBackWhatOnlyOtherClipsAnimate) {
    Animator& animator = MakeUnit();
    Node& body = *animator.Owner().Find("Body");
    Node& shadow = *animator.Owner().Find("Body/Shadow");
    ChangeState(animator, 4);
    Steps(30);
    EXPECT_EQ(body.GetComponent<SpriteRenderer>()->GetColor().a, 0.0f);
    EXPECT_FALSE(shadow.ActiveSelf());
    EXPECT_EQ(calls.back(), "DieEnd@30");

    // Back in the pool and out again: the faded body and hidden shadow come back with the idle clip.
    ChangeState(animator, 0);
    EXPECT_EQ(body.GetComponent<SpriteRenderer>()->GetColor().a, 1.0f);
    EXPECT_TRUE(shadow.ActiveSelf());
}

TEST_F(AnimatorTest, HandlerThatRestartsTheClipDropsTheFramesLaterEvents) {
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 1.0, "events": [{"time": 0.1, "name": "A"}, {"time": 0.2, "name": "B"}]},
      {"state": 1, "length": 1.0}]})");
    int restarts = 0;
    animator.OnEvent("A", [&](const AnimationEvent&) {
        ++restarts;
        ChangeState(animator, 1);
    });
    Step(0.5f);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A@1"}));
    EXPECT_EQ(animator.CurrentState(), 1);
    EXPECT_EQ(animator.Time(), 0.0);
}

TEST_F(AnimatorTest, HandlersAddedOrClearedDuringAnEventApplyAfterIt) {
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 1.0, "loop": true, "events": [{"time": 0.1, "name": "Tick"}]}]})");
    int late = 0;
    int ticks = 0;
    animator.OnEvent("Tick", [&](const AnimationEvent&) {
        if (ticks++ == 0) animator.OnEvent("Tick", [&](const AnimationEvent&) { ++late; });
    });
    Step(0.2f);
    EXPECT_EQ(late, 0);
    Step(1.0f);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(ticks, 2);

    animator.OnEvent("Tick", [&](const AnimationEvent&) { animator.ClearEventHandlers(); });
    Step(1.0f);
    Step(1.0f);
    EXPECT_EQ(ticks, 3);
}

TEST_F(AnimatorTest, AnimatorDestroyedByAnEventRunsNoMoreOfIt) {
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 1.0, "events": [{"time": 0.1, "name": "A"}, {"time": 0.2, "name": "B"}]}]})");
    animator.OnEvent("A", [&](const AnimationEvent&) { animator.Owner().Destroy(); });
    Step(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A@1"}));
}

TEST_F(AnimatorTest, ProblemsAreLoggedOnceAndSkipped) {
    std::vector<std::string> lines;
    engine::Log::SetEnabled(true);
    engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    const char* model = R"({"clips": [
      {"state": 0, "length": 0.5, "loop": true, "events": [{"time": 0.1, "name": "Unheard"}],
       "tracks": [{"path": "Body/Tail", "property": "rotation", "keys": [[0, 0], [0.5, 30]]},
                  {"path": "Body/ArmR", "property": "rotation", "keys": [[0, 0], [0.5, 30]]}]}]})";
    Animator& first = MakeUnit(model, "First");
    Animator& second = MakeUnit(model, "Second");
    first.SetInteger("speed", 2);
    first.SetInteger("speed", 3);
    first.SetInteger("state", 9);
    Steps(60);

    auto count = [&](const std::string& part) {
        int n = 0;
        for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count("'Unheard'"), 1);
    EXPECT_EQ(count("Body/Tail"), 2);  // one line per animator that misses it
    EXPECT_EQ(count("no parameter \"speed\""), 1);
    EXPECT_EQ(count("no clip for state 9"), 1);
    // A value without a clip is kept, the clip goes on; the parts that exist still move.
    EXPECT_EQ(first.GetInteger("state"), 9);
    EXPECT_EQ(first.CurrentState(), 0);
    EXPECT_GT(ArmAngle(second), 0.0f);
}

TEST_F(AnimatorTest, InactiveAnimatorKeepsItsClipAndTime) {
    Animator& animator = MakeUnit();
    animator.SetInteger("state", 1);
    Steps(5);
    animator.Owner().SetActive(false);
    Steps(10);
    animator.Owner().SetActive(true);
    EXPECT_EQ(animator.CurrentState(), 1);
    EXPECT_NEAR(animator.Time(), 5 * kFrame, 1e-6);
}

// Animators keep their parts' nodes between frames: a part destroyed (or another node freed) must not
// be written to, and the other parts go on moving.
TEST_F(AnimatorTest, PartsDestroyedWhilePlayingAreLeftAlone) {
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 1.0, "loop": true,
       "tracks": [{"path": "Body/ArmR", "property": "rotation", "keys": [[0, 0], [1, 90]]},
                  {"path": "Body", "property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}]}]})");
    Node& body = *animator.Owner().Find("Body");
    Steps(3);
    const float bodyX = body.LocalPosition().x;
    EXPECT_GT(bodyX, 0.0f);
    animator.Owner().Find("Body/ArmR")->Destroy();
    // Other nodes come and go meanwhile, as effects and projectiles do.
    SceneManager::Instance().Current().CreateNode("Spark").Destroy();
    Steps(3);
    EXPECT_EQ(animator.Owner().Find("Body/ArmR"), nullptr);
    EXPECT_GT(body.LocalPosition().x, bodyX);
    // A new arm is found when the animator starts over.
    Node& arm = body.CreateChild("ArmR");
    animator.ResetToEntry();
    Steps(3);
    EXPECT_GT(arm.LocalEulerAngles().z, 0.0f);
}

TEST_F(AnimatorTest, SteadyFramesAllocateNothing) {
    std::vector<Animator*> units;
    int hits = 0;
    for (int i = 0; i < 40; ++i) {
        Animator& animator = MakeUnit(kSoldier, "Unit" + std::to_string(i), false);
        animator.OnEvent("SetDamageMelee", [&hits](const AnimationEvent&) { ++hits; });
        units.push_back(&animator);
    }
    auto frameOfBattle = [&] {
        Step();
        // Attack again at the end of every swing, as units do; some walk, one dies and comes back.
        for (std::size_t i = 0; i < units.size(); ++i) {
            Animator& a = *units[i];
            if (a.CurrentState() == 0) ChangeState(a, i % 3 == 0 ? 2 : 1);
            if (a.NormalizedTime() >= 1.0f) ChangeState(a, a.CurrentState() == 1 ? 4 : 0);
        }
    };
    for (int i = 0; i < 90; ++i) frameOfBattle();
    const int before = hits;
    lhtest::AllocScope scope;
    for (int i = 0; i < 300; ++i) frameOfBattle();
    const auto allocations = scope.Count();
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(hits, before);
}

// Only showing or hiding a part can lose nodes in the middle of a pose: a part destroyed that way is
// not written to by the clip's later tracks.
TEST_F(AnimatorTest, PartLostWhileThePoseIsWrittenIsLeftAlone) {
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 1.0,
       "tracks": [{"path": "Body/Shadow", "property": "active", "keys": [[0, true], [0.5, false]]},
                  {"path": "Body/ArmR", "property": "rotation", "keys": [[0, 0], [1, 90]]}]}]})");
    Node& arm = *animator.Owner().Find("Body/ArmR");
    Hook& hook = animator.Owner().Find("Body/Shadow")->AddComponent<Hook>();
    hook.onDisable = [&arm] { arm.Destroy(); };
    animator.Advance(0.25f);
    const float before = arm.LocalEulerAngles().z;
    EXPECT_GT(before, 0.0f);
    animator.Advance(0.5f);
    EXPECT_TRUE(arm.IsDestroyed());
    EXPECT_EQ(arm.LocalEulerAngles().z, before);
    hook.onDisable = nullptr;
}

// A part's OnEnable that switches the clip has shown the new clip's pose; the old clip's remaining
// tracks must not be written over it.
TEST_F(AnimatorTest, ClipSwitchedByAPartShownDuringThePoseKeepsItsPose) {
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 1.0,
       "tracks": [{"path": "Body/Shadow", "property": "active", "keys": [[0, false], [0.5, true]]},
                  {"path": "Body/ArmR", "property": "rotation", "keys": [[0, 0], [1, 90]]}]},
      {"state": 1, "length": 1.0,
       "tracks": [{"path": "Body/ArmR", "property": "rotation", "keys": [[0, -45]]}]}]})");
    Hook& hook = animator.Owner().Find("Body/Shadow")->AddComponent<Hook>();
    hook.onEnable = [&animator] { animator.SetInteger("state", 1); };
    animator.Advance(0.6f);
    EXPECT_EQ(animator.CurrentState(), 1);
    EXPECT_EQ(ArmAngle(animator), -45.0f);
    hook.onEnable = nullptr;
}

TEST_F(AnimatorTest, PartMissingAtFirstIsFoundWhenTheAnimatorStartsOver) {
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 1.0, "loop": true,
       "tracks": [{"path": "Body/Tail", "property": "rotation", "keys": [[0, 0], [1, 90]]}]}]})");
    Steps(3);
    Node& tail = animator.Owner().Find("Body")->CreateChild("Tail");
    animator.ResetToEntry();
    Steps(3);
    EXPECT_NEAR(tail.LocalEulerAngles().z, 9.0f, 1e-3f);
}

// Rotation tracks turn parts about z alone, which takes a shorter path than a full Euler turn; the
// quaternion must still be the full composition's to the bit, or transforms would differ from those of
// the same angles set any other way.
TEST_F(AnimatorTest, RotationTracksTurnPartsExactlyAsTheFullEulerTurn) {
    Animator& animator = MakeUnit(R"({"clips": [
      {"state": 0, "length": 1.0, "tracks": [{"path": "Body/ArmR", "property": "rotation",
       "interpolation": "step",
       "keys": [[0, 10], [0.1, 360], [0.2, -180], [0.3, 1e-30], [0.4, -720.5], [0.5, 12345.6],
                [0.6, 90], [0.7, 0]]}]}]})");
    Node& arm = *animator.Owner().Find("Body/ArmR");
    auto bits = [](const Quat& q) {
        return std::vector<std::uint32_t>{
            std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
            std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    auto full = [](Vec3 e) {
        return Quat::AngleAxis(e.y, {0.0f, 1.0f, 0.0f}) *
               (Quat::AngleAxis(e.x, {1.0f, 0.0f, 0.0f}) * Quat::AngleAxis(e.z, {0.0f, 0.0f, 1.0f}));
    };
    // Upright, then tilted and mirrored parts (x or y other than +0, -0 included) on the full path.
    for (Vec3 tilt : {Vec3{0.0f, 0.0f, 0.0f}, Vec3{-0.0f, 0.0f, 0.0f}, Vec3{0.0f, -0.0f, 0.0f},
                      Vec3{0.0f, 180.0f, 0.0f}, Vec3{30.0f, 0.0f, 0.0f}}) {
        animator.ResetToEntry();
        arm.SetLocalEulerAngles({tilt.x, tilt.y, -0.0f});
        for (int key = 0; key < 8; ++key) {
            const Vec3 euler = arm.LocalEulerAngles();
            EXPECT_EQ(bits(arm.LocalRotation()), bits(full(euler)))
                << "x " << euler.x << " y " << euler.y << " z " << euler.z;
            animator.Advance(0.1f);
        }
    }
}

}  // namespace
