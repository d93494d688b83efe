/*
 * Keeps each saved game as one JSON file and replaces that file whole on a commit. Open turns the
 * file into a Snapshot, whose sequence number later tells Commit whether the file has changed in
 * between. Commit reads the file again, settles any conflict, writes a temporary file, flushes it
 * and renames it into place. The folder path is the only state, so nothing is cached between
 * calls. A file that Open refuses makes Commit throw as well, until SetAside has moved it away.
 */
#include "services/SavedGames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AppPaths.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "lanehold-saved-game";
constexpr int kFormatVersion = 1;

// Accepts 1 to 64 ASCII letters, digits, underscores or hyphens. Dots and slashes fail, so neither
// ".." nor "a/b" can become part of a path.
bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Reads errno, so it must be called right after the call that failed, before anything else can
// change the value.
std::string SystemError(const std::string& what, const std::filesystem::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

void WriteAll(int fd, std::string_view text, const std::filesystem::path& file) {
    while (!text.empty()) {
        // write may take only part of the text: if 4 of 10 bytes go out, the loop comes round with
        // the other 6. A call interrupted by a signal (EINTR) is repeated with the same text.
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw SavedGames::Error(SystemError("cannot write", file));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Flushing the folder makes the rename itself durable, but it is best effort: the rename is
    // already done, so a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path SavedGames::DefaultFolder() {
    return engine::AppPaths::Instance().DataDir() / "cloud";
}

SavedGames::SavedGames(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path SavedGames::FileOf(std::string_view name) const {
    // Names are the game's own constants; anything else could leave the folder, so it is refused.
    if (!ValidName(name)) throw Error("saved game name \"" + std::string(name) + "\" is not allowed");
    return folder_ / (std::string(name) + ".json");
}

SavedGames::Snapshot SavedGames::Open(std::string_view name) const {
    Snapshot snapshot;
    snapshot.name = std::string(name);
    const std::filesystem::path file = FileOf(name);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return snapshot;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(SystemError("cannot read", file));
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off the parser returns a discarded value for bad JSON, which the
    // check below turns into an Error naming the file.
    const Json stored = Json::parse(text.str(), nullptr, false);
    const auto bad = [&file](const std::string& why) { return Error(file.string() + ": " + why); };
    if (stored.is_discarded() || !stored.is_object()) throw bad("not a saved game (not a JSON object)");
    if (stored.value("format", "") != kFormat || stored.value("version", 0) != kFormatVersion)
        throw bad("not a saved game of this version");
    // The reference returned points into the parsed document, so it must not outlive this call of
    // Open.
    const auto member = [&](const char* key, Json::value_t type) -> const Json& {
        const auto found = stored.find(key);
        if (found == stored.end() || found->type() != type)
            throw bad(std::string("member \"") + key + "\" is wrong");
        return *found;
    };
    snapshot.exists = true;
    snapshot.data = member("data", Json::value_t::string).get<std::string>();
    const Json& meta = member("metadata", Json::value_t::object);
    const auto committed = engine::DateTime::Parse(meta.value("committedAt", ""));
    if (!committed || !meta.contains("playedTimeMs") || !meta["playedTimeMs"].is_number_integer() ||
        !meta.contains("sequence") || !meta["sequence"].is_number_unsigned() ||
        !meta.contains("description") || !meta["description"].is_string())
        throw bad("its metadata is damaged");
    snapshot.metadata.committedAt = *committed;
    snapshot.metadata.playedTimeMs = meta["playedTimeMs"].get<std::int64_t>();
    snapshot.metadata.sequence = meta["sequence"].get<std::uint64_t>();
    snapshot.metadata.description = meta["description"].get<std::string>();
    return snapshot;
}

SavedGames::CommitResult SavedGames::Commit(const Snapshot& snapshot, std::string_view data,
                                            Metadata metadata) {
    const std::filesystem::path file = FileOf(snapshot.name);
    const Snapshot stored = Open(snapshot.name);
    CommitResult result = CommitResult::Written;
    // With sequence 5 stored, a snapshot of sequence 5 is a plain write. A snapshot of sequence 4,
    // or one opened before the file existed, is a conflict. If the file has vanished since the
    // snapshot was opened, there is nothing to conflict with.
    if (stored.exists && (!snapshot.exists || stored.metadata.sequence != snapshot.metadata.sequence)) {
        // Another commit landed since this snapshot was opened: the most recent of the two stays.
        const bool storedNewer = stored.metadata.committedAt > metadata.committedAt;
        // Returns before anything is written. On equal commit times the new commit wins, as it
        // will get the higher sequence.
        if (storedNewer) return CommitResult::ConflictKeptStored;
        result = CommitResult::ConflictKeptNewer;
    }
    // Whatever sequence the caller passed is overwritten; numbering follows the stored file, not
    // the snapshot, so 5 on disk becomes 6.
    metadata.sequence = stored.exists ? stored.metadata.sequence + 1 : 1;

    Json out = Json::object();
    out["format"] = kFormat;
    out["version"] = kFormatVersion;
    out["metadata"] = {{"playedTimeMs", metadata.playedTimeMs},
                       {"description", metadata.description},
                       {"committedAt", metadata.committedAt.ToString()},
                       {"sequence", metadata.sequence}};
    out["data"] = std::string(data);
    const std::string text = out.dump(2) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) throw Error("cannot make the folder " + folder_.string() + ": " + ec.message());
    ::chmod(folder_.c_str(), 0700);
    const std::filesystem::path temp = file.string() + ".tmp";
    // O_TRUNC clears a temporary file left by an interrupted commit; mode 0600 keeps a newly made
    // one to its owner.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw Error(SystemError("cannot create", temp));
    try {
        WriteAll(fd, text, temp);
        // The flush must come before the rename, or a crash could leave the new name on a file
        // whose contents never reached the disk.
        if (::fsync(fd) != 0) throw Error(SystemError("cannot flush", temp));
    } catch (...) {
        ::close(fd);
        std::filesystem::remove(temp, ec);
        throw;
    }
    ::close(fd);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        // The error is built before the clean-up, because removing the file could change errno.
        const Error error(SystemError("cannot replace", file));
        std::filesystem::remove(temp, ec);
        throw error;
    }
    SyncFolder(folder_);
    return result;
}

void SavedGames::SetAside(std::string_view name) {
    const std::filesystem::path file = FileOf(name);
    // A game with no file (ENOENT) counts as already moved. Afterwards Open finds nothing and the
    // next commit starts again at sequence 1.
    if (::rename(file.c_str(), (file.string() + ".damaged").c_str()) != 0 && errno != ENOENT)
        throw Error(SystemError("cannot move aside", file));
    SyncFolder(folder_);
}

SavedGames::Metadata SavedGames::BackupMetadata(const engine::DateTime& now) {
    Metadata metadata;
    // Starting from a 64-bit hour makes the whole sum 64-bit. 13:05:09 gives 46800 + 300 + 9 =
    // 47109 seconds, stored as 47109000.
    metadata.playedTimeMs = (std::int64_t{now.hour} * 3600 + now.minute * 60 + now.second) * 1000;
    metadata.description = "Saved game at " + now.ToString();
    metadata.committedAt = now;
    return metadata;
}
