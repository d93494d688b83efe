// lanehold: the desktop game. Without options it starts the game from its logo.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameOptions.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace {

bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A window needs a display; without one SDL would open an invisible window and the game would run
// unseen until killed. An explicit SDL_VIDEODRIVER (offscreen, dummy, kmsdrm) is the caller's choice.
bool DisplayAvailable() {
    return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY") || HasEnv("SDL_VIDEODRIVER");
}

void PrintDrawingCost(const engine::SdlBackend& backend) {
    const double frames = static_cast<double>(std::max<std::uint64_t>(backend.FramesDrawn(), 1));
    std::fprintf(stderr,
                 "lanehold: %llu frames on the %s renderer, drawing %.2f ms a frame on average, %.2f ms at "
                 "most\n",
                 static_cast<unsigned long long>(backend.FramesDrawn()), backend.RendererName().c_str(),
                 backend.TotalDrawSeconds() * 1000.0 / frames, backend.LongestDrawSeconds() * 1000.0);
}

// A network interface other than the loopback is up and has an address: the desktop's "connection".
bool LocalNetworkUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) ||
            !(a->ifa_flags & IFF_RUNNING))
            continue;
        up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

}  // namespace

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
    if (!options->headless && !DisplayAvailable()) {
        std::fprintf(
            stderr,
            "lanehold: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
            "  Run it on a desktop, under a virtual display (xvfb-run -a lanehold ...), or without a\n"
            "  window: lanehold --headless --script FILE\n");
        return 2;
    }
    // Declared before the app, so the scenes go down after it and before the program's static objects.
    struct SceneTeardown {
        ~SceneTeardown() { engine::SceneManager::Shutdown(); }
    } teardown;
    GameApp app(*options);
    try {
        if (!app.Prepare(error)) {
            std::fprintf(stderr, "lanehold: %s\n", error.c_str());
            if (!options->headless && app.OpenWindow(error)) app.ShowError(error);
            return 2;
        }
        if (options->headless) {
            app.Begin();
            return app.RunScript(std::cout, std::cerr);
        }
        if (!app.OpenWindow(error)) {
            std::fprintf(stderr, "lanehold: %s\n", error.c_str());
            return 1;
        }
        app.Begin();
        if (!options->script.empty()) return app.RunScript(std::cout, std::cerr);
        // Played in the window: the advert rows and the advert button ask for a connection, as the
        // device's carrier data or local network (scripts set it with `net on|off`).
        engine::Platform::Instance().SetNetworkReachable(LocalNetworkUp());
        const int status = app.Run();
        if (status != 0) std::fprintf(stderr, "lanehold: %s\n", app.Backend().Error().c_str());
        // A run of a set length is a measurement: say what drawing cost.
        if (options->frames > 0) PrintDrawingCost(app.Backend());
        return status;
    } catch (const std::exception& e) {
        // A bad resource, a damaged save or a store that fails: its message names the file and the row.
        // The player sees it in the window too.
        const std::string message = app.Describe(e);
        std::fprintf(stderr, "lanehold: %s\n", message.c_str());
        app.ShowError(message);
        return 1;
    }
}
