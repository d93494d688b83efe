#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class ScriptRunner;
}

// The game's own script commands, added to the engine's script runner by the app:
//   state                 one line of JSON: "main" (the main state), "screen" (the current screen kind
//                         or "NONE"), "screens" (the screen history, bottom first), "popups" (the open
//                         popups, top last), "battle" (the battle state or null), "language"
//   autoplay greedy|none  every battle from now on plays itself with lanehold-sim's greedy policy
//                         (summons and skills as soon as they can act, the end screens answered), or not
namespace GameScript {
void AddCommands(engine::ScriptRunner& runner);
// What `state` prints.
nlohmann::ordered_json State();
// Switches the greedy player on or off (also for a battle already running).
void SetAutoplay(bool on);
bool Autoplay();
}  // namespace GameScript
