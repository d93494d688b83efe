#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "progress/Aes128Storage.h"

// lanehold-save, the save tool:
//
//   lanehold-save show|init|check|export-backup FILE|import-backup FILE [--data-dir DIR] [--resources DIR]
//
// show   prints every stored key and value as one JSON object: enciphered entries under their key name
//        in the clear with the value deciphered, JSON texts as JSON. Read only.
// init   writes a new player's data into an empty store (the store file is created); a store that holds
//        anything is refused.
// check  verifies that every value of the player's record decodes and has its stored shape, one line per
//        problem. Read only.
// The store is <data folder>/prefs.sqlite3: --data-dir, else LANEHOLD_DATA_DIR, else the XDG data folder.
// Exit codes: 0 done; 1 the store has problems, is missing (show, check) or is not empty (init); 2 wrong
// arguments, or the store or the cipher keys cannot be opened.
class SaveTool {
  public:
    SaveTool() = delete;

    static constexpr int kExitOk = 0;
    static constexpr int kExitProblems = 1;
    static constexpr int kExitFailure = 2;

    // `args` without the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The commands on a store that is already open.
    static int Show(const engine::KeyValueStore& store, const Aes128Storage& aes, std::ostream& out,
                    std::ostream& err);
    static int Init(engine::KeyValueStore& store, Aes128Storage& aes, std::ostream& out, std::ostream& err);
    static int Check(const engine::KeyValueStore& store, const Aes128Storage& aes, std::ostream& out);

    static std::string Usage();
};
