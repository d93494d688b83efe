/*
 * Plays a text script against the running game, one command per line. Each line is trimmed and
 * split at its first blank into a command and an argument, then acts on the input, platform or
 * scene singletons; commands that need frames to take effect run them through the step callback. A
 * failing command stores its message and returns false, which ends the run, and the script's name
 * and line number are put in front of the message. Node paths are looked up as written first and
 * then more loosely under the canvases, so a script need not spell out every level of a screen.
 */
#include "engine/backend/ScriptRunner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/backend/Camera.h"
#include "engine/backend/NodeDump.h"
#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The carriage return counts as blank, because getline leaves it at the end of each line of a
// script saved with Windows line ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

constexpr std::string_view kCanvas = "Canvas";

// The first active node of that name below `root`, nearest levels first (a popup's name before a
// same-named part deep inside a screen).
Node* FindActiveBelow(Node& root, std::string_view name) {
    // Searches breadth first, one level of the tree at a time; `root` itself is not a candidate. A
    // destroyed or inactive child is dropped together with everything below it.
    std::vector<Node*> level{&root};
    while (!level.empty()) {
        std::vector<Node*> next;
        for (Node* node : level) {
            for (std::size_t i = 0; i < node->ChildCount(); ++i) {
                Node* child = node->Child(i);
                if (!child || child->IsDestroyed() || !child->ActiveInHierarchy()) continue;
                if (child->Name() == name) return child;
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return nullptr;
}

// A canvas nested inside another does not count, so "Canvas" in a path means an outermost one.
bool IsRootCanvas(const Node& node) {
    if (!node.GetComponent<Canvas>()) return false;
    for (const Node* up = node.Parent(); up; up = up->Parent())
        if (up->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace

ScriptRunner::ScriptRunner(std::ostream& out, StepFunction step, ScreenshotFunction screenshot)
    : out_(out), step_(std::move(step)), screenshot_(std::move(screenshot)) {}

// Returns false so that a command can store its message and give up in one statement.
bool ScriptRunner::Fail(std::string message) {
    error_ = std::move(message);
    return false;
}

// Leading slashes are optional. An exact path wins over the loose canvas search, and the
// persistent scene is asked before the current one. The node found may be inactive, so callers
// that need an active one check for themselves.
Node* ScriptRunner::FindNode(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    SceneManager& scenes = SceneManager::Instance();
    Node* node = scenes.Persistent().Find(path);
    if (!node) node = scenes.Current().Find(path);
    if (!node) node = FindUnderCanvas(path);
    return node && !node->IsDestroyed() ? node : nullptr;
}

Node* ScriptRunner::FindUnderCanvas(std::string_view path) {
    // The whole first part has to match: "Canvas" and "Canvas/OK" go on, "Canvas2/OK" does not.
    if (path.substr(0, path.find('/')) != kCanvas) return nullptr;
    std::string_view rest =
        path.size() > kCanvas.size() ? path.substr(kCanvas.size() + 1) : std::string_view{};
    // "Canvas/Shop/List/Buy" gives first = "Shop" and below = "List/Buy"; "Canvas/Shop" leaves
    // `below` empty.
    const std::size_t cut = rest.find('/');
    const std::string_view first = rest.substr(0, cut);
    const std::string_view below = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    SceneManager& scenes = SceneManager::Instance();
    for (Scene* scene : {&scenes.Persistent(), &scenes.Current()}) {
        for (std::size_t r = 0; r < scene->RootCount(); ++r) {
            Node* root = scene->Root(r);
            if (!root || root->IsDestroyed() || !root->ActiveInHierarchy()) continue;
            for (Canvas* canvas : root->GetComponentsInChildren<Canvas>()) {
                Node& top = canvas->Owner();
                if (!IsRootCanvas(top)) continue;
                // For a path of just "Canvas", the first outermost canvas on an active root is the
                // answer.
                if (rest.empty()) return &top;
                if (Node* direct = top.Find(rest)) return direct;
                // The first part may sit at any depth under the canvas; the rest must then be a
                // path from there. Only a single remaining name, as in "Canvas/Shop/Buy", is
                // searched for at any depth too. A miss moves on to the next canvas.
                Node* kind = FindActiveBelow(top, first);
                if (!kind) continue;
                if (below.empty()) return kind;
                if (Node* found = kind->Find(below)) return found;
                // A control named alone is found wherever it sits inside its screen or popup.
                if (below.find('/') == std::string_view::npos)
                    if (Node* found = FindActiveBelow(*kind, below)) return found;
            }
        }
    }
    return nullptr;
}

// Adding a name again replaces the earlier command.
void ScriptRunner::AddCommand(std::string name, CommandFunction command) {
    commands_[std::move(name)] = std::move(command);
}

// Names are matched without regard to case, and letters are injected in lower case, so "key A" and
// "key a" are the same press.
bool ScriptRunner::Key(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Input& input = Input::Instance();
    if (upper == "ESCAPE" || upper == "BACK") {
        input.InjectBackKey();
    } else if (upper == "SPACE") {
        input.InjectKeyDown(' ');
    } else if (upper == "F11") {
        // Without a fullscreen handler F11 does nothing but still succeeds and takes its step.
        if (fullscreen_) fullscreen_();
    } else if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0]))) {
        input.InjectKeyDown(std::tolower(static_cast<unsigned char>(upper[0])));
    } else {
        return Fail("key: '" + std::string(name) +
                    "' is not a key (a letter, a digit, SPACE, ESCAPE or F11)");
    }
    // One step, so that the game has handled the key before the next line runs.
    step_(1);
    return true;
}

bool ScriptRunner::Clock(std::string_view argument) {
    Platform& platform = Platform::Instance();
    if (!argument.empty() && argument.front() == '+') {
        double seconds = 0.0;
        const std::string_view number = argument.substr(1);
        // from_chars takes no leading plus, hence the cut above. It would accept "inf", "nan" or
        // the "-5" of "+-5", and stops quietly at the "s" of "5s"; the checks on the value and on
        // `end` refuse these.
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
        if (number.empty() || ec != std::errc() || end != number.data() + number.size() ||
            !std::isfinite(seconds) || seconds < 0.0 || seconds > 3.2e9)
            return Fail("clock: '" + std::string(argument) + "' is not +SECONDS");
        // Rounded to whole seconds: "+1.5" moves the clock by 2, "+0.4" by 0.
        platform.ShiftClock(static_cast<std::int64_t>(std::llround(seconds)));
        return true;
    }
    std::string text(argument);
    // The script writes a T between date and time because the parser is given a space there; a
    // text already holding the space passes unchanged.
    if (text.size() == 19 && text[10] == 'T') text[10] = ' ';
    const std::optional<DateTime> when = DateTime::Parse(text);
    if (!when || !when->IsValid())
        return Fail("clock: '" + std::string(argument) + "' is neither +SECONDS nor YYYY-MM-DDTHH:MM:SS");
    platform.SetClockTo(*when);
    return true;
}

// Interface nodes are tapped at the centre of their rectangle, other nodes where the main camera
// shows their position. There is no point for a node without a rectangle while no main camera is
// enabled.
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
    // Only the first blank splits the line, so an argument may hold spaces, as node names can.
    std::size_t space = line.find_first_of(" \t");
    std::string_view command = line.substr(0, space);
    std::string_view argument =
        space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));

    if (command == "tap") {
        if (argument.empty()) return Fail("tap: needs a node path");
        Node* node = FindNode(argument);
        if (!node) return Fail("tap: no node '" + std::string(argument) + "'");
        if (!node->ActiveInHierarchy())
            return Fail("tap: node '" + std::string(argument) + "' is not active");
        std::optional<Vec2> point = TapPoint(*node);
        if (!point)
            return Fail("tap: node '" + std::string(argument) + "' has no rectangle and no camera sees it");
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
        if (argument.empty() || ec != std::errc() || end != argument.data() + argument.size() ||
            !std::isfinite(seconds) || seconds < 0.0 || seconds > 86400.0)
            return Fail("wait: '" + std::string(argument) + "' is not a number of seconds from 0 to 86400");
        // Counted in steps at the target frame rate: at 30 a second, "wait 0.5" runs 15 steps, and
        // "wait 0.01" rounds to none.
        auto steps =
            static_cast<std::uint64_t>(std::llround(seconds * FrameClock::Instance().TargetFrameRate()));
        step_(steps);
        return true;
    }
    if (command == "dump") {
        if (!argument.empty()) return Fail("dump: takes no argument");
        // What a drawn frame would show, effects' pieces included.
        Animator::ApplyPendingPoses();
        // dump() without an indent puts the whole tree on one line, so a reader can take one line
        // per dump.
        out_ << NodeDump::DumpScenes().dump() << '\n';
        out_.flush();
        return true;
    }
    // Added commands are looked up here, after tap, back, wait and dump, which they cannot
    // replace, and before the commands below, which they can.
    if (const auto it = commands_.find(command); it != commands_.end()) {
        std::string error;
        if (!it->second(argument, out_, error)) return Fail(std::string(command) + ": " + error);
        out_.flush();
        return true;
    }
    if (command == "key") {
        if (argument.empty()) return Fail("key: needs a key name");
        return Key(argument);
    }
    if (command == "text" || command == "expect") {
        if (argument.empty()) return Fail(std::string(command) + ": needs a node path");
        Node* node = FindNode(argument);
        if (!node) return Fail(std::string(command) + ": no node '" + std::string(argument) + "'");
        if (!node->ActiveInHierarchy())
            return Fail(std::string(command) + ": node '" + std::string(argument) + "' is not active");
        // "expect" is done once the node is known to exist and be active; "text" goes on to print
        // the node's own label, or else one from its children.
        if (command == "expect") return true;
        const Text* label = node->GetComponent<Text>();
        if (!label) label = node->GetComponentInChildren<Text>();
        if (!label) return Fail("text: node '" + std::string(argument) + "' shows no text");
        out_ << label->GetText() << '\n';
        out_.flush();
        return true;
    }
    if (command == "clock") {
        if (argument.empty()) return Fail("clock: needs +SECONDS or YYYY-MM-DDTHH:MM:SS");
        return Clock(argument);
    }
    if (command == "net") {
        if (argument != "on" && argument != "off") return Fail("net: expected on or off");
        Platform::Instance().SetNetworkReachable(argument == "on");
        return true;
    }
    if (command == "screenshot") {
        if (argument.empty()) return Fail("screenshot: needs a file name");
        std::string error;
        // A missing screenshot handler, or one that fails without a message, is reported as "not
        // available".
        if (!screenshot_ || !screenshot_(std::string(argument), error))
            return Fail("screenshot: " + (error.empty() ? std::string("not available") : error));
        return true;
    }
    return Fail("unknown command '" + std::string(command) + "'");
}

bool ScriptRunner::Run(std::istream& script, std::string_view scriptName) {
    std::string line;
    int number = 0;
    stopped_ = false;
    while (std::getline(script, line)) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // script file.
        ++number;
        if (!RunLine(line)) {
            error_ = std::string(scriptName) + ":" + std::to_string(number) + ": " + error_;
            return false;
        }
        // Asked after each line that succeeded. Stopping early still returns true, so RunFile
        // answers 0 for it; stopped_ tells it apart from reaching the end.
        if (stop_ && stop_()) {
            stopped_ = true;
            return true;
        }
    }
    return true;
}

int ScriptRunner::RunFile(const std::filesystem::path& file, std::ostream& err) {
    std::ifstream in(file);
    if (!in) {
        err << "lanehold: cannot read script " << file.string() << '\n';
        return 2;
    }
    if (!Run(in, file.string())) {
        err << Error() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace engine
