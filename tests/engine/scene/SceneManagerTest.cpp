/*
 * Drives the process-wide SceneManager through immediate, deferred and held scene loads and checks
 * which nodes, routines and listeners survive them. Scenes are filled by callbacks registered
 * under a name. A load asked for outside a step is done when LoadScene returns, while one asked
 * for during a step or from inside a builder waits for the end of a step. Manager, scheduler,
 * clock and log are shared by the whole process, so the tests reset what they use to keep one case
 * from reaching the next.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"

namespace {

using engine::Component;
using engine::FrameClock;
using engine::Node;
using engine::NodeHandle;
using engine::Routine;
using engine::Scene;
using engine::SceneManager;
using engine::Scheduler;

// Makes destruction visible by appending the owner's name to a vector. It keeps only a reference,
// so the vector must outlive the node that carries the component.
class Farewell : public Component {
  public:
    explicit Farewell(std::vector<std::string>& log) : log_(log) {}
    void OnDestroy() override { log_.push_back(Owner().Name()); }

  private:
    std::vector<std::string>& log_;
};

// Raises the counter before it first suspends, so Start followed by one Step is expected to give
// 2. The coroutine keeps the reference, so the int must stay alive as long as the routine can
// still be resumed.
Routine CountFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::NextFrame();
    }
}

class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::ResetForTests();
        Scheduler::ResetForTests();
        FrameClock::ResetForTests();
        // The builder captures the fixture, so it may run only while the fixture lives.
        sm().RegisterBuilder("Lobby", [this](Scene& s) {
            s.CreateNode("LobbyUI").AddComponent<Farewell>(gone);
            ++lobbyBuilds;
        });
        sm().RegisterBuilder("Battle", [](Scene& s) { s.CreateNode("BattleManager"); });
    }
    void TearDown() override {
        // Resetting the manager runs OnDestroy on persistent nodes, and Farewell then writes to
        // gone. That works here because TearDown comes before the fixture's members are destroyed.
        SceneManager::ResetForTests();
        Scheduler::ResetForTests();
        engine::Log::ResetForTests();
    }

    static SceneManager& sm() { return SceneManager::Instance(); }
    void Step() {
        // A fixed thirtieth of a second keeps the steps independent of real time. The clock moves
        // on before the manager runs the step.
        FrameClock::Instance().BeginStep(1.0f / 30.0f);
        sm().Step();
    }

    std::vector<std::string> gone;
    int lobbyBuilds = 0;
};

TEST_F(SceneManagerTest, LoadReplacesCurrentSceneAndKeepsPersistentNodes) {
    Node& main = sm().CreatePersistentNode("Main");
    main.AddComponent<Farewell>(gone);
    Node& kept = sm().Current().CreateNode("Carried");
    // Moves the node out of the current scene into the persistent one without copying it, which
    // the address comparisons at the end of the test rely on.
    sm().KeepAcrossLoads(kept);

    ASSERT_TRUE(sm().LoadScene("Lobby"));
    EXPECT_EQ(sm().Current().Name(), "Lobby");
    ASSERT_NE(sm().Current().Find("LobbyUI"), nullptr);

    ASSERT_TRUE(sm().LoadScene("Battle"));
    EXPECT_EQ(sm().Current().Name(), "Battle");
    EXPECT_EQ(sm().Current().Find("LobbyUI"), nullptr);
    EXPECT_NE(sm().Current().Find("BattleManager"), nullptr);
    // Main carries a Farewell too, so a list holding only LobbyUI shows that neither load
    // destroyed Main.
    EXPECT_EQ(gone, (std::vector<std::string>{"LobbyUI"}));
    EXPECT_EQ(sm().Persistent().Find("Main"), &main);
    EXPECT_EQ(sm().Persistent().Find("Carried"), &kept);
    EXPECT_EQ(&kept.GetScene(), &sm().Persistent());
}

// Runs the phases of a step one by one to look between them. The request made in Update only shows
// up in PendingLoad, and EndStep carries out the swap. Replacing the scene at once would destroy
// the node whose Update is still running.
TEST_F(SceneManagerTest, LoadDuringStepWaitsForStepEnd) {
    sm().LoadScene("Lobby");
    struct Switcher : Component {
        void Update() override { SceneManager::Instance().LoadScene("Battle"); }
    };
    Node& ui = *sm().Current().Find("LobbyUI");
    ui.AddComponent<Switcher>();
    // The reference dangles once the scene is replaced, whereas a handle can still be asked
    // whether its node is alive.
    NodeHandle handle(ui);

    sm().BeginStep();
    sm().RunUpdates();
    EXPECT_EQ(sm().PendingLoad(), "Battle");
    EXPECT_EQ(sm().Current().Name(), "Lobby");
    EXPECT_TRUE(handle.Alive());
    sm().RunLateUpdates();
    sm().EndStep();
    EXPECT_EQ(sm().Current().Name(), "Battle");
    EXPECT_FALSE(handle.Alive());
    EXPECT_FALSE(sm().PendingLoad().has_value());
}

TEST_F(SceneManagerTest, UnknownSceneIsRefusedAndLogged) {
    std::vector<std::string> lines;
    engine::Log::SetEnabled(true);
    engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    sm().LoadScene("Lobby");
    EXPECT_FALSE(sm().LoadScene("Nowhere"));
    EXPECT_EQ(sm().Current().Name(), "Lobby");
    // Exactly one line also means that the successful Lobby load logged nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'Nowhere'"), std::string::npos);
}

// The listener reads the scene's first root, which exists only once the builder has run. Battle is
// loaded after the listener is removed by its id, so it must leave no entry.
TEST_F(SceneManagerTest, LoadedListenersRunAfterTheBuilder) {
    std::vector<std::string> seen;
    int id =
        sm().AddLoadedListener([&seen](Scene& s) { seen.push_back(s.Name() + ":" + s.Root(0)->Name()); });
    sm().LoadScene("Lobby");
    sm().RemoveLoadedListener(id);
    sm().LoadScene("Battle");
    EXPECT_EQ(seen, (std::vector<std::string>{"Lobby:LobbyUI"}));
}

TEST_F(SceneManagerTest, BuilderAskingForAnotherLoadDoesNotReplaceSceneUnderConstruction) {
    sm().RegisterBuilder("Logo", [](Scene& s) {
        s.CreateNode("Logo");
        // Were this request obeyed at once, s would refer to a replaced scene when the next node
        // is created. The load waits instead, and the following Step ends in Lobby.
        SceneManager::Instance().LoadScene("Lobby");
        s.CreateNode("AfterRequest");
    });
    sm().LoadScene("Logo");
    EXPECT_EQ(sm().Current().Name(), "Logo");
    EXPECT_NE(sm().Current().Find("AfterRequest"), nullptr);
    Step();
    EXPECT_EQ(sm().Current().Name(), "Lobby");
}

// Start and the first Step bring each counter to 2. In the second step Killer destroys unit during
// Update, before routines resume, so unit and its child part stay at 2 while other goes on to 3
// and then 4.
TEST_F(SceneManagerTest, DestroyStopsTheOwnersRoutines) {
    Node& unit = sm().Current().CreateNode("Unit");
    Node& part = unit.CreateChild("Part");
    Node& other = sm().Current().CreateNode("Other");
    int unitFrames = 0;
    int partFrames = 0;
    int otherFrames = 0;
    Scheduler::Instance().Start(unit.Id(), CountFrames(unitFrames));
    Scheduler::Instance().Start(part.Id(), CountFrames(partFrames));
    Scheduler::Instance().Start(other.Id(), CountFrames(otherFrames));
    Step();
    EXPECT_EQ(unitFrames, 2);

    // Destroyed from an Update: the routines of the node and its subtree must not resume in that step.
    struct Killer : Component {
        NodeHandle target;
        void Update() override {
            // Update runs again in the step after the kill, when the handle may no longer lead to
            // a node.
            if (Node* n = target.Get()) n->Destroy();
        }
    };
    sm().Current().CreateNode("Killer").AddComponent<Killer>().target = NodeHandle(unit);
    // The id is copied while part still exists, because part is destroyed together with its parent
    // and must not be touched after the steps.
    engine::OwnerId partId = part.Id();
    Step();
    Step();
    EXPECT_EQ(unitFrames, 2);
    EXPECT_EQ(partFrames, 2);
    EXPECT_EQ(otherFrames, 4);
    EXPECT_EQ(Scheduler::Instance().CountOwner(partId), 0u);
}

TEST_F(SceneManagerTest, ResetRunsOnDestroyOfPersistentNodes) {
    sm().CreatePersistentNode("Main").AddComponent<Farewell>(gone);
    SceneManager::ResetForTests();
    EXPECT_EQ(gone, (std::vector<std::string>{"Main"}));
    EXPECT_EQ(sm().Persistent().RootCount(), 0u);
}

}  // namespace

namespace {

// Has no fixture, so it resets the manager itself at both ends.
TEST(SceneManagerHeldTest, AHeldLoadWaitsForItsActivationThenLoadsAtTheEndOfThatStep) {
    SceneManager::ResetForTests();
    SceneManager& scenes = SceneManager::Instance();
    int built = 0;
    scenes.RegisterBuilder("Main", [&built](Scene& scene) {
        ++built;
        scene.CreateNode("Shell");
    });
    scenes.RegisterBuilder("Logo", [](Scene& scene) { scene.CreateNode("Logo"); });
    ASSERT_TRUE(scenes.LoadScene("Logo"));
    // An unknown name is refused when asked for, not at activation, and leaves nothing held.
    EXPECT_FALSE(scenes.LoadSceneHeld("Nowhere"));
    EXPECT_FALSE(scenes.HeldLoad());
    ASSERT_TRUE(scenes.LoadSceneHeld("Main"));
    for (int i = 0; i < 5; ++i) scenes.Step();
    // The logo scene runs on while the activation is held.
    EXPECT_EQ(built, 0);
    EXPECT_NE(scenes.Current().Find("Logo"), nullptr);
    EXPECT_EQ(scenes.HeldLoad(), "Main");
    scenes.BeginStep();
    // The release comes between BeginStep and EndStep to show that it only lets the load go ahead.
    // The builder still runs no earlier than EndStep.
    scenes.AllowSceneActivation();
    EXPECT_EQ(built, 0);
    scenes.EndStep();
    EXPECT_EQ(built, 1);
    EXPECT_NE(scenes.Current().Find("Shell"), nullptr);
    EXPECT_FALSE(scenes.HeldLoad());
    // Nothing is held any more: a second release loads nothing.
    scenes.AllowSceneActivation();
    EXPECT_EQ(built, 1);
    SceneManager::ResetForTests();
}

}  // namespace
