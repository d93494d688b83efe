#include <cstdio>

int main(int, char**) {
    std::fprintf(stderr, "lanehold: not built yet\n");
    return 2;
}
