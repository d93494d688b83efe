// lanehold-sim: headless battles and the designers' tools (data check, sound rendering).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleComponents.h"
#include "battle/Progression.h"
#include "battle/SimInputRunner.h"
#include "battle/SimScenario.h"
#include "data/CheckData.h"
#include "data/DataError.h"
#include "engine/core/AppPaths.h"
#include "engine/core/ResourceError.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/SceneManager.h"
#include "progress/TestUserDataManager.h"
#include "shell/ui/SoundRender.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lanehold-sim run SCENARIO.json [--resources DIR] [--seed N]\n"
                 "       lanehold-sim progression [--seed N] [--strategy NAME] [--out FILE]\n"
                 "       lanehold-sim check-data [--resources DIR]\n"
                 "       lanehold-sim render-sounds DIR [--resources DIR]\n");
    return 2;
}

// run SCENARIO.json [--resources DIR] [--seed N]: one battle headless, its reports as JSON Lines on
// standard output. 0 when the battle was played (to its end or to maxSeconds), 1 when the scenario or
// the resources cannot be used, with one message on standard error.
int RunCommand(const std::vector<std::string>& args) {
    std::filesystem::path scenarioFile;
    std::optional<std::uint64_t> seed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--resources" && i + 1 < args.size()) {
            engine::AppPaths::Instance().SetResourceRoot(args[++i]);
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size()) {
                std::fprintf(stderr,
                             "lanehold-sim run: --seed: \"%s\" is not a whole number from 0 to %llu\n",
                             text.c_str(), static_cast<unsigned long long>(UINT64_MAX));
                return 1;
            }
            seed = value;
        } else if (scenarioFile.empty() && args[i].rfind("--", 0) != 0) {
            scenarioFile = args[i];
        } else {
            return Usage();
        }
    }
    if (scenarioFile.empty()) return Usage();
    try {
        SimScenario scenario = SimScenario::Load(scenarioFile);
        if (seed) scenario.seed = *seed;
        // The developer set-up loads the tables and texts as a battle started on its own does; the
        // scenario's player then replaces its test player.
        // A headless battle draws nothing: its sprites need their sizes, not their shapes, which are
        // most of what the generated sheets hold (a third of the start-up went into reading them).
        engine::SpriteSheetCache::Instance().SetShapesWanted(false);
        TestUserDataManager tables;
        tables.testMode = true;
        tables.Awake(false);
        BattleComponents::Register();
        SimInputRunner::Run(scenario, std::cout);
        engine::SceneManager::Shutdown();
    } catch (const SimScenarioError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const DataError& e) {
        std::fprintf(stderr, "lanehold-sim run: %s\n", e.what());
        return 1;
    } catch (const engine::ResourceError& e) {
        std::fprintf(stderr, "lanehold-sim run: %s\n", e.what());
        return 1;
    }
    return 0;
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
    if (command == "run") return RunCommand(args);
    if (command == "progression") return Progression::Command(args, std::cerr);
    if (command == "check-data") return CheckDataCommand(args);
    if (command == "render-sounds") return RenderSoundsCommand(args);
    return Usage();
}
