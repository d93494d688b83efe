#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::Component;
using engine::Node;
using engine::Quat;
using engine::Scene;
using engine::SceneManager;
using engine::Vec3;

constexpr float kTol = 1e-4f;

void ExpectVec(Vec3 actual, Vec3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Writes every lifecycle call it receives to a shared journal.
class Journal : public Component {
  public:
    Journal(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

  protected:
    void Awake() override { log_.push_back(tag_ + ".Awake"); }
    void OnEnable() override { log_.push_back(tag_ + ".OnEnable"); }
    void Start() override { log_.push_back(tag_ + ".Start"); }
    void Update() override { log_.push_back(tag_ + ".Update"); }
    void OnDisable() override { log_.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { log_.push_back(tag_ + ".OnDestroy"); }

  private:
    std::vector<std::string>& log_;
    std::string tag_;
};

class Marker : public Component {};

class NodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::ResetForTests();
        engine::Scheduler::ResetForTests();
    }
    void TearDown() override {
        SceneManager::ResetForTests();
        engine::Log::ResetForTests();
    }

    Scene& scene() { return SceneManager::Instance().Current(); }

    // Outlives the nodes, which TearDown removes.
    std::vector<std::string> log;
};

TEST_F(NodeTest, ChildWorldTransformFollowsRotatedScaledParent) {
    Node& parent = scene().CreateNode("Parent");
    parent.SetLocalPosition({1.0f, 0.0f, 0.0f});
    parent.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    parent.SetLocalScale({2.0f, 3.0f, 1.0f});
    Node& child = parent.CreateChild("Child");
    child.SetLocalPosition({1.0f, 1.0f, 0.0f});

    // Scaled to (2, 3), turned a quarter to (-3, 2), then moved by the parent's position.
    ExpectVec(child.Position(), {-2.0f, 2.0f, 0.0f});
    ExpectVec(child.EulerAngles(), {0.0f, 0.0f, 90.0f});
    ExpectVec(child.LossyScale(), {2.0f, 3.0f, 1.0f});
    ExpectVec(child.Right(), {0.0f, 1.0f, 0.0f});
    ExpectVec(child.Up(), {-1.0f, 0.0f, 0.0f});

    // Moving the parent afterwards moves the child with it (no stale cached world matrix).
    parent.SetLocalPosition({0.0f, 5.0f, 0.0f});
    ExpectVec(child.Position(), {-3.0f, 7.0f, 0.0f});
    ExpectVec(child.InverseTransformPoint(child.Position()), Vec3::Zero());
    ExpectVec(parent.TransformPoint({1.0f, 1.0f, 0.0f}), child.Position());
}

TEST_F(NodeTest, MirroredParentFlipsChildSideAndFacing) {
    Node& parent = scene().CreateNode("Enemy");
    parent.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    Node& weapon = parent.CreateChild("Weapon");
    weapon.SetLocalPosition({1.0f, 0.5f, 0.0f});
    weapon.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});

    ExpectVec(weapon.Position(), {-1.0f, 0.5f, 0.0f});
    ExpectVec(weapon.Forward(), {0.0f, 0.0f, -1.0f});
    // Turning z by 30 under a y = 180 mirror points the weapon's x axis up and to the left.
    ExpectVec(weapon.Right(), {-0.8660254f, 0.5f, 0.0f});
    ExpectVec(weapon.EulerAngles(), {0.0f, 180.0f, 30.0f});
}

TEST_F(NodeTest, LocalEulerAnglesReadBackAsSet) {
    Node& node = scene().CreateNode("Star");
    node.SetLocalEulerAngles({0.0f, 0.0f, -30.0f});
    ExpectVec(node.LocalEulerAngles(), {0.0f, 0.0f, -30.0f});
    ExpectVec(node.EulerAngles(), {0.0f, 0.0f, -30.0f});
    node.Rotate({0.0f, 0.0f, 10.0f});
    ExpectVec(node.LocalEulerAngles(), {0.0f, 0.0f, 340.0f});
}

