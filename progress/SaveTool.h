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
//        in the clear with the value deciphered, JSON texts as JSON. A value nested too deep to print as
//        JSON, or that is not UTF-8, is named on the error stream and shown as text; the rest is printed.
// init   writes a new player's data into a store without a player's record (the store file is created;
//        settings already stored, such as the sound switches, are kept); a store that holds any part of
//        a record is refused.
// check  verifies that every value of the player's record decodes and has its stored shape, one line per
//        problem.
// show and check open the store read-only: the file and its write-ahead log keep every byte, and a file
// that is not a save store (no prefs table) is reported as "not a save store".
// The store is <data folder>/prefs.sqlite3: --data-dir, else LANEHOLD_DATA_DIR, else the XDG data folder.
// Exit codes: 0 done; 1 the store has problems, holds no player record (show, check), is missing or is
// not a save store (show, check) or already holds a record (init); 2 wrong arguments, or the store or the
// cipher keys cannot be opened.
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
