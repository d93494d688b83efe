#include "engine/backend/CameraRegistry.h"

#include <algorithm>

#include "engine/backend/Camera.h"

namespace engine {

CameraRegistry& CameraRegistry::Instance() {
    static CameraRegistry instance;
    return instance;
}

void CameraRegistry::ResetForTests() { Instance() = CameraRegistry(); }

void CameraRegistry::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) != cameras_.end()) return;
    cameras_.push_back(&camera);
}

void CameraRegistry::Remove(Camera& camera) {
    std::erase(cameras_, &camera);
}

const std::vector<Camera*>& CameraRegistry::Sorted() {
    // Depths may change at any time, so the order is checked every frame; the copy keeps its storage.
    sorted_.assign(cameras_.begin(), cameras_.end());
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return sorted_;
}

}  // namespace engine
