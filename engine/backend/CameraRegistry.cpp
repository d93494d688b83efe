#include "engine/backend/CameraRegistry.h"

#include <algorithm>

#include "engine/backend/Camera.h"

namespace engine {

CameraRegistry& CameraRegistry::Instance() {
    static CameraRegistry instance;
    return instance;
}

void CameraRegistry::ResetForTests() {
    Instance() = CameraRegistry();
}

void CameraRegistry::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) != cameras_.end()) return;
    cameras_.push_back(&camera);
}

void CameraRegistry::Remove(Camera& camera) {
    std::erase(cameras_, &camera);
}

const std::vector<Camera*>& CameraRegistry::Sorted() {
    // Depths may change at any time, so the order is checked every frame; the copy keeps its storage.
    // An insertion sort: stable like std::stable_sort, but it never asks for a scratch buffer, so a
    // still screen's frame allocates nothing (there are only a handful of cameras).
    sorted_.assign(cameras_.begin(), cameras_.end());
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        Camera* camera = sorted_[i];
        std::size_t j = i;
        for (; j > 0 && camera->Depth() < sorted_[j - 1]->Depth(); --j) sorted_[j] = sorted_[j - 1];
        sorted_[j] = camera;
    }
    return sorted_;
}

}  // namespace engine
