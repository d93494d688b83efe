/*
 * Interprets a script line by line: Run reads and counts the lines, RunLine splits off the command
 * and acts on it through the input singleton and the two callbacks. Input is injected before the
 * steps that are to see it. A failure is stored by Fail, whose false result travels up through
 * RunLine to Run, which adds the script name and line number and stops.
 */
#include "engine/backend/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <utility>

#include "engine/backend/Camera.h"
#include "engine/anim/Animator.h"
#include "engine/backend/NodeDump.h"
#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Taking '\r' too lets a script with CRLF line ends run. The result is a view into the caller's
// text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

// `out` is kept by reference and must outlive the runner.
ScriptRunner::ScriptRunner(std::ostream& out, StepFunction step, ScreenshotFunction screenshot)
    : out_(out), step_(std::move(step)), screenshot_(std::move(screenshot)) {}

bool ScriptRunner::Fail(std::string message) {
    error_ = std::move(message);
    return false;
}

// Leading slashes are optional, so "/Canvas/Popup" and "Canvas/Popup" are the same, and a path of
// slashes alone finds nothing. A destroyed match counts as no node.
Node* ScriptRunner::FindNode(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    SceneManager& scenes = SceneManager::Instance();
    Node* node = scenes.Persistent().Find(path);
    if (!node) node = scenes.Current().Find(path);
    return node && !node->IsDestroyed() ? node : nullptr;
}

// A RectTransform takes precedence over the camera. The result is empty only when the node has no
// RectTransform and there is no main camera.
std::optional<Vec2> ScriptRunner::TapPoint(const Node& node) {
    if (const auto* rect = node.GetComponent<RectTransform>()) {
        Vec2 c = rect->GetRect().Center();
        Vec3 p = node.LocalToWorld().MultiplyPoint({c.x, c.y, 0});
        return Vec2{p.x, p.y};
    }
    if (const Camera* camera = Camera::Main()) {
        Vec3 p = camera->WorldToScreenPoint(node.Position());
        return Vec2{p.x, p.y};
    }
    return std::nullopt;
}

bool ScriptRunner::RunLine(std::string_view line) {
    error_.clear();
    line = Trim(line);
    if (line.empty() || line.front() == '#') return true;
    std::size_t space = line.find_first_of(" \t");
    std::string_view command = line.substr(0, space);
    // All that follows the command is one argument, inner blanks included, so "tap Canvas/My
    // Button" needs no quotes.
    std::string_view argument = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));

    if (command == "tap") {
        if (argument.empty()) return Fail("tap: needs a node path");
        Node* node = FindNode(argument);
        if (!node) return Fail("tap: no node '" + std::string(argument) + "'");
        if (!node->ActiveInHierarchy()) return Fail("tap: node '" + std::string(argument) + "' is not active");
        std::optional<Vec2> point = TapPoint(*node);
        if (!point) return Fail("tap: node '" + std::string(argument) + "' has no rectangle and no camera sees it");
        // Seen as a press in one step and a release in the next, as a real tap is.
        Input::Instance().InjectTap(*point);
        step_(2);
        return true;
    }
    if (command == "back") {
        if (!argument.empty()) return Fail("back: takes no argument");
        Input::Instance().InjectBackKey();
        step_(1);
        return true;
    }
    if (command == "wait") {
        double seconds = 0.0;
        auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
        // The number must use up the whole argument: "1.5s" fails because parsing ends before the
        // s. The isfinite test turns away "inf" and "nan", which from_chars accepts, and the upper
        // limit bounds the step count.
        if (argument.empty() || ec != std::errc() || end != argument.data() + argument.size() ||
            !std::isfinite(seconds) || seconds < 0.0 || seconds > 86400.0)
            return Fail("wait: '" + std::string(argument) + "' is not a number of seconds from 0 to 86400");
        // Rounds to the nearest step: at 60 steps a second, 0.5 gives 30, and 0.008 gives 0.48 and
        // so no step at all.
        auto steps = static_cast<std::uint64_t>(std::llround(seconds * FrameClock::Instance().TargetFrameRate()));
        step_(steps);
        return true;
    }
    if (command == "dump") {
        if (!argument.empty()) return Fail("dump: takes no argument");
        // What a drawn frame would show, effects' pieces included.
        Animator::ApplyPendingPoses();
        out_ << NodeDump::DumpScenes().dump() << '\n';
        out_.flush();
        return true;
    }
    if (command == "screenshot") {
        if (argument.empty()) return Fail("screenshot: needs a file name");
        std::string error;
        // An empty callback is tested first, as calling it would throw.
        if (!screenshot_ || !screenshot_(std::string(argument), error))
            return Fail("screenshot: " + (error.empty() ? std::string("not available") : error));
        return true;
    }
    return Fail("unknown command '" + std::string(command) + "'");
}

bool ScriptRunner::Run(std::istream& script, std::string_view scriptName) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Blank and comment lines count too, so the number matches the file, as in "popup.txt:3:
        // tap: no node 'X'".
        ++number;
        if (!RunLine(line)) {
            error_ = std::string(scriptName) + ":" + std::to_string(number) + ": " + error_;
            return false;
        }
    }
    return true;
}

}  // namespace engine
