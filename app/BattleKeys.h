#pragma once
#include <string_view>

#include "engine/scene/Component.h"

// The keyboard of the desktop game in a battle, each key pressing the battle's own button as a click
// would: 1 to 6 the summon slots, Q and W the two skills, R the recharge, Space pause and resume, D the
// double speed. Keys read in the step's input, so a key acts in the same step a click would.
class BattleKeys : public engine::Component {
  public:
    // Clicks the first active, interactable button of the scene bound to `handlerName`; false when none.
    bool ClickNamed(std::string_view handlerName);

  protected:
    void Update() override;
};