// Angles are turned into the quaternion only when it is needed: every way of reading the rotation, and
// every way of changing it after an angle was set, must see the angle last set.
TEST_F(NodeTest, SetAnglesReachEveryReaderOfTheRotation) {
    Node& arm = scene().CreateNode("Arm");
    Node& hand = arm.CreateChild("Hand");
    hand.SetLocalPosition({1.0f, 0.0f, 0.0f});
    ExpectVec(hand.Position(), {1.0f, 0.0f, 0.0f});

    arm.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    ExpectVec(hand.Position(), {0.0f, 1.0f, 0.0f});
    arm.SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    arm.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    const Quat turned = Quat::FromEuler({0.0f, 0.0f, 30.0f});
    const Quat local = arm.LocalRotation();
    EXPECT_EQ(local.x, turned.x);
    EXPECT_EQ(local.y, turned.y);
    EXPECT_EQ(local.z, turned.z);
    EXPECT_EQ(local.w, turned.w);
    EXPECT_TRUE(Quat::SameRotation(hand.Rotation(), turned));

    // A rotation set as a quaternion replaces the angle; a turn after an angle starts from that angle.
    arm.SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    const Quat raw(0.1f, 0.2f, 0.3f, 0.9f);
    arm.SetLocalRotation(raw);
    const Quat set = raw.Normalized();
    const Quat kept = arm.LocalRotation();
    EXPECT_TRUE(kept.x == set.x && kept.y == set.y && kept.z == set.z && kept.w == set.w);
    arm.SetLocalRotation(Quat::FromEuler({0.0f, 0.0f, 60.0f}));
    ExpectVec(hand.Position(), {0.5f, 0.8660254f, 0.0f});
    arm.SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
    arm.Rotate({0.0f, 0.0f, 80.0f});
    ExpectVec(arm.LocalEulerAngles(), {0.0f, 0.0f, 90.0f});
    ExpectVec(hand.Position(), {0.0f, 1.0f, 0.0f});

    // The lossy scale divides by the parent chain's turn, which must be the current one.
    arm.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    arm.SetLocalScale({2.0f, 1.0f, 1.0f});
    hand.SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    hand.SetLossyScale({1.0f, 1.0f, 1.0f});
    ExpectVec(hand.LossyScale(), {1.0f, 1.0f, 1.0f});
}

TEST_F(NodeTest, EulerQuaternionRoundTrip) {
    const Vec3 cases[] = {
        {10.0f, 20.0f, 30.0f}, {0.0f, 180.0f, 45.0f}, {350.0f, 90.0f, 5.0f}, {60.0f, 0.0f, 270.0f}};
    for (Vec3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Quat q = Quat::FromEuler(e);
        EXPECT_TRUE(Quat::SameRotation(Quat::FromEuler(q.ToEuler()), q));
    }
    // The pole: x = 90 folds z into y.
    Quat pole = Quat::FromEuler({90.0f, 10.0f, 20.0f});
    EXPECT_TRUE(Quat::SameRotation(Quat::FromEuler(pole.ToEuler()), pole, 1e-3f));
}

TEST_F(NodeTest, SetParentKeepsWorldTransformWhenAsked) {
    Node& holder = scene().CreateNode("Holder");
    holder.SetLocalPosition({1.0f, 0.0f, 0.0f});
    holder.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    holder.SetLocalScale({2.0f, 2.0f, 2.0f});
    Node& unit = scene().CreateNode("Unit");
    unit.SetLocalPosition({5.0f, 5.0f, 0.0f});
    unit.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});

    unit.SetParent(&holder, true);
    EXPECT_EQ(unit.Parent(), &holder);
    EXPECT_EQ(scene().RootCount(), 1u);
    ExpectVec(unit.LocalPosition(), {2.5f, -2.0f, 0.0f});
    ExpectVec(unit.LocalEulerAngles(), {0.0f, 0.0f, 300.0f});
    ExpectVec(unit.LocalScale(), {0.5f, 0.5f, 0.5f});
    ExpectVec(unit.Position(), {5.0f, 5.0f, 0.0f});
    ExpectVec(unit.LossyScale(), Vec3::One());

    // Back to the root, and once more without keeping: the local values stay.
    unit.SetParent(nullptr, true);
    ExpectVec(unit.Position(), {5.0f, 5.0f, 0.0f});
    ExpectVec(unit.LocalScale(), Vec3::One());
    unit.SetParent(&holder, false);
    ExpectVec(unit.LocalPosition(), {5.0f, 5.0f, 0.0f});
    ExpectVec(unit.Position(), {-9.0f, 10.0f, 0.0f});
}

