// lanehold: the desktop game. Without options it opens the developer's stage picker.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameOptions.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/scene/SceneManager.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = GameOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "lanehold: %s\n%s", error.c_str(), GameOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(GameOptions::Usage(), stdout);
        return 0;
    }
    // Declared before the app, so the scenes go down after it and before the program's static objects.
    struct SceneTeardown {
        ~SceneTeardown() { engine::SceneManager::Shutdown(); }
    } teardown;
    try {
        GameApp app(*options);
        if (!app.Prepare(error)) {
            std::fprintf(stderr, "lanehold: %s\n", error.c_str());
            return 2;
        }
        if (options->headless) {
            engine::HeadlessBackend headless(options->width, options->height);
            app.Begin();
            return headless.RunScript(options->script, std::cout, std::cerr);
        }
        if (!app.OpenWindow(error)) {
            std::fprintf(stderr, "lanehold: %s\n", error.c_str());
            return 1;
        }
        app.Begin();
        const int status = app.Run();
        if (status != 0) std::fprintf(stderr, "lanehold: %s\n", app.Backend().Error().c_str());
        if (options->frames > 0) {
            // A run of a set length is a measurement: say what drawing cost.
            const engine::SdlBackend& backend = app.Backend();
            const double frames = static_cast<double>(std::max<std::uint64_t>(backend.FramesDrawn(), 1));
            std::fprintf(stderr,
                         "lanehold: %llu frames on the %s renderer, drawing %.2f ms a frame on average, %.2f "
                         "ms at most\n",
                         static_cast<unsigned long long>(backend.FramesDrawn()),
                         backend.RendererName().c_str(), backend.TotalDrawSeconds() * 1000.0 / frames,
                         backend.LongestDrawSeconds() * 1000.0);
        }
        return status;
    } catch (const std::exception& e) {
        // A bad resource met while playing (a template, a table row the battle needed): its message
        // names the file and the row.
        std::fprintf(stderr, "lanehold: %s\n", e.what());
        return 1;
    }
}
