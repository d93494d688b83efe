/*
 * Drives Physics2D through small scenes of boxes and checks its two services: line casts, which
 * answer at once, and trigger contacts, which are worked out in Step. Body builds the nodes, their
 * Recorder components write what they hear to one journal, and Frame runs a whole step. The
 * journal is compared entry by entry, so the order of reports and the absence of extra ones count
 * as much as their content. Scenes, physics and layers are shared by the whole process and are
 * reset around each test.
 */
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/AllocCounter.h"

namespace {

using engine::BoxCollider2D;
using engine::Node;
using engine::Physics2D;
using engine::PhysicsLayers;
using engine::SceneManager;
using engine::Vec2;
using engine::Vec3;

using Journal = std::vector<std::string>;

// Writes "<node> enter <other>" / "<node> exit <other>" for every report it hears.
class Recorder : public engine::Component, public engine::TriggerListener {
  public:
    explicit Recorder(Journal& journal) : journal_(journal) {}

    void OnTriggerEnter2D(BoxCollider2D& other) override {
        journal_.push_back(Owner().Name() + " enter " + other.Owner().Name());
        // The hook runs after the entry is written, so a test may switch off the node from inside
        // it and still find the report in the journal.
        if (onEnter) onEnter(other);
    }
    // An exit takes a pointer because the other collider may have been freed since the last step;
    // it is then null. An enter takes a reference, as both colliders are still there.
    void OnTriggerExit2D(BoxCollider2D* other) override {
        journal_.push_back(Owner().Name() + " exit " +
                           (other ? other->Owner().Name() : std::string("(gone)")));
    }

    // Empty unless a test sets it; the recorder then does nothing but write.
    std::function<void(BoxCollider2D&)> onEnter;

  private:
    // The journal belongs to the fixture. TearDown destroys the scenes, and the recorders with
    // them, before the fixture's members go.
    Journal& journal_;
};

class Physics2DTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Scenes go first: destroying their nodes takes the colliders out of the physics world,
        // which is then reset with none left in it.
        SceneManager::ResetForTests();
        engine::Scheduler::ResetForTests();
        Physics2D::ResetForTests();
        PhysicsLayers::ResetForTests();
        PhysicsLayers& layers = PhysicsLayers::Instance();
        // The number is the layer's bit in a cast mask, so ENEMY is 1 << 9. "Default" is used by
        // tests without being defined here.
        layers.Define(8, "ALLIANCE");
        layers.Define(9, "ENEMY");
        layers.Define(10, "BASEALLIANCE");
        layers.Define(11, "BASEENEMY");
    }
    void TearDown() override {
        SceneManager::ResetForTests();
        Physics2D::ResetForTests();
        PhysicsLayers::ResetForTests();
        engine::FrameClock::ResetForTests();
    }

    // A 1 x 2 box standing on y = 0 at x, on the named layer.
    Node& Body(const std::string& name, float x, const char* layer = "ENEMY", bool trigger = true,
               bool listen = true) {
        Node& node = SceneManager::Instance().Current().CreateNode(name);
        // The layer is set before the collider is added, because the collider reads it on joining.
        // In the other order, a cast made before the first Frame would still see the old layer.
        node.SetLayer(PhysicsLayers::Instance().NameToLayer(layer));
        node.SetPosition({x, 0.0f, 0.0f});
        // With its centre at height 1 the box covers y 0 to 2 and x - 0.5 to x + 0.5. The edges
        // quoted in the tests below follow from this.
        node.AddComponent<BoxCollider2D>(Vec2{1.0f, 2.0f}, Vec2{0.0f, 1.0f}, trigger);
        if (listen) node.AddComponent<Recorder>(journal);
        return node;
    }
    // One frame in the game's order: updates, routines, trigger contacts, late updates, end of step.
    void Frame() {
        auto& sm = SceneManager::Instance();
        engine::FrameClock::Instance().BeginStep(1.0f / 30.0f);
        sm.BeginStep();
        sm.RunUpdates();
        engine::Scheduler::Instance().Step();
        // Contacts are looked for after updates and routines, so a move made there is reported in
        // the same frame.
        Physics2D::Instance().Step();
        sm.RunLateUpdates();
        // Nodes destroyed during the frame are freed here. Whether Destroy came before or after
        // the physics step therefore decides if the other side gets a collider or null in its
        // exit.
        sm.EndStep();
    }
    static std::string HitName(const engine::RaycastHit2D& hit) { return hit ? hit.GetNode()->Name() : "-"; }

    Journal journal;
};

