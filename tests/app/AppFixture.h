#pragma once
// The desktop game in a test: every engine and game registry reset, the real resources, and (for the
// window tests) SDL's offscreen video and dummy audio, so nothing needs a display or a sound card.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Math.h"
#include "tests/common/TempDir.h"

class BattleManager;
namespace engine {
class Node;
}

namespace apptest {

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The developer's picker (or the scenario of the options), prepared (tables, texts, scenes); fails
    // the test on an error.
    GameApp& MakeApp(GameOptions options = {});
    // The game itself with these options, prepared (store, scenes), on the test's data folder.
    GameApp& MakeGame(GameOptions options = {});
    // Starts the stage-picker battle of world 1, stage 1 and steps until the battle is in PLAY.
    void StartPlaying(int world = 1, int stage = 1);
    // Steps headless (no window), in the engine's frame order.
    void Step(int steps = 1);
    // Steps until `done` or `maxSteps`.
    template <class F>
    int StepUntil(F done, int maxSteps = 30 * 20) {
        int steps = 0;
        while (steps < maxSteps && !done()) {
            Step();
            ++steps;
        }
        return steps;
    }
    BattleManager& Manager() const;

    // As a new process would start: the app and every registry gone, the data folder kept.
    void NewProcess();

  private:
    GameApp& MakeAny(GameOptions options);

  protected:
    std::unique_ptr<GameApp> app;
    lhtest::TempDir dataDir;
    std::unique_ptr<engine::HeadlessBackend> headless;
};

// The same with a window: the steps come from display frames of 1/60 s.
class WindowTest : public AppTest {
  protected:
    void SetUp() override;
    GameApp& OpenApp(int width, int height);
    void Frames(int frames);
    template <class F>
    int FramesUntil(F done, int maxFrames = 60 * 20) {
        int frames = 0;
        while (frames < maxFrames && !done()) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    // The window's pixels now (RGBA rows from the top).
    struct Picture {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
    };
    Picture Read();
    // Of the pixels inside the window rectangle (lower left origin, window pixels) the fraction that
    // differs between the two pictures by more than a little in any channel.
    static double ChangedFraction(const Picture& a, const Picture& b, engine::Rect area);
    // After `frames` frames the screen or popup under `root` must draw: hiding it changes most of the middle
    // of the window. With LANEHOLD_SHOT_DIR set the picture is also written there as <name>_<W>x<H>.png.
    void ExpectDraws(engine::Node& root, const std::string& name, int frames);
};

}  // namespace apptest
