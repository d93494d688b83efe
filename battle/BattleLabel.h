#pragma once
#include <cstdint>
#include <string_view>

namespace engine {
class Component;
class Image;
class Text;
}  // namespace engine

// Small writes to the battle screen's labels and overlays that may be missing from a layout (a test
// screen, a headless run), made without allocating: numbers are written into short texts that the
// standard string keeps inline.
class BattleLabel {
  public:
    BattleLabel() = delete;

    static void SetNumber(engine::Text* text, std::int64_t value);
    static void SetText(engine::Text* text, std::string_view value);
    // Shows or hides the node the component sits on.
    static void SetShown(engine::Component* component, bool shown);
    static bool IsShown(const engine::Component* component);
    // A button's cool-down after `elapsed` of `coolTime` seconds: the whole seconds left, counted up
    // (so "1" shows until the end), and the sweep's fill of the time left.
    static void ShowCoolDown(engine::Text* seconds, engine::Image* sweep, float coolTime, float elapsed);
};
