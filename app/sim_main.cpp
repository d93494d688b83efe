// lanehold-sim: headless battles and the designers' tools (data check, sound rendering).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "run") return NotBuiltYet("run");
    if (command == "check-data") return NotBuiltYet("check-data");
    if (command == "render-sounds") return NotBuiltYet("render-sounds");
    return Usage();
}
