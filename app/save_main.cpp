#include <cstdio>

int main(int, char**) {
    std::fprintf(stderr, "lanehold-save: not built yet\n");
    return 2;
}
