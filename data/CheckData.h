#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// The designers' data check (`lanehold-sim check-data`): loads every table and every language file from a
// resource folder and checks what the game relies on across them (fallback rows, a wave row for every
// stage it plays, prices for every level it sells, the texts every screen shows, ...), and reads every
// sprite sheet whole.
class CheckData {
  public:
    CheckData() = delete;

    // One message per problem, in the order found: file, row, key and reason as far as they apply.
    static std::vector<std::string> Problems(const std::filesystem::path& resources);
    // Writes the problems one per line; 0 when there are none, else 1.
    static int Run(const std::filesystem::path& resources, std::ostream& out);
};