TEST_F(NodeTest, SetParentKeepsScaleUnderQuarterTurnedNonUniformParent) {
    Node& parent = scene().CreateNode("Parent");
    parent.SetLocalScale({2.0f, 4.0f, 1.0f});
    Node& child = scene().CreateNode("Child");
    child.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    child.SetLossyScale({1.0f, 1.0f, 1.0f});
    child.SetParent(&parent, true);
    // The child's x axis lies along the parent's y axis, so its x is divided by 4.
    ExpectVec(child.LocalScale(), {0.25f, 0.5f, 1.0f});
    ExpectVec(child.LossyScale(), Vec3::One());
}

TEST_F(NodeTest, PositionUnderZeroScaledParentStaysFinite) {
    Node& line = scene().CreateNode("Line");
    line.SetLocalScale({0.0f, 1.0f, 1.0f});
    Node& label = line.CreateChild("Label");
    label.SetLocalPosition({3.0f, 0.0f, 0.0f});
    label.SetPosition({7.0f, 2.0f, 0.0f});
    // x cannot be reached through a zero scale and keeps its value; y is placed.
    ExpectVec(label.LocalPosition(), {3.0f, 2.0f, 0.0f});
    label.SetParent(nullptr, true);
    EXPECT_TRUE(std::isfinite(label.LocalScale().x));
}

// Placing a node in world space works out the inverse of its parent's world transform; objects that do it
// every frame share a few parents, so those inverses are kept while the parents stay put. Every kind of
// change above must still reach the placement: the parent moving, an ancestor moving, a parent losing and
// regaining its scale, and many parents placed in turn (more than the inverses kept at once).
TEST_F(NodeTest, PlacingInWorldSpaceFollowsEveryChangeAbove) {
    Node& world = scene().CreateNode("World");
    std::vector<Node*> children;
    for (int i = 0; i < 20; ++i) {
        Node& parent = world.CreateChild("Parent" + std::to_string(i));
        parent.SetLocalPosition({static_cast<float>(i), 1.0f, 0.0f});
        parent.SetLocalEulerAngles({0.0f, 0.0f, 15.0f * static_cast<float>(i)});
        parent.SetLocalScale({1.0f + 0.1f * static_cast<float>(i), 2.0f, 1.0f});
        children.push_back(&parent.CreateChild("Child"));
    }
    auto placeAll = [&](float round) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Vec3 target{round + static_cast<float>(i) * 0.5f, -round, 0.0f};
            children[i]->SetPosition(target);
            ExpectVec(children[i]->Position(), target);
        }
    };
    placeAll(0.0f);
    placeAll(1.0f);
    // Each parent moved by itself.
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->Parent()->SetLocalPosition({-static_cast<float>(i), 3.0f, 0.0f});
    placeAll(2.0f);
    // Every parent moved through their common ancestor.
    world.SetLocalPosition({5.0f, -4.0f, 0.0f});
    world.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    placeAll(3.0f);

    Node& flat = *children[3]->Parent();
    flat.SetLocalScale({0.0f, 2.0f, 1.0f});
    children[3]->SetLocalPosition({1.0f, 0.0f, 0.0f});
    children[3]->SetPosition(flat.TransformPoint({1.0f, 0.25f, 0.0f}));
    ExpectVec(children[3]->LocalPosition(), {1.0f, 0.25f, 0.0f});
    flat.SetLocalScale({0.5f, 2.0f, 1.0f});
    placeAll(4.0f);
}

TEST_F(NodeTest, SetParentRefusesCycles) {
    Node& a = scene().CreateNode("A");
    Node& b = a.CreateChild("B");
    Node& c = b.CreateChild("C");
    a.SetParent(&c);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(c.Parent(), &b);
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_FALSE(a.IsChildOf(a));
}

TEST_F(NodeTest, FindByPath) {
    Node& panel = scene().CreateNode("Panel");
    Node& ok = panel.CreateChild("BtnOk");
    Node& label = ok.CreateChild("Label");
    Node& cancel = panel.CreateChild("BtnCancel");
    cancel.SetActive(false);
    Node& cancelLabel = cancel.CreateChild("Label");

    EXPECT_EQ(panel.Find("BtnOk/Label"), &label);
    EXPECT_EQ(panel.Find("BtnCancel/Label"), &cancelLabel);  // inactive nodes are found too
    EXPECT_EQ(scene().Find("Panel/BtnOk/Label"), &label);
    EXPECT_EQ(scene().Find("Panel"), &panel);
    EXPECT_EQ(label.Path(), "Panel/BtnOk/Label");
    EXPECT_EQ(panel.FindDeep("Label"), &label);
    for (const char* missing : {"BtnOk/Nothing", "Label", "BtnOk/", "", "/BtnOk", "BtnOk//Label"}) {
        EXPECT_EQ(panel.Find(missing), nullptr) << missing;
    }
    EXPECT_EQ(scene().Find("Nothing/BtnOk"), nullptr);
}

