/*
 * Steps small scenes and compares a shared journal of lifecycle calls with the exact order
 * expected. Probe writes each call under its tag and can run an action inside Update that
 * destroys, moves, wakes or creates nodes while the walk is under way; the journal then shows what
 * the walk still meets in this step and what waits for the next. Setup calls can write to the
 * journal as well, so tests clear it before the steps they compare. The last tests cover removal
 * outside a normal step and check that a settled step allocates nothing.
 */
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"
#include "engine/scene/NodeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/AllocCounter.h"

namespace {

using engine::Component;
using engine::Node;
using engine::NodeHandle;
using engine::NodeRegistry;
using engine::Scene;
using engine::SceneManager;

using Log = std::vector<std::string>;

// Journals its calls and runs an optional action inside Update.
class Probe : public Component {
  public:
    Probe(Log& log, std::string tag, std::function<void(Probe&)> onUpdate = {})
        : log_(log), tag_(std::move(tag)), onUpdate_(std::move(onUpdate)) {}

  protected:
    void Start() override { log_.push_back(tag_ + ".Start"); }
    void Update() override {
        // The entry is written before the action runs, so calls the action triggers, such as
        // another probe's OnDisable, appear after this Update in the journal.
        log_.push_back(tag_ + ".Update");
        // An empty std::function throws when called, and probes made without an action hold an
        // empty one.
        if (onUpdate_) onUpdate_(*this);
    }
    void LateUpdate() override { log_.push_back(tag_ + ".Late"); }
    void OnDisable() override { log_.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { log_.push_back(tag_ + ".OnDestroy"); }

  private:
    Log& log_;
    std::string tag_;
    std::function<void(Probe&)> onUpdate_;
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::ResetForTests();
        engine::Scheduler::ResetForTests();
    }
    void TearDown() override { SceneManager::ResetForTests(); }

    Scene& scene() { return SceneManager::Instance().Current(); }
    void Step() { SceneManager::Instance().Step(); }