TEST_F(Physics2DTest, LineCastFindsTheNearestBodyAlongTheSegment) {
    // The bodies are made out of order, so neither the first nor the last one made is the right
    // answer.
    Body("Far", 6.0f);
    Body("Near", 2.0f);
    Body("Middle", 4.0f);

    engine::RaycastHit2D hit = Physics2D::LineCast({0.0f, 1.0f}, {10.0f, 1.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.GetNode()->Name(), "Near");
    EXPECT_EQ(hit.Collider(), hit.GetNode()->GetComponent<BoxCollider2D>());
    // Near covers x 1.5 to 2.5. The line is 10 long and enters at 1.5, which gives the fraction
    // 0.15; the normal points back towards the start.
    EXPECT_FLOAT_EQ(hit.point.x, 1.5f);
    EXPECT_FLOAT_EQ(hit.point.y, 1.0f);
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    EXPECT_FLOAT_EQ(hit.fraction, 0.15f);
    EXPECT_EQ(hit.normal, (Vec2{-1.0f, 0.0f}));

    // Enemies cast towards smaller x: the first body from their side.
    EXPECT_EQ(HitName(Physics2D::LineCast({10.0f, 1.0f}, {0.0f, 1.0f})), "Far");
    // Short of the first body, above them all, or starting inside one.
    EXPECT_FALSE(Physics2D::LineCast({0.0f, 1.0f}, {1.4f, 1.0f}));
    EXPECT_FALSE(Physics2D::LineCast({0.0f, 2.5f}, {10.0f, 2.5f}));
    // 4.2 lies inside Middle, which covers 3.5 to 4.5. A line starting inside a box hits it at
    // once, with fraction 0, and Near behind the start plays no part.
    hit = Physics2D::LineCast({4.2f, 1.0f}, {10.0f, 1.0f});
    EXPECT_EQ(HitName(hit), "Middle");
    EXPECT_EQ(hit.fraction, 0.0f);
    // Reaching exactly the near edge counts.
    EXPECT_EQ(HitName(Physics2D::LineCast({0.0f, 1.0f}, {1.5f, 1.0f})), "Near");

    std::vector<engine::RaycastHit2D> all;
    // The hits come back sorted from the start of the line, not in the order the bodies were made.
    EXPECT_EQ(Physics2D::LineCastAll({0.0f, 1.0f}, {10.0f, 1.0f}, PhysicsLayers::kAllLayers, all), 3u);
    EXPECT_EQ(HitName(all[0]) + HitName(all[1]) + HitName(all[2]), "NearMiddleFar");
}

// The layer names that go into the mask, and the node the line should hit, or "-" for none.
struct MaskCase {
    std::vector<std::string> layers;
    const char* expected;
};

// Physics2DTest is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Physics2DMaskTest : public Physics2DTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(Physics2DMaskTest, LineCastSeesOnlyTheMasksLayers) {
    Body("Ally", 1.0f, "ALLIANCE");
    Body("Enemy", 3.0f, "ENEMY");
    Body("EnemyBase", 5.0f, "BASEENEMY");
    // Rock covers x 0 to 1, so the line starts at its edge. A cast that ignored the mask would
    // find it first.
    Body("Rock", 0.5f, "Default");
    const int mask = PhysicsLayers::Instance().GetMask(GetParam().layers);
    EXPECT_EQ(HitName(Physics2D::LineCast({0.0f, 1.0f}, {10.0f, 1.0f}, mask)), GetParam().expected);
}

// An unknown name adds no bit, and an empty list gives a mask that matches nothing rather than
// everything.
INSTANTIATE_TEST_SUITE_P(Layers, Physics2DMaskTest,
                         ::testing::Values(MaskCase{{"ENEMY", "BASEENEMY"}, "Enemy"},
                                           MaskCase{{"BASEENEMY"}, "EnemyBase"},
                                           MaskCase{{"ALLIANCE", "BASEALLIANCE"}, "Ally"},
                                           MaskCase{{"BASEALLIANCE"}, "-"}, MaskCase{{"Default"}, "Rock"},
                                           MaskCase{{"NoSuchLayer"}, "-"}, MaskCase{{}, "-"}));

