#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Controllers loaded once by resource path and shared by every animator that names them, so a pool of
// forty soldiers parses its clips once.
class AnimatorControllerCache {
  public:
    static AnimatorControllerCache& Instance();
    static void ResetForTests();

    // Loads on first use; throws ResourceError as AnimatorController::Load does (and caches nothing then).
    std::shared_ptr<const AnimatorController> Get(std::string_view resPath);
    bool IsLoaded(std::string_view resPath) const { return controllers_.find(resPath) != controllers_.end(); }
    // Drops every controller; animators keep the ones they hold.
    void Clear() { controllers_.clear(); }

  private:
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace engine
