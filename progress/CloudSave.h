#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/platform/DateTime.h"
#include "engine/storage/KeyValueStore.h"
#include "progress/Aes128Storage.h"

// The cloud backup of the player's record: the record's side of the platform plug-in (building the
// backed-up dictionary from UserMain and applying a restored one to it), and the same blob written to
// and read from a file for the save tool.
//
// A restored blob is checked whole before anything is written — every layer of the blob, the JSON
// text, and every member in the shape the save format requires — and then stored in one transaction,
// so that a bad or foreign blob changes nothing and a failed write leaves no half-restored record.
class CloudSave {
  public:
    using Json = nlohmann::ordered_json;

    CloudSave() = delete;

    // Registers the record with the platform plug-in and the local profile with the record's store
    // (call after UserMain has its store).
    static void Install();

    // The options screen's buttons; `done(ok)` reports the outcome after the notice is queued.
    static void Backup(std::function<void(bool ok)> done = {});
    static void Restore(std::function<void(bool ok)> done = {});
    // The backup date of the saved game, asked for when the options open.
    static void CheckSaveDate();

    // The backed-up dictionary read straight from a store, without the rest of the game: the stored
    // record members, each checked, and `today` as "SaveCloudDate". Throws SaveDataError naming the
    // first member that does not read, or when no record is stored.
    static Json SnapshotFromStore(const engine::KeyValueStore& store, const Aes128Storage& aes,
                                  const engine::DateTime& today);
    // The blob of a dictionary.
    static std::string EncodeSnapshot(const Json& snapshot);
    // The dictionary of a blob: every layer decoded and the JSON text parsed as an object; throws
    // std::runtime_error (CloudBlob::Error, SaveDataError) saying which layer is wrong.
    static Json DecodeSnapshot(std::string_view blob);
    // Decodes and applies a blob to the record attached to `store` in one transaction; throws, having
    // changed nothing, when the blob is bad.
    static void ApplyBlob(std::string_view blob);
};
