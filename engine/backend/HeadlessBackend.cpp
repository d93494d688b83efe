#include "engine/backend/HeadlessBackend.h"

#include <ostream>

#include "engine/backend/ScriptRunner.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height) {
    Screen::Instance().SetSize(width, height);
}

int HeadlessBackend::RunScript(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
                               const ScriptRunner::Setup& setup) {
    ScriptRunner runner(
        out, [this](std::uint64_t steps) { Step(steps); },
        [&out](const std::string&, std::string&) {
            // Not an error: a script written for the window runs on headless, without its pictures.
            out << "screenshot: " << kNoScreenshot << '\n';
            return true;
        });
    // The game quitting (the quit popup's Yes) ends the script where it is.
    runner.SetStopWhen([] { return Platform::Instance().QuitRequested(); });
    if (setup) setup(runner);
    return runner.RunFile(file, err);
}

}  // namespace engine
