/*
 * Keeps one controller per resource path in a process-wide map, so that equal paths share one
 * object.
 */
#include "engine/anim/AnimatorControllerCache.h"

namespace engine {

AnimatorControllerCache& AnimatorControllerCache::Instance() {
    static AnimatorControllerCache instance;
    return instance;
}

void AnimatorControllerCache::ResetForTests() {
    Instance().Clear();
}

std::shared_ptr<const AnimatorController> AnimatorControllerCache::Get(std::string_view resPath) {
    if (auto it = controllers_.find(resPath); it != controllers_.end()) return it->second;
    auto controller = AnimatorController::Load(resPath);
    // The key is the path text as given, so two spellings of one resource are loaded separately.
    controllers_.emplace(std::string(resPath), controller);
    return controller;
}

}  // namespace engine
