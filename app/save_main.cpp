/*
 * Offers the arguments to BackupTool first; whatever it does not handle goes to SaveTool, whose
 * result becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "progress/BackupTool.h"
#include "progress/SaveTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (BackupTool::Handles(args)) return BackupTool::Run(args, std::cout, std::cerr);
    return SaveTool::Run(args, std::cout, std::cerr);
}
