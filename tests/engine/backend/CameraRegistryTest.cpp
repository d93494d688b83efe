#include "engine/backend/CameraRegistry.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/AllocCounter.h"

namespace engine {
namespace {

class CameraRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::ResetForTests();
        CameraRegistry::ResetForTests();
    }
    void TearDown() override {
        SceneManager::ResetForTests();
        CameraRegistry::ResetForTests();
    }
    Camera& Make(const char* name, float depth) {
        Camera& camera = SceneManager::Instance().Current().CreateNode(name).AddComponent<Camera>();
        camera.SetDepth(depth);
        return camera;
    }
};

// Cameras draw by depth, those of equal depth in the order they came; asking again every frame (as the
// painter does) allocates nothing once the list has its storage.
TEST_F(CameraRegistryTest, SortsByDepthKeepingTheOrderOfEqualDepthsWithoutAllocating) {
    Camera& ui = Make("Ui", 5);
    Camera& far = Make("Far", -2);
    Camera& near1 = Make("Near1", 0);
    Camera& near2 = Make("Near2", 0);
    CameraRegistry& registry = CameraRegistry::Instance();
    EXPECT_EQ(registry.Sorted(), (std::vector<Camera*>{&far, &near1, &near2, &ui}));
    near1.SetDepth(7);
    const lhtest::AllocScope scope;
    const std::vector<Camera*>& sorted = registry.Sorted();
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(sorted, (std::vector<Camera*>{&far, &near2, &ui, &near1}));
}

}  // namespace
}  // namespace engine
