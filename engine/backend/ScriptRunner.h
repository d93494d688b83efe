#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Node;

// Drives the game from a script, one command a line, so that tests and tools can open screens and
// popups and look at them without a window:
//   tap PATH         a pointer down and up at the centre of the node's rectangle ("Canvas/Popup/btn_OK")
//   back             the back key
//   wait SECONDS     runs the game for that much time (steps at the clock's frame rate)
//   dump             prints the active node tree as one line of JSON (see NodeDump)
//   screenshot FILE  asks the backend for a picture of the window
// Blank lines and lines starting with '#' are skipped. The first failing command stops the script.
class ScriptRunner {
  public:
    // Runs the game for `steps` steps.
    using StepFunction = std::function<void(std::uint64_t steps)>;
    // Writes a picture; false with `error` set when it cannot.
    using ScreenshotFunction = std::function<bool(const std::string& file, std::string& error)>;

    ScriptRunner(std::ostream& out, StepFunction step, ScreenshotFunction screenshot);

    // True when every line ran; otherwise Error() says which line failed and why.
    bool Run(std::istream& script, std::string_view scriptName);
    // One command; false with Error() set (without a line number) when it fails.
    bool RunLine(std::string_view line);
    const std::string& Error() const { return error_; }

    // A node by path, its first part naming a root of the persistent scene or else of the current one.
    static Node* FindNode(std::string_view path);
    // Where a tap on the node lands, in window pixels: the centre of its rectangle, or for a world node
    // its position through the main camera; nothing for a world node without a camera.
    static std::optional<Vec2> TapPoint(const Node& node);

  private:
    bool Fail(std::string message);

    std::ostream& out_;
    StepFunction step_;
    ScreenshotFunction screenshot_;
    std::string error_;
};

}  // namespace engine
