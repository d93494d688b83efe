#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/PointerEventData.h"

// Gives any control the press feedback of the buttons: bound by scene data to the control's
// pointer-down and pointer-up events.
class EventTriggerManager : public engine::Component {
  public:
    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);
};
