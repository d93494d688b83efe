#include "progress/SaveTool.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string_view>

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

// Deeper JSON is shown as its stored text: printing it as JSON would recurse once per level.
constexpr int kMaxShownDepth = 256;

// The deepest nesting of arrays and objects in a JSON text, counted without parsing it, up to `limit`+1.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8 either.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// The key as JSON text, for messages: bytes that are not UTF-8 show as U+FFFD.
std::string Named(const std::string& key) {
    return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// What `show` prints for each value, and the problems it met on the way, each naming its key.
class Shower {
  public:
    explicit Shower(std::ostream& err) : err_(err) {}

    // Stored JSON texts are shown as JSON; any other text (a date, a name) as the text it is.
    Json Shown(const std::string& key, const std::string& text) {
        if (!IsUtf8(text)) {
            Problem(key, "is not UTF-8 text; it is shown with U+FFFD in place of each byte that is not");
            return text;
        }
        if (NestingDepth(text, kMaxShownDepth) > kMaxShownDepth) {
            Problem(key, "is nested deeper than " + std::to_string(kMaxShownDepth) +
                             " levels; it is shown as its stored text");
            return text;
        }
        Json parsed = Json::parse(text, nullptr, false);
        if (!parsed.is_discarded() && (parsed.is_object() || parsed.is_array())) return parsed;
        return text;
    }

    Json StoredValue(const engine::KeyValueStore& store, const std::string& key) {
        if (!IsUtf8(key)) Problem(key, "is a key that is not UTF-8 text");
        switch (*store.TypeOf(key)) {
            case engine::ValueType::Int:
                return store.GetInt(key);
            case engine::ValueType::Float:
                return store.GetFloat(key);
            case engine::ValueType::String:
                break;
        }
        return Shown(key, store.GetString(key));
    }

    void Problem(const std::string& key, const std::string& what) {
        err_ << "lanehold-save: the value of " << Named(key) << " " << what << "\n";
        ++problems_;
    }
    void Problem(const std::string& message) {
        err_ << "lanehold-save: " << message << "\n";
        ++problems_;
    }
    int problems() const { return problems_; }

  private:
    std::ostream& err_;
    int problems_ = 0;
};

std::string NoRecord(const engine::KeyValueStore& store) {
    return "no player record: the store holds " + std::to_string(store.Keys().size()) +
           " other values and none of the player's record";
}

}  // namespace

std::string SaveTool::Usage() {
    return "usage: lanehold-save show|init|check|export-backup FILE|import-backup FILE [--data-dir DIR] "
           "[--resources DIR]\n";
}

int SaveTool::Show(const engine::KeyValueStore& store, const Aes128Storage& aes, std::ostream& out,
                   std::ostream& err) {
    Shower shower(err);
    std::map<std::string, Json> shown;
    for (const std::string& key : store.Keys()) {
        const std::optional<std::string> name = aes.KeyNameOf(key);
        if (!name) {
            // A plain "UserInfo" or "UserGoods" of an earlier version sits beside the enciphered one until
            // the game moves it; both are shown.
            shown[SaveFormat::IsEnciphered(key) ? key + " (plain)" : key] = shower.StoredValue(store, key);
            continue;
        }
        try {
            shown[*name] = shower.Shown(*name, aes.GetString(*name));
        } catch (const SaveDataError& e) {
            // The value is shown as it is stored, so that nothing is hidden from the person looking.
            shown[*name] = Json{{"undecodable", shower.StoredValue(store, key)}};
            shower.Problem(e.what());
        }
    }
    Json all = Json::object();
    for (auto& [key, value] : shown) all[key] = std::move(value);
    out << all.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    if (!SaveFormat::HasAnyRecordKey(store, aes)) shower.Problem(NoRecord(store));
    return shower.problems() == 0 ? kExitOk : kExitProblems;
}

int SaveTool::Init(engine::KeyValueStore& store, Aes128Storage& aes, std::ostream& out, std::ostream& err) {
    // Settings such as the sound switches may already be stored; only a player's record is never
    // written over.
    if (SaveFormat::HasAnyRecordKey(store, aes)) {
        err << "lanehold-save: the store already holds a player's record; init writes a new player only "
               "into a store without one, and nothing was changed\n";
        return kExitProblems;
    }
    engine::StoreTransaction transaction(store);
    UserMain::writeFirstStartData(store, aes);
    // What the game's first start adds when it reads the new player: the peasant and the whirlwind in
    // the first slots.
    store.SetString(JsonKey::PartyUnitList, R"(["PEASANT","NONE","NONE","NONE","NONE","NONE"])");
    store.SetString(JsonKey::SelectedSkillList, R"(["WHIRLWIND","NONE"])");
    transaction.Commit();
    out << "wrote a new player: 200 coins, the peasant and the whirlwind\n";
    return kExitOk;
}

int SaveTool::Check(const engine::KeyValueStore& store, const Aes128Storage& aes, std::ostream& out) {
    if (!SaveFormat::HasAnyRecordKey(store, aes)) {
        out << NoRecord(store) << "\n";
        return kExitProblems;
    }
    const std::vector<SaveDataError> problems = SaveFormat::FindProblems(store, aes, true);
    for (const SaveDataError& problem : problems) out << problem.what() << "\n";
    if (!problems.empty()) return kExitProblems;
    out << "ok: " << store.Keys().size() << " stored values, the player's record reads back as stored\n";
    return kExitOk;
}

int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << Usage();
            return kExitOk;
        }
        if (arg == "--data-dir" || arg == "--resources") {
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

    if (options.dataDir) engine::AppPaths::Instance().SetDataDir(*options.dataDir);
    if (options.resources) engine::AppPaths::Instance().SetResourceRoot(*options.resources);
    const std::filesystem::path file = engine::SqliteKeyValueStore::DefaultPath();
    try {
        const Aes128Storage::KeyTexts keys = Aes128Storage::LoadKeys();
        std::error_code ec;
        // A read-only command must not create a store where there is none.
        if (command != "init" && !std::filesystem::exists(file, ec)) {
            err << "lanehold-save: there is no save store at " << file.string() << "\n";
            return kExitProblems;
        }
        // show and check read the file as it is: SQLite opens it read-only, so a foreign database is
        // not switched to another journal or given a table, and a write-ahead log is not folded.
        engine::SqliteKeyValueStore store(file, command == "init"
                                                    ? engine::SqliteKeyValueStore::Access::ReadWrite
                                                    : engine::SqliteKeyValueStore::Access::ReadOnly);
        Aes128Storage aes(store, keys);
        if (command == "show") return Show(store, aes, out, err);
        if (command == "check") return Check(store, aes, out);
        return Init(store, aes, out, err);
    } catch (const engine::NotAStoreError& e) {
        err << "lanehold-save: " << e.what() << "\n";
        return kExitProblems;
    } catch (const std::exception& e) {
        err << "lanehold-save: " << e.what() << "\n";
        return kExitFailure;
    }
}