    // Probes keep a reference to this member. It outlives the nodes because TearDown removes them
    // before the fixture is destroyed.
    Log log;
};

TEST_F(SceneTest, UpdatesDepthFirstThenLateUpdates) {
    Node& a = scene().CreateNode("A");
    a.AddComponent<Probe>(log, "a");
    a.CreateChild("A1").AddComponent<Probe>(log, "a1");
    Node& a2 = a.CreateChild("A2");
    a2.AddComponent<Probe>(log, "a2x");
    a2.AddComponent<Probe>(log, "a2y");
    scene().CreateNode("B").AddComponent<Probe>(log, "b");
    Node& off = scene().CreateNode("Off");
    off.AddComponent<Probe>(log, "off");
    off.SetActive(false);
    // Deactivating Off has just written off.OnDisable, which is not part of the step under test.
    log.clear();

    Step();
    // Each component starts right before its own first Update, not in a separate pass: a.Update
    // comes before a1.Start. LateUpdate is a second walk over the whole tree, begun after the last
    // Update. Off never appears, since it is inactive.
    EXPECT_EQ(log, (Log{"a.Start", "a.Update", "a1.Start", "a1.Update", "a2x.Start", "a2x.Update",
                        "a2y.Start", "a2y.Update", "b.Start", "b.Update", "a.Late", "a1.Late", "a2x.Late",
                        "a2y.Late", "b.Late"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"a.Update", "a1.Update", "a2x.Update", "a2y.Update", "b.Update", "a.Late", "a1.Late",
                        "a2x.Late", "a2y.Late", "b.Late"}));
}

TEST_F(SceneTest, DestroyDuringUpdateStopsAtOnceAndRemovesAtStepEnd) {
    Node& victim = scene().CreateNode("Victim");
    Node& victimChild = victim.CreateChild("Child");
    engine::OwnerId victimId = victim.Id();
    NodeHandle handle(victim);
    NodeHandle childHandle(victimChild);

    bool sawVictimDuringStep = false;
    Node& killer = scene().CreateNode("Killer");
    // Killer was created after Victim, so without this the victim would update before it is
    // destroyed.
    killer.SetAsFirstSibling();
    killer.AddComponent<Probe>(log, "killer", [&](Probe&) {
        // The action runs again in the second step, when the victim is already freed; the handle
        // then tests false and nothing is dereferenced.
        if (handle) handle.Get()->Destroy();
        // Still in the tree until the step ends: nothing is freed under the walk.
        sawVictimDuringStep = NodeRegistry::Instance().Find(victimId) != nullptr && !handle.Alive();
    });
    victim.AddComponent<Probe>(log, "victim");
    victimChild.AddComponent<Probe>(log, "child");
    log.clear();

    Step();
    EXPECT_TRUE(sawVictimDuringStep);
    // Victim and child stood ahead in the walk yet get neither Start nor Update. Their OnDisable
    // and OnDestroy come after killer.Late, at the end of the step, parent before child.
    EXPECT_EQ(log, (Log{"killer.Start", "killer.Update", "killer.Late", "victim.OnDisable",
                        "victim.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(NodeRegistry::Instance().Find(victimId), nullptr);
    EXPECT_FALSE(childHandle.Alive());
    EXPECT_EQ(scene().RootCount(), 1u);

    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"killer.Update", "killer.Late"}));
}

TEST_F(SceneTest, NodesMadeDuringUpdateStartNextStep) {
    bool spawned = false;
    scene().CreateNode("Spawner").AddComponent<Probe>(log, "spawner", [&](Probe& self) {
        // The action runs in both steps; without the flag the second one would spawn another pair.
        if (spawned) return;
        spawned = true;
        self.Owner().CreateChild("Bullet").AddComponent<Probe>(log, "bullet");
        self.Owner().GetScene().CreateNode("Effect").AddComponent<Probe>(log, "effect");
    });
    Step();
    // Bullet is a child of the node being updated and Effect a later root, so both lie ahead in
    // the walk, yet neither gets an Update or even a LateUpdate in the step that made them.
    EXPECT_EQ(log, (Log{"spawner.Start", "spawner.Update", "spawner.Late"}));
    log.clear();
    Step();
    // Depth-first order puts bullet, under Spawner, before the root Effect.
    EXPECT_EQ(log, (Log{"spawner.Update", "bullet.Start", "bullet.Update", "effect.Start", "effect.Update",
                        "spawner.Late", "bullet.Late", "effect.Late"}));
}

TEST_F(SceneTest, DeactivatedDuringUpdateIsSkipped) {
    Node& later = scene().CreateNode("Later");
    later.AddComponent<Probe>(log, "later");
    Node& first = scene().CreateNode("First");
    first.SetAsFirstSibling();
    first.AddComponent<Probe>(log, "first", [&](Probe&) { later.SetActive(false); });
    log.clear();
    Step();
    // OnDisable comes at once, between first.Update and first.Late, unlike Destroy, where it waits
    // for the end of the step.
    EXPECT_EQ(log, (Log{"first.Start", "first.Update", "later.OnDisable", "first.Late"}));
}

// Subtrees with nothing to update are left out of the walk, yet a component added to one during the
// walk is still met where the node stands: later in the walk this step, earlier ones next step. Nodes
// made or woken during the walk wait for the next step wherever they are.
TEST_F(SceneTest, ComponentAddedDuringWalkToIdleNodes) {
    Node& early = scene().CreateNode("Early");
    int step = 0;
    Node& adder = scene().CreateNode("Adder");
    Node& later = scene().CreateNode("Later");
    later.AddComponent<Component>();
    Node& deep = later.CreateChild("Mid").CreateChild("Deep");
    deep.AddComponent<Component>();
    Node& sleeping = later.CreateChild("Sleeping");
    sleeping.SetActive(false);
    adder.AddComponent<Probe>(log, "adder", [&](Probe&) {
        // The counter rises on each Update, so steps 1 and 2 are quiet, step 3 makes the changes
        // and step 4 only observes them.
        if (++step != 3) return;
        early.AddComponent<Probe>(log, "early");
        deep.AddComponent<Probe>(log, "deep");
        later.CreateChild("Fresh").AddComponent<Probe>(log, "fresh");
        sleeping.SetActive(true);
        sleeping.AddComponent<Probe>(log, "sleeping");
    });
    // Two quiet steps first: the plain components are known to do nothing from then on.
    Step();
    Step();
    log.clear();

    Step();
    // Deep stands after Adder and gets Start, Update and LateUpdate in this step. Early was passed
    // before its component existed, and it gets no LateUpdate either, although the late walk had
    // not begun when the component was added.
    EXPECT_EQ(log, (Log{"adder.Update", "deep.Start", "deep.Update", "adder.Late", "deep.Late"}));
    log.clear();
    Step();
    // Under Later the order is Mid with Deep, then Sleeping, then Fresh, which was appended last.
    EXPECT_EQ(log, (Log{"early.Start", "early.Update", "adder.Update", "deep.Update", "sleeping.Start",
                        "sleeping.Update", "fresh.Start", "fresh.Update", "early.Late", "adder.Late",
                        "deep.Late", "sleeping.Late", "fresh.Late"}));
}

// Only Start, no Update: it still starts once, on the first walk after it is enabled, even under a node
// that has long been idle; nodes moved during the walk are met where they stood when it began.
TEST_F(SceneTest, StartOnlyComponentsAndMovesDuringTheWalk) {
    struct StartOnly : Component {
        Log* log = nullptr;
        void Start() override { log->push_back("startOnly.Start"); }
    };
    Node& idle = scene().CreateNode("Idle");
    idle.AddComponent<Component>();
    StartOnly& startOnly = idle.CreateChild("Child").AddComponent<StartOnly>();
    // Start writes through this pointer, so it must be set before a step can start the component.
    startOnly.log = &log;
    // Disabled before the first step, so Start is still owed when the component is enabled later.
    startOnly.SetEnabled(false);
    Node& mover = scene().CreateNode("Mover");
    Node& moved = scene().CreateNode("Moved");
    moved.AddComponent<Probe>(log, "moved");
    int step = 0;
    mover.AddComponent<Probe>(log, "mover", [&](Probe&) {
        // Mover comes first, so both Idle, the new parent, and Moved's old place are still ahead
        // of the walk at this moment.
        if (++step == 3) moved.SetParent(&idle);
    });
    mover.SetAsFirstSibling();
    Step();
    Step();
    log.clear();

    Step();
    // Exactly one moved.Update: the move causes neither a skipped nor a repeated call.
    EXPECT_EQ(log, (Log{"mover.Update", "moved.Update", "mover.Late", "moved.Late"}));
    log.clear();
    startOnly.SetEnabled(true);
    Step();
    // Child was under Idle before Moved joined it, so its Start comes ahead of moved.Update. The
    // next step shows that Start is not repeated.
    EXPECT_EQ(log, (Log{"mover.Update", "startOnly.Start", "moved.Update", "mover.Late", "moved.Late"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"mover.Update", "moved.Update", "mover.Late", "moved.Late"}));
}

// Components with only a LateUpdate, or only an Update, keep their place in the one walk they need
// while the tree around them is reordered, moved, put to sleep and woken.
TEST_F(SceneTest, LateOnlyAndUpdateOnlyComponentsFollowTheTree) {
    struct LateOnly : Component {
        Log* log = nullptr;
        std::string tag;
        void LateUpdate() override { log->push_back(tag + ".Late"); }
    };
    struct UpdateOnly : Component {
        Log* log = nullptr;
        std::string tag;
        void Update() override { log->push_back(tag + ".Update"); }
    };
    // Both helpers fill in the log pointer after AddComponent, because these components are
    // default-constructed with a null one; no step may run in between.
    auto late = [&](Node& node, std::string tag) {
        LateOnly& component = node.AddComponent<LateOnly>();
        component.log = &log;
        component.tag = std::move(tag);
    };
    auto update = [&](Node& node, std::string tag) {
        UpdateOnly& component = node.AddComponent<UpdateOnly>();
        component.log = &log;
        component.tag = std::move(tag);
    };
    Node& a = scene().CreateNode("A");
    late(a, "a");
    Node& b = scene().CreateNode("B");
    update(b, "b");
    Node& bChild = b.CreateChild("BChild");
    bChild.AddComponent<Component>();
    late(bChild, "bChild");
    Node& c = scene().CreateNode("C");
    late(c, "c");
    update(c, "c");
    Step();
    log.clear();

    Step();
    // The two walks differ: A and BChild appear only in the late one, B only in the update one,
    // and C in both.
    EXPECT_EQ(log, (Log{"b.Update", "c.Update", "a.Late", "bChild.Late", "c.Late"}));
    log.clear();
    c.SetAsFirstSibling();
    a.SetActive(false);
    Step();
    // The root order is now C, A, B, with A asleep. BChild still gets its late call through B,
    // which has no late work of its own.
    EXPECT_EQ(log, (Log{"c.Update", "b.Update", "c.Late", "bChild.Late"}));
    log.clear();
    bChild.SetParent(&c);
    a.SetActive(true);
    a.SetParent(&b);
    Step();
    // The tree is now C with BChild, then B with A. A has moved from ahead of B to beneath it, so
    // its late call comes last.
    EXPECT_EQ(log, (Log{"c.Update", "b.Update", "c.Late", "bChild.Late", "a.Late"}));
    log.clear();
    b.SetActive(false);
    Step();
    // Putting B to sleep silences A as well, since A now sits under it.
    EXPECT_EQ(log, (Log{"c.Update", "c.Late", "bChild.Late"}));
    log.clear();
    b.SetActive(true);
    bChild.Destroy();
    Step();
    // A woke together with B. BChild was destroyed before the step began, so it gets no late call
    // even though it is removed only at the step's end.
    EXPECT_EQ(log, (Log{"c.Update", "b.Update", "c.Late", "a.Late"}));
}

// The walk passes components it knows to have nothing to do without reading them; a node with more
// components than it keeps that knowledge for is still updated in component order.
TEST_F(SceneTest, NodeWithManyComponentsUpdatesInOrder) {
    Node& crowded = scene().CreateNode("Crowded");
    crowded.AddComponent<Probe>(log, "first");
    // First is component 1, middle follows 41 plain ones as number 43, and last is number 73.
    for (int i = 0; i < 70; ++i) {
        crowded.AddComponent<Component>();
        if (i == 40) crowded.AddComponent<Probe>(log, "middle");
    }
    crowded.AddComponent<Probe>(log, "last");
    Step();
    EXPECT_EQ(log, (Log{"first.Start", "first.Update", "middle.Start", "middle.Update", "last.Start",
                        "last.Update", "first.Late", "middle.Late", "last.Late"}));
    log.clear();
    // Two steps without a clear between them, so the expected journal holds the same six calls
    // twice.
    Step();
    Step();
    EXPECT_EQ(
        log, (Log{"first.Update", "middle.Update", "last.Update", "first.Late", "middle.Late", "last.Late",
                  "first.Update", "middle.Update", "last.Update", "first.Late", "middle.Late", "last.Late"}));
    log.clear();
    // Added during the walk to a node still ahead: met in this same step, after the others.
    Node& next = scene().CreateNode("Next");
    // With 66 plain components here, the probe added during the walk becomes number 67. The Step
    // below lets the walk pass them once before that happens.
    for (int i = 0; i < 66; ++i) next.AddComponent<Component>();
    Step();
    log.clear();
    bool added = false;
    crowded.AddComponent<Probe>(log, "adder", [&](Probe&) {
        if (added) return;
        added = true;
        next.AddComponent<Probe>(log, "fresh");
    });
    Step();
    // Fresh is started, updated and late-updated in the step that adds it, because Next is a root
    // after Crowded and had not been reached.
    EXPECT_EQ(log, (Log{"first.Update", "middle.Update", "last.Update", "adder.Start", "adder.Update",
                        "fresh.Start", "fresh.Update", "first.Late", "middle.Late", "last.Late", "adder.Late",
                        "fresh.Late"}));
}

TEST_F(SceneTest, OnDestroyMayDestroyOthers) {
    Node& a = scene().CreateNode("A");
    Node& b = scene().CreateNode("B");
    b.AddComponent<Probe>(log, "b");
    struct Chain : Component {
        NodeHandle next;
        void OnDestroy() override {
            // This runs while EndStep is already removing nodes, so the removal has to cope with a
            // node destroyed in the middle of it.
            if (Node* n = next.Get()) n->Destroy();
        }
    };
    a.AddComponent<Chain>().next = NodeHandle(b);
    log.clear();
    a.Destroy();
    SceneManager::Instance().EndStep();
    // Zero roots after one EndStep: B was removed in the same call and not left for the next step.
    EXPECT_EQ(scene().RootCount(), 0u);
    EXPECT_EQ(log, (Log{"b.OnDisable", "b.OnDestroy"}));
}

TEST_F(SceneTest, DestroyingASceneRemovesItsNodes) {
    NodeHandle handle;
    {
        // This scene belongs to the block and not to SceneManager. No step runs, so its destructor
        // alone must disable and destroy the component and make the handle go dead.
        Scene own("Own");
        Node& node = own.CreateNode("Node");
        node.AddComponent<Probe>(log, "n");
        handle = NodeHandle(node);
        EXPECT_TRUE(handle.Alive());
    }
    EXPECT_FALSE(handle.Alive());
    EXPECT_EQ(log, (Log{"n.OnDisable", "n.OnDestroy"}));
}

TEST_F(SceneTest, SteadyStepAllocatesNothing) {
    for (int i = 0; i < 50; ++i) {
        Node& n = scene().CreateNode("N");
        // Plain components are used because a Probe would grow the journal and build strings,
        // which are allocations of its own.
        n.CreateChild("C").AddComponent<Component>();
    }
    Step();
    // Counting begins after one full step, so whatever storage the first walk sets up for the 100
    // nodes is left out; the ten steps that follow must add nothing.
    lhtest::AllocScope scope;
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
