/*
 * Runs the save tool's commands on the player's store. Run reads the arguments, sets the folders,
 * opens the store with the cipher over it and hands both to Show, Init or Check, whose return
 * value becomes the exit code. An exception thrown while the keys are loaded, the store is opened
 * or a command runs ends in Run as one line on `err` and kExitFailure. Show and Check take the
 * store as const and report bad values; Init writes, and refuses a store that holds any key.
 */
#include "progress/SaveTool.h"

#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "engine/core/AppPaths.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/storage/StoreError.h"
#include "engine/storage/StoreTransaction.h"
#include "progress/JsonKey.h"
#include "progress/SaveFormat.h"
#include "progress/UserMain.h"

namespace {

using Json = nlohmann::ordered_json;

// An empty `command` or `file` means not given yet; an unset folder leaves AppPaths as it is.
struct Options {
    std::string command;
    std::string file;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> resources;
};

// Stored JSON texts are shown as JSON; any other text (a date, a name) as the text it is.
Json Shown(const std::string& text) {
    // The third argument makes a parse error come back as a discarded value instead of an
    // exception. Scalars are left as text too: a stored "123" parses, but is shown as the string
    // "123" and not as a number.
    Json parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && (parsed.is_object() || parsed.is_array())) return parsed;
    return text;
}

// Reads by the stored type, so numbers stay JSON numbers. The result of TypeOf is dereferenced
// unchecked: pass a key that the store holds, as Show does with those from Keys().
Json StoredValue(const engine::KeyValueStore& store, const std::string& key) {
    switch (*store.TypeOf(key)) {
        case engine::ValueType::Int:
            return store.GetInt(key);
        case engine::ValueType::Float:
            return store.GetFloat(key);
        case engine::ValueType::String:
            break;
    }
    return Shown(store.GetString(key));
}

}  // namespace

std::string SaveTool::Usage() {
    return "usage: lanehold-save show|init|check|export-backup FILE|import-backup FILE [--data-dir DIR] "
           "[--resources DIR]\n";
}

int SaveTool::Show(const engine::KeyValueStore& store, const Aes128Storage& aes, std::ostream& out,
                   std::ostream& err) {
    // The map sorts entries by their shown name and ordered_json keeps insertion order, so the
    // output does not depend on the order of Keys(). Nothing goes to `out` until every key has
    // been read.
    std::map<std::string, Json> shown;
    int problems = 0;
    for (const std::string& key : store.Keys()) {
        const std::optional<std::string> name = aes.KeyNameOf(key);
        // The suffix keeps a plain entry from sharing a map key with its enciphered twin, where
        // the later one would overwrite the earlier.
        if (!name) {
            // A plain "UserInfo" or "UserGoods" of an earlier version sits beside the enciphered one until
            // the game moves it; both are shown.
            shown[SaveFormat::IsEnciphered(key) ? key + " (plain)" : key] = StoredValue(store, key);
            continue;
        }
        // A value that fails to decode costs one entry, not the listing; the count then turns the
        // exit code into kExitProblems. Exceptions of other types go on to the caller.
        try {
            shown[*name] = Shown(aes.GetString(*name));
        } catch (const SaveDataError& e) {
            // The value is shown as it is stored, so that nothing is hidden from the person looking.
            shown[*name] = Json{{"undecodable", StoredValue(store, key)}};
            err << "lanehold-save: " << e.what() << "\n";
            ++problems;
        }
    }
    Json all = Json::object();
    for (auto& [key, value] : shown) all[key] = std::move(value);
    out << all.dump(2) << "\n";
    return problems == 0 ? kExitOk : kExitProblems;
}

int SaveTool::Init(engine::KeyValueStore& store, Aes128Storage& aes, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> keys = store.Keys();
    if (!keys.empty()) {
        err << "lanehold-save: the store already holds " << keys.size()
            << " values; init writes a new player only into an empty store, and nothing was changed\n";
        return kExitProblems;
    }
    // The starting data and both lists are written under one transaction, and the success line
    // follows Commit(), so a write that throws is not announced as a new player.
    engine::StoreTransaction transaction(store);
    UserMain::writeFirstStartData(store, aes);
    // What the game's first start adds when it reads the new player: the peasant and the whirlwind in
    // the first slots.
    store.SetString(JsonKey::PartyUnitList, R"(["PEASANT","NONE","NONE","NONE","NONE","NONE"])");
    store.SetString(JsonKey::SelectedSkillList, R"(["WHIRLWIND","NONE"])");
    transaction.Commit();
    // Fixed text, not read back from the store: a change to the starting data has to be repeated
    // here.
    out << "wrote a new player: 200 coins, the peasant and the whirlwind\n";
    return kExitOk;
}

