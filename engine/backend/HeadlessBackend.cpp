/*
 * Feeds a script file to a ScriptRunner whose steps advance the game loop at once, and turns the
 * outcome into an exit code with the failure on `err`.
 */
#include "engine/backend/HeadlessBackend.h"

#include <fstream>
#include <ostream>

#include "engine/backend/ScriptRunner.h"
#include "engine/render/Screen.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height) { Screen::Instance().SetSize(width, height); }

int HeadlessBackend::RunScript(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::ifstream in(file);
    if (!in) {
        err << "lanehold: cannot read script " << file.string() << '\n';
        return 2;
    }
    // Both lambdas hold references into this call (`this` and `out`), so the runner is local and
    // ends with it.
    ScriptRunner runner(
        out, [this](std::uint64_t steps) { Step(steps); },
        [&out](const std::string&, std::string&) {
            // Not an error: a script written for the window runs on headless, without its pictures.
            out << "screenshot: " << kNoScreenshot << '\n';
            return true;
        });
    if (!runner.Run(in, file.string())) {
        err << runner.Error() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace engine
