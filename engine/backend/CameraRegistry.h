#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Camera;

// The cameras that are enabled on active nodes, kept by the cameras themselves as they are enabled and
// disabled, so that painting a frame does not search the scenes.
class CameraRegistry {
  public:
    static CameraRegistry& Instance();
    // Forgets every camera (cameras still alive register again when next enabled).
    static void ResetForTests();

    void Add(Camera& camera);
    void Remove(Camera& camera);
    // In painting order: rising depth, cameras of equal depth in the order they were enabled.
    const std::vector<Camera*>& Sorted();
    std::size_t Count() const { return cameras_.size(); }

  private:
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sorted_;
};

}  // namespace engine
