/*
 * Checks handles that refer to scene nodes and components by id and answer null once the target is
 * destroyed. A handle is made from a live node, Destroy makes it go dead at once, and
 * SceneManager::EndStep then completes the removal, after which the node registry's count drops.
 * Scenes are shared through the SceneManager singleton, so the fixture resets it both before and
 * after each test.
 */
#include "engine/scene/NodeHandle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::ComponentRef;
using engine::Node;
using engine::NodeHandle;
using engine::SceneManager;

// Has no behaviour; it merely gives ComponentRef a component type to refer to.
class Marker : public engine::Component {};

class NodeHandleTest : public ::testing::Test {
  protected:
    void SetUp() override { SceneManager::ResetForTests(); }
    void TearDown() override { SceneManager::ResetForTests(); }
};

TEST_F(NodeHandleTest, GoesDeadOnDestroyAndStaysDead) {
    Node& parent = SceneManager::Instance().Current().CreateNode("Parent");
    Node& child = parent.CreateChild("Child");
    Marker& marker = child.AddComponent<Marker>();
    NodeHandle parentHandle(parent);
    NodeHandle childHandle(&child);
    ComponentRef<Marker> markerRef(&marker);
    EXPECT_EQ(parentHandle.Get(), &parent);
    EXPECT_EQ(markerRef.Get(), &marker);

    // Destroying the parent takes the child and its component along, and their handles must go
    // dead now, before EndStep runs.
    parent.Destroy();
    EXPECT_EQ(parentHandle.Get(), nullptr);
    EXPECT_EQ(childHandle.Get(), nullptr);
    EXPECT_EQ(markerRef.Get(), nullptr);
    SceneManager::Instance().EndStep();
    EXPECT_FALSE(parentHandle);
    // A node made afterwards never answers an old handle.
    Node& next = SceneManager::Instance().Current().CreateNode("Next");
    // Ids are not handed out again, so an old handle stays dead even if the new node happens to
    // occupy the same memory.
    EXPECT_NE(next.Id(), parentHandle.Id());
    EXPECT_EQ(childHandle.Get(), nullptr);
}

TEST_F(NodeHandleTest, EmptyHandlesNameNoNode) {
    NodeHandle empty;
    EXPECT_EQ(empty.Id(), 0u);
    EXPECT_EQ(empty.Get(), nullptr);
    // The cast gives the null its pointer type. A handle made from it behaves like a default one.
    EXPECT_EQ(NodeHandle(static_cast<const Node*>(nullptr)).Get(), nullptr);
    ComponentRef<Marker> none;
    EXPECT_FALSE(none);
}

// Thousands of nodes made and freed in turns, the way scene loads do: every handle keeps answering for
// exactly its own node, far-off and never-given ids name nothing, and the count follows.
TEST_F(NodeHandleTest, ManyNodesComeAndGo) {
    engine::Scene& scene = SceneManager::Instance().Current();
    // The scene may already hold nodes, so later counts are compared with this starting value and
    // not with zero.
    const std::size_t before = engine::NodeRegistry::Instance().Count();
    std::vector<NodeHandle> gone;
    for (int round = 0; round < 4; ++round) {
        std::vector<std::pair<NodeHandle, Node*>> alive;
        for (int i = 0; i < 1500; ++i) {
            Node& node = scene.CreateNode("N");
            alive.emplace_back(NodeHandle(node), &node);
        }
        // The raw pointers are kept beside the handles to prove that each handle finds its own
        // node and not merely some node.
        for (const auto& [handle, node] : alive) ASSERT_EQ(handle.Get(), node);
        for (const NodeHandle& handle : gone) ASSERT_EQ(handle.Get(), nullptr);
        EXPECT_EQ(engine::NodeRegistry::Instance().Count(), before + alive.size());
        // Every other node goes, so that partly used stretches of ids stay behind.
        for (std::size_t i = 0; i < alive.size(); i += 2) {
            alive[i].second->Destroy();
            gone.push_back(alive[i].first);
        }
        SceneManager::Instance().EndStep();
        // The 750 nodes at odd positions must still be found after their neighbours' ids have been
        // dropped.
        for (std::size_t i = 1; i < alive.size(); i += 2) ASSERT_EQ(alive[i].first.Get(), alive[i].second);
        for (std::size_t i = 1; i < alive.size(); i += 2) {
            alive[i].second->Destroy();
            gone.push_back(alive[i].first);
        }
        SceneManager::Instance().EndStep();
        // Both halves are gone, so a higher count here would mean that the registry kept entries
        // for removed nodes.
        EXPECT_EQ(engine::NodeRegistry::Instance().Count(), before);
    }
    // By now this holds 4 * 1500 = 6000 handles from all the rounds.
    for (const NodeHandle& handle : gone) ASSERT_EQ(handle.Get(), nullptr);
    const engine::OwnerId next = engine::NodeRegistry::Instance().NextId();
    // Looks up the id due next, one far beyond it and one with every bit set. Find must answer
    // null for ids outside the range it has stored.
    EXPECT_EQ(engine::NodeRegistry::Instance().Find(next), nullptr);
    EXPECT_EQ(engine::NodeRegistry::Instance().Find(next + 100000), nullptr);
    EXPECT_EQ(engine::NodeRegistry::Instance().Find(~engine::OwnerId{0}), nullptr);
}

}  // namespace