TEST_F(NodeTest, ActiveInHierarchyAndEnableCallbacks) {
    Node& root = scene().CreateNode("Root");
    Node& child = root.CreateChild("Child");
    child.AddComponent<Journal>(log, "c");
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));

    log.clear();
    root.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.SetActive(false);
    root.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));

    // A node made under an inactive parent starts inactive; moving it out activates it.
    log.clear();
    root.SetActive(false);
    Node& late = root.CreateChild("Late");
    late.AddComponent<Journal>(log, "late");
    EXPECT_FALSE(late.ActiveInHierarchy());
    late.SetParent(nullptr);
    EXPECT_TRUE(late.ActiveInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "late.Awake", "late.OnEnable"}));

    // A disabled component gets no OnEnable when its node comes back.
    log.clear();
    Journal* journal = child.GetComponent<Journal>();
    journal->SetEnabled(false);
    root.SetActive(true);
    EXPECT_FALSE(journal->IsActiveAndEnabled());
    EXPECT_TRUE(log.empty());
}

TEST_F(NodeTest, ComponentLookup) {
    Node& root = scene().CreateNode("Root");
    Node& a = root.CreateChild("A");
    Node& b = root.CreateChild("B");
    Marker& onB = b.AddComponent<Marker>();
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onB);
    EXPECT_EQ(&onB.Owner(), &b);

    Marker& onA = a.CreateChild("Deep").AddComponent<Marker>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onA);  // depth first, in sibling order
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onB);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &onA);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{&onA, &onB}));
    EXPECT_EQ(onA.Owner().GetComponentInParent<Marker>(), &onA);
    EXPECT_EQ(b.CreateChild("Leaf").GetComponentInParent<Marker>(), &onB);
}

// A component is deleted through its base: its arena block must go back under the size of the whole
// object, or the next object of that size would get a block of another size class.
TEST_F(NodeTest, NodesAndComponentsGoBackToTheirArenaUnderTheirOwnSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds take these objects from the heap";
#endif
    struct Big : Component {
        char payload[1000] = {};
    };
    Node& node = scene().CreateNode("Holder");
    const void* nodeBlock = &node;
    const void* bigBlock = &node.AddComponent<Big>();
    node.Destroy();
    SceneManager::Instance().EndStep();
    EXPECT_EQ(engine::ObjectArena::Components().Take(sizeof(Big)), bigBlock);
    engine::ObjectArena::Components().Give(const_cast<void*>(bigBlock), sizeof(Big));
    EXPECT_EQ(&scene().CreateNode("Next"), nodeBlock);
}

TEST_F(NodeTest, SiblingOrder) {
    Node& root = scene().CreateNode("Root");
    Node& a = root.CreateChild("A");
    Node& b = root.CreateChild("B");
    Node& c = root.CreateChild("C");
    a.SetAsLastSibling();
    EXPECT_EQ(root.Child(0), &b);
    EXPECT_EQ(root.Child(2), &a);
    c.SetAsFirstSibling();
    EXPECT_EQ(c.SiblingIndex(), 0u);
    EXPECT_EQ(root.Child(3), nullptr);
}

TEST_F(NodeTest, IdsAreNeverReused) {
    Node& first = scene().CreateNode("First");
    engine::OwnerId firstId = first.Id();
    first.Destroy();
    SceneManager::Instance().EndStep();
    Node& second = scene().CreateNode("Second");
    EXPECT_GT(second.Id(), firstId);
    EXPECT_NE(firstId, 0u);
}

TEST_F(NodeTest, SetParentOfDestroyedNodeIsRefused) {
    std::vector<std::string> lines;
    engine::Log::SetEnabled(true);
    engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    Node& a = scene().CreateNode("A");
    Node& b = scene().CreateNode("B");
    a.Destroy();
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'A' is destroyed"), std::string::npos);
}

}  // namespace
