#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>

#include "engine/backend/GameLoop.h"
#include "engine/backend/ScriptRunner.h"

namespace engine {

// The game without a window or sound device: steps run back to back at the fixed step length, the
// window size is a fixed engine::Screen size (1024 x 640 unless set), audio stays on the recording null
// backend. Used by the scripted game (`lanehold --headless --script FILE`) and by tests.
class HeadlessBackend {
  public:
    explicit HeadlessBackend(int width = 1024, int height = 640);

    void Step(std::uint64_t steps) { loop_.RunSteps(steps); }
    GameLoop& Loop() { return loop_; }

    // Runs the script file (see ScriptRunner); `out` gets dumps, `err` the failure. Returns the exit
    // code: 0 when every line ran, 1 when a line failed, 2 when the file cannot be read.
    // `setup` adds the game's commands.
    int RunScript(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
                  const ScriptRunner::Setup& setup = {});

    static constexpr const char* kNoScreenshot = "not available headless";

  private:
    GameLoop loop_;
};

}  // namespace engine
