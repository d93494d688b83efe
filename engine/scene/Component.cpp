/*
 * Stores the enabled flag and leaves OnEnable or OnDisable to the owning node.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->RefreshComponent(*this);
}

}  // namespace engine
