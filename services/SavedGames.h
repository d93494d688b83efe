#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/DateTime.h"

// The saved-games store of a desktop build: one file per saved game in the folder `cloud/` of the data
// folder (or the folder given), standing in for a game service's store with the same steps — open a
// saved game, read its data, commit new data with its metadata.
//
// A commit writes a new file beside the old one, flushes it to the disk and renames it over the old,
// so that a crash leaves the saved game wholly old or wholly new, never torn. Each commit carries a
// sequence number; a commit made on a snapshot that another commit has since replaced is a conflict,
// resolved by keeping the most recent commit (by its commit time, then by sequence number).
class SavedGames {
  public:
    struct Metadata {
        // The time of day of the commit, in milliseconds since midnight (what the service calls the
        // played time; it is not a duration and says nothing about which save is newer).
        std::int64_t playedTimeMs = 0;
        std::string description;
        // When the commit was made (game clock); what the conflict rule compares.
        engine::DateTime committedAt;
        std::uint64_t sequence = 0;
    };

    // What Open answers: whether the saved game exists yet, its data and metadata.
    struct Snapshot {
        std::string name;
        bool exists = false;
        std::string data;
        Metadata metadata;
    };

    enum class CommitResult { Written, ConflictKeptNewer, ConflictKeptStored };

    class Error : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // <data folder>/cloud.
    static std::filesystem::path DefaultFolder();

    explicit SavedGames(std::filesystem::path folder = DefaultFolder());

    // The saved game `name`; an absent one opens empty. Error when its file cannot be read or is not
    // one this store wrote (the message names the file).
    Snapshot Open(std::string_view name) const;
    // Writes `data` with `metadata` (its sequence is set here) over the saved game `snapshot` was
    // opened from. Error when the file cannot be written; the saved game is then as it was.
    CommitResult Commit(const Snapshot& snapshot, std::string_view data, Metadata metadata);

    // Moves a saved game that cannot be read out of the way ("<name>.json.damaged", replacing an older
    // one), so that the next backup can be written while the damaged file stays for a person to look at.
    void SetAside(std::string_view name);

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FileOf(std::string_view name) const;

    // The metadata the backup commits: the time of day as the played time, "Saved game at " and the
    // date and time as the description.
    static Metadata BackupMetadata(const engine::DateTime& now);

  private:
    std::filesystem::path folder_;
};
