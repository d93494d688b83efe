#include <cstdio>

int main(int, char**) {
    std::fprintf(stderr, "lanehold-sim: not built yet\n");
    return 2;
}