// Casts keep each collider's box between looks: whatever changes it since (a move of the node or of a
// parent, a new size or offset) must show in the next cast, steps or no steps.
TEST_F(Physics2DTest, CastsSeeEveryChangeOfABoxSinceTheLastCast) {
    Node& holder = SceneManager::Instance().Current().CreateNode("Holder");
    Node& body = Body("Body", 2.0f);
    body.SetParent(&holder);
    BoxCollider2D& box = *body.GetComponent<BoxCollider2D>();
    auto reach = [](float from, float to) { return HitName(Physics2D::LineCast({from, 1.0f}, {to, 1.0f})); };
    // The box covers 1.5 to 2.5, so a line ending at 1.6 just reaches it. The lines below end or
    // start close to an edge in the same way, so a stale box gives the wrong answer.
    EXPECT_EQ(reach(0.0f, 1.6f), "Body");
    Frame();
    EXPECT_EQ(reach(0.0f, 1.6f), "Body");

    // Half as wide, the box now covers 1.75 to 2.25.
    box.SetSize({0.5f, 2.0f});
    EXPECT_EQ(reach(0.0f, 1.6f), "-");
    EXPECT_EQ(reach(0.0f, 1.8f), "Body");
    // The centre moves to 1.5 and the box covers 1.25 to 1.75, so a line starting at 2 is already
    // past it.
    box.SetOffset({-0.5f, 1.0f});
    EXPECT_EQ(reach(0.0f, 1.4f), "Body");
    EXPECT_EQ(reach(2.0f, 3.0f), "-");

    // With the offset of -0.5 still in place the centre is at 4.5 and the box covers 4.25 to 4.75.
    body.SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(reach(0.0f, 4.0f), "-");
    EXPECT_EQ(reach(0.0f, 4.6f), "Body");
    // The body itself is not touched; it is carried along by its parent, back to 1.25 to 1.75.
    holder.SetPosition({-3.0f, 0.0f, 0.0f});
    EXPECT_EQ(reach(3.0f, 4.6f), "-");
    EXPECT_EQ(reach(0.0f, 1.6f), "Body");
    // Asked of the node in between (its transform worked out again), the move still shows.
    holder.SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(body.Position().x, 5.0f);
    EXPECT_EQ(reach(3.0f, 4.6f), "Body");
    EXPECT_EQ(reach(0.0f, 1.6f), "-");
}

// A layer is read when the collider starts taking part and at every step, not at every cast.
TEST_F(Physics2DTest, ALayerChangeIsSeenOnceTheColliderJoinsOrTheNextStep) {
    Node& body = Body("Body", 2.0f, "ENEMY");
    const int enemies = PhysicsLayers::Instance().GetMask({"ENEMY"});
    const int allies = PhysicsLayers::Instance().GetMask({"ALLIANCE"});
    // No step has run yet, so this layer was read when the collider joined.
    EXPECT_EQ(HitName(Physics2D::LineCast({0.0f, 1.0f}, {3.0f, 1.0f}, enemies)), "Body");

    body.SetLayer(PhysicsLayers::Instance().NameToLayer("ALLIANCE"));
    Frame();
    EXPECT_EQ(HitName(Physics2D::LineCast({0.0f, 1.0f}, {3.0f, 1.0f}, enemies)), "-");
    EXPECT_EQ(HitName(Physics2D::LineCast({0.0f, 1.0f}, {3.0f, 1.0f}, allies)), "Body");

    BoxCollider2D& box = *body.GetComponent<BoxCollider2D>();
    // Leaving and joining again makes the collider read its node's layer anew, so the change shows
    // without a step in between.
    box.SetEnabled(false);
    body.SetLayer(PhysicsLayers::Instance().NameToLayer("ENEMY"));
    box.SetEnabled(true);
    EXPECT_EQ(HitName(Physics2D::LineCast({0.0f, 1.0f}, {3.0f, 1.0f}, enemies)), "Body");
    EXPECT_EQ(HitName(Physics2D::LineCast({0.0f, 1.0f}, {3.0f, 1.0f}, allies)), "-");
}

