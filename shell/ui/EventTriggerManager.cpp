/*
 * Logs each pointer event, then calls StaticUtils::ButtonSizeChange on the owner node with true
 * for a press and false for a release.
 */
#include "shell/ui/EventTriggerManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "shell/ui/StaticUtils.h"

namespace {

// Shared so that press and release pass the same amount.
constexpr float kPressScale = 0.08f;

}  // namespace

void EventTriggerManager::OnPointerDown(const engine::PointerEventData& eventData) {
    engine::Log::Debug("OnPointerDown=> " + eventData.ToString());
    StaticUtils::ButtonSizeChange(Owner(), kPressScale, true);
}

void EventTriggerManager::OnPointerUp(const engine::PointerEventData& eventData) {
    engine::Log::Debug("OnPointerUp=> " + eventData.ToString());
    StaticUtils::ButtonSizeChange(Owner(), kPressScale, false);
}
