// lanehold-sim's start-up, as a designer running thousands of battles feels it.
//  BM_SimStartUp: the whole process of `lanehold-sim run` on a story battle bounded to its first two
//    frames: loading, reading the tables and texts, building the battle scene, the first frames and
//    the exit. Goal: 25 ms or less (wall time per run).
//  BM_SimStartUpAndBattle: the same with the greedy story battle of tests/scenarios played to its end,
//    for the share start-up has in a whole run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs lanehold-sim with `args`, its output thrown away; false when it could not run or failed.
bool RunSim(const std::vector<std::string>& args) {
    std::vector<std::string> all{LANEHOLD_SIM_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int rc = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A quit input cannot end it: the battle refuses a quit before it is under way (no pause panel is shown
// yet), and such a run played on until the battle was lost, 2000 frames later. The bound ends it.
fs::path FirstFramesScenario() {
    const fs::path file = fs::temp_directory_path() / "lanehold-bench-first-frames.json";
    std::ofstream(file) << R"({"seed": 1, "stage": {"difficulty": "NORMAL", "world": 1, "stage": 1},)"
                        << R"( "maxSeconds": 0.05})";
    return file;
}

void Run(benchmark::State& state, const fs::path& scenario) {
    const std::vector<std::string> args{"run", scenario.string(), "--resources",
                                        std::string(LANEHOLD_SOURCE_DIR) + "/resources"};
    for (auto _ : state) {
        if (!RunSim(args)) {
            state.SkipWithError("lanehold-sim failed");
            return;
        }
    }
}

void BM_SimStartUp(benchmark::State& state) {
    Run(state, FirstFramesScenario());
}
BENCHMARK(BM_SimStartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SimStartUpAndBattle(benchmark::State& state) {
    Run(state, fs::path(LANEHOLD_SOURCE_DIR) / "tests" / "scenarios" / "story-win-greedy.json");
}
BENCHMARK(BM_SimStartUpAndBattle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