TEST_F(Physics2DTest, EqualHitsGoToTheOlderCollider) {
    // Both boxes cover 2.5 to 3.5, so the distances are equal and only the tie rule can decide.
    Node& older = Body("Older", 3.0f);
    Body("Younger", 3.0f);
    // Re-enabling the older one reorders the internal list; the answer must not change.
    older.GetComponent<BoxCollider2D>()->SetEnabled(false);
    older.GetComponent<BoxCollider2D>()->SetEnabled(true);
    EXPECT_EQ(HitName(Physics2D::LineCast({0.0f, 1.0f}, {10.0f, 1.0f})), "Older");
}

TEST_F(Physics2DTest, DisabledInactiveAndDestroyedBodiesAreNeverHit) {
    Node& disabled = Body("Disabled", 1.0f);
    disabled.GetComponent<BoxCollider2D>()->SetEnabled(false);
    Node& holder = SceneManager::Instance().Current().CreateNode("Holder");
    Node& inactive = Body("Inactive", 2.0f);
    inactive.SetParent(&holder);
    // The child's own active flag stays set; it drops out because its parent is inactive.
    holder.SetActive(false);
    Node& dying = Body("Dying", 3.0f);
    // The step is run by hand so that the cast falls between Destroy and EndStep, while the dying
    // node still exists.
    SceneManager::Instance().BeginStep();
    dying.Destroy();  // still in the tree until the step ends
    Body("Alive", 4.0f);

    EXPECT_EQ(HitName(Physics2D::LineCast({0.0f, 1.0f}, {10.0f, 1.0f})), "Alive");
    SceneManager::Instance().EndStep();

    holder.SetActive(true);
    disabled.GetComponent<BoxCollider2D>()->SetEnabled(true);
    EXPECT_EQ(HitName(Physics2D::LineCast({0.0f, 1.0f}, {10.0f, 1.0f})), "Disabled");
}

TEST_F(Physics2DTest, HitsKeptPastTheirBodysDeathReadAsNone) {
    Node& enemy = Body("Enemy", 2.0f);
    engine::RaycastHit2D hit = Physics2D::LineCast({0.0f, 1.0f}, {10.0f, 1.0f});
    ASSERT_TRUE(hit);
    enemy.Destroy();
    Frame();
    // Once the body is freed, the kept hit turns false and hands out null. Code that holds a hit
    // over several frames has to test it again before use.
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.Collider(), nullptr);
    EXPECT_EQ(hit.GetNode(), nullptr);
}

