/*
 * Passes the command line, without the program name, to SaveTool and exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "progress/SaveTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return SaveTool::Run(args, std::cout, std::cerr);
}
