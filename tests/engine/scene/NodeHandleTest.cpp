#include "engine/scene/NodeHandle.h"

#include <gtest/gtest.h>

#include "engine/core/Scheduler.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::ComponentRef;
using engine::Node;
using engine::NodeHandle;
using engine::SceneManager;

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

    parent.Destroy();
    EXPECT_EQ(parentHandle.Get(), nullptr);
    EXPECT_EQ(childHandle.Get(), nullptr);
    EXPECT_EQ(markerRef.Get(), nullptr);
    SceneManager::Instance().EndStep();
    EXPECT_FALSE(parentHandle);
    // A node made afterwards never answers an old handle.
    Node& next = SceneManager::Instance().Current().CreateNode("Next");
    EXPECT_NE(next.Id(), parentHandle.Id());
    EXPECT_EQ(childHandle.Get(), nullptr);
}

TEST_F(NodeHandleTest, EmptyHandlesNameNoNode) {
    NodeHandle empty;
    EXPECT_EQ(empty.Id(), 0u);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(NodeHandle(static_cast<const Node*>(nullptr)).Get(), nullptr);
    ComponentRef<Marker> none;
    EXPECT_FALSE(none);
}

}  // namespace