int SaveTool::Check(const engine::KeyValueStore& store, const Aes128Storage& aes, std::ostream& out) {
    const std::vector<SaveDataError> problems = SaveFormat::FindProblems(store, aes, true);
    for (const SaveDataError& problem : problems) out << problem.what() << "\n";
    if (!problems.empty()) return kExitProblems;
    out << "ok: " << store.Keys().size() << " stored values, the player's record reads back as stored\n";
    return kExitOk;
}

int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    // Arguments are taken left to right, and the first --help or mistake ends the run: `--help
    // --bogus` prints the usage and succeeds, `--bogus --help` fails.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << Usage();
            return kExitOk;
        }
        if (arg == "--data-dir" || arg == "--resources") {
            // The next argument is taken as the folder even if it starts with a dash, and ++i
            // below keeps the loop from reading it again. When an option is repeated, the last
            // folder counts.
            if (i + 1 >= args.size()) {
                err << "lanehold-save: " << arg << " needs a folder\n" << Usage();
                return kExitFailure;
            }
            (arg == "--data-dir" ? options.dataDir : options.resources) = args[++i];
            continue;
        }
        if (arg.starts_with("-")) {
            err << "lanehold-save: unknown option " << arg << "\n" << Usage();
            return kExitFailure;
        }
        // The name is checked after the loop, so a wrong option is reported before an unknown
        // command.
        if (options.command.empty()) {
            options.command = arg;
        } else if (options.file.empty() &&
                   (options.command == "export-backup" || options.command == "import-backup")) {
            options.file = arg;
        } else {
            err << "lanehold-save: unexpected argument " << arg << "\n" << Usage();
            return kExitFailure;
        }
    }
    const std::string& command = options.command;
    if (command != "show" && command != "init" && command != "check" && command != "export-backup" &&
        command != "import-backup") {
        err << (command.empty() ? std::string("lanehold-save: no command\n")
                                : "lanehold-save: unknown command " + command + "\n")
            << Usage();
        return kExitFailure;
    }
    if (command == "export-backup" || command == "import-backup") {
        if (options.file.empty()) {
            err << "lanehold-save: " << command << " needs a FILE\n" << Usage();
            return kExitFailure;
        }
        err << "lanehold-save: " << command << " is not built yet\n";
        return kExitFailure;
    }

    // Set before DefaultPath() and LoadKeys() are called, so that both work with the folders given
    // here.
    if (options.dataDir) engine::AppPaths::Instance().SetDataDir(*options.dataDir);
    if (options.resources) engine::AppPaths::Instance().SetResourceRoot(*options.resources);
    const std::filesystem::path file = engine::SqliteKeyValueStore::DefaultPath();
    try {
        // Loaded before the store is opened: if this throws, init has not created a store file,
        // and the exit code is kExitFailure even when there is no store.
        const Aes128Storage::KeyTexts keys = Aes128Storage::LoadKeys();
        std::error_code ec;
        // A read-only command must not create a store where there is none.
        if (command != "init" && !std::filesystem::exists(file, ec)) {
            err << "lanehold-save: there is no save store at " << file.string() << "\n";
            return kExitProblems;
        }
        // `aes` works on `store`, so it is declared second and destroyed first.
        engine::SqliteKeyValueStore store(file);
        Aes128Storage aes(store, keys);
        if (command == "show") return Show(store, aes, out, err);
        if (command == "check") return Check(store, aes, out);
        // The command was checked above, so what is left here is init.
        return Init(store, aes, out, err);
    } catch (const std::exception& e) {
        err << "lanehold-save: " << e.what() << "\n";
        return kExitFailure;
    }
}
