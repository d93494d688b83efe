// lanehold-sim: headless battles and the designers' tools (data check, sound rendering).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "data/CheckData.h"
#include "engine/core/AppPaths.h"
#include "shell/ui/SoundRender.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lanehold-sim run SCENARIO.json [--resources DIR] [--seed N]\n"
                 "       lanehold-sim check-data [--resources DIR]\n"
                 "       lanehold-sim render-sounds DIR [--resources DIR]\n");
    return 2;
}

int NotBuiltYet(const char* what) {
    std::fprintf(stderr, "lanehold-sim %s: not built yet\n", what);
    return 2;
}

// check-data [--resources DIR]: the folder defaults to the game's own resource root.
int CheckDataCommand(const std::vector<std::string>& args) {
    std::filesystem::path resources = engine::AppPaths::Instance().ResourceRoot();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--resources" && i + 1 < args.size()) {
            resources = args[++i];
        } else {
            return Usage();
        }
    }
    return CheckData::Run(resources, std::cout);
}

// render-sounds DIR [--resources DIR]: every clip of the sound table as DIR/<name>.wav.
int RenderSoundsCommand(const std::vector<std::string>& args) {
    std::filesystem::path out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--resources" && i + 1 < args.size()) {
            engine::AppPaths::Instance().SetResourceRoot(args[++i]);
        } else if (out.empty() && args[i].rfind("--", 0) != 0) {
            out = args[i];
        } else {
            return Usage();
        }
    }
    if (out.empty()) return Usage();
    return RenderAllSounds(out, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "run") return NotBuiltYet("run");
    if (command == "check-data") return CheckDataCommand(args);
    if (command == "render-sounds") return RenderSoundsCommand(args);
    return Usage();
}
