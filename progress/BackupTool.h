#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "progress/Aes128Storage.h"

// The save tool's backup commands:
//
//   lanehold-save export-backup FILE [--data-dir DIR] [--resources DIR]
//   lanehold-save import-backup FILE [--data-dir DIR] [--resources DIR]
//
// export-backup writes the blob the game's cloud backup commits (the Base64 text of the record) to
// FILE, replacing it whole. Read only on the store.
// import-backup checks the whole blob of FILE first and applies it as the game's restore does, in one
// transaction; a bad file is refused with one line naming the problem, and nothing is changed.
// Exit codes as the other commands: 0 done; 1 the file or the store's record is bad; 2 wrong arguments,
// or the store, the keys or the file cannot be opened.
class BackupTool {
  public:
    BackupTool() = delete;

    // Whether `args` (without the program name) name one of these commands.
    static bool Handles(const std::vector<std::string>& args);
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The commands on an open store.
    static int Export(const engine::KeyValueStore& store, const Aes128Storage& aes,
                      const std::filesystem::path& file, std::ostream& out, std::ostream& err);
    static int Import(engine::KeyValueStore& store, const Aes128Storage::KeyTexts& keys,
                      const std::filesystem::path& file, std::ostream& out, std::ostream& err);

    // A backup file larger than this is not one the game wrote.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
};