TEST_F(Physics2DTest, ContactsBeginOnceAndEndOnSeparation) {
    Node& arrow = Body("Arrow", 0.0f);
    // Arrow ends at 0.5 and Soldier starts at 0.3, so they overlap by 0.2. Three frames of that
    // must still give one enter per side.
    Body("Soldier", 0.8f);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(journal, (Journal{"Arrow enter Soldier", "Soldier enter Arrow"}));

    journal.clear();
    arrow.SetPosition({5.0f, 0.0f, 0.0f});
    Frame();
    Frame();
    EXPECT_EQ(journal, (Journal{"Arrow exit Soldier", "Soldier exit Arrow"}));

    journal.clear();
    // Arrow now covers 0.7 to 1.7 and meets Soldier from the other side. The old contact has
    // ended, so this counts as a new one.
    arrow.SetPosition({1.2f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(journal, (Journal{"Arrow enter Soldier", "Soldier enter Arrow"}));
}

TEST_F(Physics2DTest, ContactsNeedATriggerAndTwoNodes) {
    // Wall and Crate overlap from 0 to 0.5 and both listen, but neither is a trigger, so they make
    // no contact.
    Body("Wall", 0.0f, "Default", false);
    Body("Crate", 0.5f, "Default", false);
    Node& both = Body("Both", 5.0f);
    // Two overlapping colliders on one node, one of them a trigger, do not report each other.
    both.AddComponent<BoxCollider2D>(Vec2{3.0f, 3.0f}, Vec2{}, true);
    // Edges that only touch are apart.
    Body("Touching", 0.0f);
    // Touched starts at 0.5, exactly where Touching ends. It does overlap Crate, but neither of
    // those two is a trigger.
    Body("Touched", 1.0f, "ENEMY", false);
    Frame();
    EXPECT_EQ(journal, (Journal{"Wall enter Touching", "Touching enter Wall", "Crate enter Touching",
                                "Touching enter Crate"}));
    // A pair counts once, although it produced two reports.
    EXPECT_EQ(Physics2D::Instance().ContactCount(), 2u);
}

// Whether each side has a listener and is a trigger, and whether the overlapping pair should be
// kept as a contact.
struct TrackCase {
    bool listenA, triggerA, listenB, triggerB;
    bool tracked;
};

class Physics2DTrackTest : public Physics2DTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(Physics2DTrackTest, OnlyPairsWithAListenerAndATriggerAreContacts) {
    const TrackCase& c = GetParam();
    Body("A", 0.0f, "ENEMY", c.triggerA, c.listenA);
    Body("B", 0.5f, "ALLIANCE", c.triggerB, c.listenB);
    Frame();
    EXPECT_EQ(Physics2D::Instance().ContactCount(), c.tracked ? 1u : 0u);
    Journal expected;
    // A side hears if it listens, whether or not it is the trigger. With {true, false, false,
    // true}, A is solid and still hears about the trigger B.
    if (c.tracked && c.listenA) expected.push_back("A enter B");
    if (c.tracked && c.listenB) expected.push_back("B enter A");
    EXPECT_EQ(journal, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Physics2DTrackTest,
    ::testing::Values(TrackCase{false, true, false, true, false}, TrackCase{true, true, false, true, true},
                      TrackCase{false, true, true, true, true}, TrackCase{false, false, true, true, true},
                      TrackCase{true, false, false, true, true}, TrackCase{true, false, true, false, false},
                      TrackCase{false, true, false, false, false}));

// A listener that writes which of several on one node heard.
class Tagged : public engine::Component, public engine::TriggerListener {
  public:
    // The tag goes into the journal instead of the node's name, which would be the same for all
    // listeners on the node.
    Tagged(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void OnTriggerEnter2D(BoxCollider2D&) override { journal_.push_back(tag_ + " enter"); }
    void OnTriggerExit2D(BoxCollider2D*) override { journal_.push_back(tag_ + " exit"); }

  private:
    Journal& journal_;
    std::string tag_;
};

// Few listeners on a node are kept by its collider, many are searched for: both hear in component
// order, disabled ones not, and the other components in between are passed over.
TEST_F(Physics2DTest, EveryListenerOfANodeHearsInComponentOrder) {
    for (int listeners : {2, 6}) {
        SCOPED_TRACE(listeners);
        // Each round needs an empty world: the bodies of the first round would overlap those of
        // the second and add reports.
        SetUp();
        journal.clear();
        Node& node = Body("A", 0.0f, "ENEMY", true, false);
        Journal expected;
        for (int k = 0; k < listeners; ++k) {
            const std::string tag = "L" + std::to_string(k);
            Tagged& listener = node.AddComponent<Tagged>(journal, tag);
            node.AddComponent<engine::Component>();
            // L1 is the one that stays silent, so six listeners should give L0, L2, L3, L4 and L5.
            if (k == 1)
                listener.SetEnabled(false);
            else
                expected.push_back(tag + " enter");
        }
        Body("B", 0.5f, "ALLIANCE", true, false);
        Frame();
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(Physics2DTest, AListenerAddedDuringAnOverlapHearsItFromTheNextStep) {
    Node& a = Body("A", 0.0f, "ENEMY", true, false);
    Node& b = Body("B", 0.5f, "ALLIANCE", true, false);
    Frame();
    // The boxes overlap, but a pair without a listener is not kept at all.
    EXPECT_EQ(Physics2D::Instance().ContactCount(), 0u);

    a.AddComponent<Recorder>(journal);
    EXPECT_TRUE(journal.empty());
    Frame();
    EXPECT_EQ(journal, (Journal{"A enter B"}));
    EXPECT_EQ(Physics2D::Instance().ContactCount(), 1u);

    // The contact goes on: B's new listener hears only its end.
    journal.clear();
    b.AddComponent<Recorder>(journal);
    Frame();
    EXPECT_TRUE(journal.empty());
    // B hears an end whose beginning it never heard. A listener has to cope with an exit that had
    // no enter before it.
    a.SetPosition({5.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(journal, (Journal{"A exit B", "B exit A"}));
}

// A crowd of bodies, a few listening, walking through each other over many frames while some
// colliders go off and on: the reports must be exactly those of checking every pair each frame,
// ends before beginnings, in pair order.
TEST_F(Physics2DTest, CrowdReportsMatchCheckingEveryPair) {
    constexpr int kBodies = 48;
    // What the check below needs to know of a body to work out the expected reports without asking
    // Physics2D.
    struct Walker {
        Node* node;
        BoxCollider2D* collider;
        bool listens;
        bool trigger;
        float speed;
    };
    std::vector<Walker> bodies;
    for (int i = 0; i < kBodies; ++i) {
        // Every fifth body listens and one in four is solid, so the crowd holds pairs of both
        // kinds: tracked and ignored.
        const bool listens = i % 5 == 0;
        const bool trigger = i % 4 != 1;
        Node& node = Body("U" + std::to_string(i), std::fmod(0.7f * static_cast<float>(i), 12.0f),
                          i % 2 ? "ENEMY" : "ALLIANCE", trigger, listens);
        // Three heights, 0, 0.9 and 1.8. The boxes are 2 high, so even the lowest and the highest
        // still overlap by 0.2 and can meet.
        node.SetPosition({node.Position().x, 0.9f * static_cast<float>(i % 3), 0.0f});
        bodies.push_back({&node, node.GetComponent<BoxCollider2D>(), listens, trigger,
                          (i % 2 ? -0.13f : 0.11f) * static_cast<float>(1 + i % 3)});
    }
    using Pair = std::pair<int, int>;
    std::vector<Pair> previous;
    for (int frame = 0; frame < 80; ++frame) {
        for (int i = 0; i < kBodies; ++i) {
            Walker& body = bodies[static_cast<std::size_t>(i)];
            Vec3 p = body.node->Position();
            p.x += body.speed;
            // Walkers turn round just outside -2 and 14, so the crowd keeps mixing for all 80
            // frames.
            if (p.x < -2.0f || p.x > 14.0f) body.speed = -body.speed;
            body.node->SetPosition(p);
            // Now and then off for a few frames (it leaves the list of colliders, which reorders it).
            if ((frame + 3 * i) % 17 == 0) body.collider->SetEnabled(!body.collider->Enabled());
        }
        // The expected contacts, worked out from the boxes as they stand just before the step. The
        // bodies were made in index order, so going through i < j gives the pairs in the order of
        // the collider ids.
        std::vector<Pair> now;
        for (int i = 0; i < kBodies; ++i) {
            for (int j = i + 1; j < kBodies; ++j) {
                const Walker& a = bodies[static_cast<std::size_t>(i)];
                const Walker& b = bodies[static_cast<std::size_t>(j)];
                // A pair with a disabled collider drops out of the list, which makes it an exit
                // below. Its listener still hears that, as its node stays active. A body flips at
                // most once a frame; off and on within one frame would give an exit and an enter
                // that comparing two lists cannot show.
                if (!a.collider->Enabled() || !b.collider->Enabled()) continue;
                if (!(a.listens || b.listens) || !(a.trigger || b.trigger)) continue;
                if (a.collider->WorldBounds().Overlaps(b.collider->WorldBounds())) now.emplace_back(i, j);
            }
        }
        Journal expected;
        auto report = [&](const Pair& pair, const char* what) {
            const std::string a = "U" + std::to_string(pair.first);
            const std::string b = "U" + std::to_string(pair.second);
            if (bodies[static_cast<std::size_t>(pair.first)].listens) expected.push_back(a + what + b);
            if (bodies[static_cast<std::size_t>(pair.second)].listens) expected.push_back(b + what + a);
        };
        // Ends go into the journal before beginnings, so the two loops must keep this order.
        for (const Pair& pair : previous)
            if (std::find(now.begin(), now.end(), pair) == now.end()) report(pair, " exit ");
        for (const Pair& pair : now)
            if (std::find(previous.begin(), previous.end(), pair) == previous.end()) report(pair, " enter ");

        journal.clear();
        Frame();
        // The test stops at the first wrong frame.
        ASSERT_EQ(journal, expected) << "frame " << frame;
        ASSERT_EQ(Physics2D::Instance().ContactCount(), now.size()) << "frame " << frame;
        previous = now;
    }
}

TEST_F(Physics2DTest, ReportsComeInColliderOrderOnEveryRun) {
    // Made in one order, placed in another: reports follow the colliders' ids, not positions or the
    // order of registration.
    auto run = [this] {
        // The whole scene is built anew on each call, so that two runs can be compared.
        SceneManager::ResetForTests();
        Physics2D::ResetForTests();
        journal.clear();
        Node& whirlwind = Body("Whirlwind", 5.0f);
        // At 8 wide, Whirlwind covers x 1 to 9 and overlaps all three others.
        whirlwind.GetComponent<BoxCollider2D>()->SetSize({8.0f, 2.0f});
        Body("E3", 8.0f);
        Body("E1", 2.0f);
        Node& e2 = Body("E2", 2.5f);
        // Going off and on changes E2's place in the list of colliders but not its id, so its
        // reports must still come last.
        e2.GetComponent<BoxCollider2D>()->SetEnabled(false);
        e2.GetComponent<BoxCollider2D>()->SetEnabled(true);
        Frame();
        whirlwind.SetPosition({40.0f, 0.0f, 0.0f});
        Frame();
        return journal;
    };
    const Journal first = run();
    // Pairs are sorted by the older collider, then by the younger. E1 and E2 overlap from 2 to 2.5
    // and stay together when Whirlwind leaves, so they have no exit.
    EXPECT_EQ(first, (Journal{"Whirlwind enter E3", "E3 enter Whirlwind", "Whirlwind enter E1",
                              "E1 enter Whirlwind", "Whirlwind enter E2", "E2 enter Whirlwind", "E1 enter E2",
                              "E2 enter E1", "Whirlwind exit E3", "E3 exit Whirlwind", "Whirlwind exit E1",
                              "E1 exit Whirlwind", "Whirlwind exit E2", "E2 exit Whirlwind"}));
    EXPECT_EQ(run(), first);
}

TEST_F(Physics2DTest, ColliderEnabledInsideAnotherBeginsAtTheNextStep) {
    Node& frost = Body("Frost", 0.0f);
    BoxCollider2D& collider = *frost.GetComponent<BoxCollider2D>();
    collider.SetEnabled(false);
    Body("Ally", 0.5f, "ALLIANCE");
    Frame();
    EXPECT_TRUE(journal.empty());
    // Enabling reports nothing by itself, even inside another box; the next step finds the
    // overlap.
    collider.SetEnabled(true);
    EXPECT_TRUE(journal.empty());
    Frame();
    EXPECT_EQ(journal, (Journal{"Frost enter Ally", "Ally enter Frost"}));

    // Off and on again between two steps: a new contact.
    journal.clear();
    // The boxes overlap at both steps, yet leaving in between ends the old contact. The exit is
    // reported before the new enter.
    collider.SetEnabled(false);
    collider.SetEnabled(true);
    Frame();
    EXPECT_EQ(journal,
              (Journal{"Frost exit Ally", "Ally exit Frost", "Frost enter Ally", "Ally enter Frost"}));

    // Deactivated: only the side still active hears the end.
    journal.clear();
    frost.SetActive(false);
    Frame();
    EXPECT_EQ(journal, (Journal{"Ally exit Frost"}));
}

TEST_F(Physics2DTest, DestroyedBodiesEndTheirContacts) {
    Node& a = Body("A", 0.0f);
    Node& b = Body("B", 0.5f);
    // C ends at 0, where B starts, so those two only touch. The contacts are A with B and A with
    // C.
    Body("C", -0.5f);
    Frame();
    journal.clear();

    auto& sm = SceneManager::Instance();
    // Destroyed during the frame, before its step: the survivor hears the end with the dying collider.
    engine::FrameClock::Instance().BeginStep(1.0f / 30.0f);
    sm.BeginStep();
    sm.RunUpdates();
    b.Destroy();
    // The step runs while B is destroyed but not yet freed, so A can still read its name. B itself
    // hears nothing.
    Physics2D::Instance().Step();
    sm.RunLateUpdates();
    sm.EndStep();
    EXPECT_EQ(journal, (Journal{"A exit B"}));

    // Destroyed after the step (freed before the next one): the end comes without the collider.
    journal.clear();
    sm.BeginStep();
    sm.RunUpdates();
    Physics2D::Instance().Step();
    a.Destroy();
    sm.RunLateUpdates();
    sm.EndStep();
    EXPECT_TRUE(journal.empty());
    Frame();
    EXPECT_EQ(journal, (Journal{"C exit (gone)"}));
    EXPECT_EQ(Physics2D::Instance().ContactCount(), 0u);

    // A scene torn down with contacts in place leaves nothing behind.
    Body("D", 0.0f);
    Body("E", 0.0f);
    Frame();
    // The scene goes without a step, so the contacts are still on the books when the next Frame
    // runs; that step has to drop them.
    SceneManager::ResetForTests();
    Frame();
    EXPECT_EQ(Physics2D::Instance().ColliderCount(), 0u);
    EXPECT_EQ(Physics2D::Instance().ContactCount(), 0u);
}

TEST_F(Physics2DTest, BeginningsStopOnceAColliderLeavesDuringTheReports) {
    // An arrow touching two soldiers in one frame: it takes the first report and goes back to its pool.
    Node& arrow = Body("Arrow", 0.0f);
    Body("S1", 0.6f);
    Body("S2", -0.6f);
    int hits = 0;
    // This switches the arrow off from inside a report, while the step still has others to
    // deliver: S1's side of the same contact and the whole contact with S2. None of them may
    // follow.
    arrow.GetComponent<Recorder>()->onEnter = [&](BoxCollider2D&) {
        ++hits;
        arrow.SetActive(false);
    };
    Frame();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(journal, (Journal{"Arrow enter S1"}));

    // Back in flight at once: a fresh contact, reported again.
    arrow.SetActive(true);
    Frame();
    // The hook switches the arrow off again after its first report, so the count rises by one and
    // not by two.
    EXPECT_EQ(hits, 2);
}

TEST_F(Physics2DTest, SteadyFramesAllocateNothing) {
    // Counts in an int, because writing journal strings would itself allocate and spoil the
    // measurement.
    struct Counter : engine::Component, engine::TriggerListener {
        int* enters = nullptr;
        void OnTriggerEnter2D(BoxCollider2D&) override { ++*enters; }
    };
    int enters = 0;
    // Room is set aside before the units are made, so that growing lists do not show up as
    // allocations later.
    Physics2D::Instance().Reserve(256, 1024);
    std::vector<Node*> units;
    for (int i = 0; i < 60; ++i) {
        Node& unit = Body("U" + std::to_string(i), 0.5f * static_cast<float>(i), i % 2 ? "ENEMY" : "ALLIANCE",
                          true, false);
        unit.AddComponent<Counter>().enters = &enters;
        units.push_back(&unit);
    }
    const int enemies = PhysicsLayers::Instance().GetMask({"ENEMY", "BASEENEMY"});
    int found = 0;
    auto frame = [&](int n) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            // The units start 0.5 apart and drift right, wrapping round at 30. Boxes 1 wide at
            // that spacing overlap their neighbours.
            const float x = std::fmod(0.5f * static_cast<float>(i) + 0.05f * static_cast<float>(n), 30.0f);
            units[i]->SetPosition({x, 0.0f, 0.0f});
            // Each unit is off for one frame in 50, so colliders keep leaving and joining while
            // allocations are counted.
            units[i]->SetActive((n + static_cast<int>(i)) % 50 != 0);
            if (Physics2D::LineCast({x + 0.5f, 1.0f}, {x + 2.0f, 1.0f}, enemies)) ++found;
        }
        Frame();
    };
    // The warm-up is longer than the cycle of 50 frames, so each unit has been switched off at
    // least once before counting starts.
    for (int n = 0; n < 60; ++n) frame(n);
    lhtest::AllocScope scope;
    for (int n = 60; n < 300; ++n) frame(n);
    EXPECT_EQ(scope.Count(), 0u);
    // A count of zero would mean little if nothing had happened, so contacts and hits must have
    // occurred.
    EXPECT_GT(enters, 0);
    EXPECT_GT(found, 0);
}

}  // namespace
