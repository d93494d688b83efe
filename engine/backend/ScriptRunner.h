#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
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
//   key NAME         a key press: a letter, a digit, SPACE, ESCAPE (the back key) or F11
//   wait SECONDS     runs the game for that much time (steps at the clock's frame rate)
//   dump             prints the active node tree as one line of JSON (see NodeDump)
//   text PATH        prints the text of the label at PATH (the node or its first label below)
//   expect PATH      fails unless an active node is at PATH
//   clock +SECONDS   moves the platform clock on; clock YYYY-MM-DDTHH:MM:SS sets it to that time
//   net on|off       the device's network connection
//   screenshot FILE  asks the backend for a picture of the window
// and the commands the game adds with AddCommand. Blank lines and lines starting with '#' are
// skipped. The first failing command stops the script; so does the game ending (a quit).
//
// Paths name a root of the persistent scene or of the current one and the children below it. The
// first name "Canvas" also stands for the interface's root canvas, whatever its node is called, and the
// name after it may be any node below that canvas (a screen or popup, found by its name on whichever
// layer it is), and a single name after that any active control inside it:
// "Canvas/STAGEINFOENTER/m_btnStart".
class ScriptRunner {
  public:
    // Runs the game for `steps` steps.
    using StepFunction = std::function<void(std::uint64_t steps)>;
    // Writes a picture; false with `error` set when it cannot.
    using ScreenshotFunction = std::function<bool(const std::string& file, std::string& error)>;
    // A command of the game: runs with the rest of the line, writes to `out`; false with `error` set
    // when it fails.
    using CommandFunction =
        std::function<bool(std::string_view argument, std::ostream& out, std::string& error)>;
    // The F11 key: the window's fullscreen switch (nothing headless).
    using KeyFunction = std::function<void()>;

    ScriptRunner(std::ostream& out, StepFunction step, ScreenshotFunction screenshot);

    // True when every line ran; otherwise Error() says which line failed and why.
    bool Run(std::istream& script, std::string_view scriptName);
    // Runs a script file; the exit status of the program: 0 when every line ran (or the game ended),
    // 1 when a line failed (its one-line reason written to `err`), 2 when the file cannot be read.
    int RunFile(const std::filesystem::path& file, std::ostream& err);
    // Sets a runner up before it runs: the game's commands, its stop test.
    using Setup = std::function<void(ScriptRunner&)>;
    // One command; false with Error() set (without a line number) when it fails.
    bool RunLine(std::string_view line);
    const std::string& Error() const { return error_; }

    // Adds (or replaces) a command; engine commands of the same name are replaced too.
    void AddCommand(std::string name, CommandFunction command);
    // Asked after every line: true stops the script there as a success (the game has quit).
    void SetStopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }
    void SetFullscreenKey(KeyFunction toggle) { fullscreen_ = std::move(toggle); }
    // Whether the last Run stopped early because the game ended.
    bool Stopped() const { return stopped_; }

    // A node by path, its first part naming a root of the persistent scene or else of the current one.
    static Node* FindNode(std::string_view path);
    // Where a tap on the node lands, in window pixels: the centre of its rectangle, or for a world node
    // its position through the main camera; nothing for a world node without a camera.
    static std::optional<Vec2> TapPoint(const Node& node);

  private:
    bool Fail(std::string message);
    bool Key(std::string_view name);
    bool Clock(std::string_view argument);
    static Node* FindUnderCanvas(std::string_view path);

    std::ostream& out_;
    StepFunction step_;
    ScreenshotFunction screenshot_;
    std::string error_;
    std::map<std::string, CommandFunction, std::less<>> commands_;
    std::function<bool()> stop_;
    KeyFunction fullscreen_;
    bool stopped_ = false;
};

}  // namespace engine
