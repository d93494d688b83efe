/*
 * Joins the player's record to the cloud plug-in and to backup blobs. In the running game the
 * plug-in calls the adapter below, which builds the JSON text from UserMain and hands a restored
 * text back to it. SnapshotFromStore instead reads the members straight from a store, with no
 * UserMain involved. Incoming text from either route passes ParseObject, so UserMain is only ever
 * given a parsed JSON object.
 */
#include "progress/CloudSave.h"

#include <memory>
#include <utility>

#include "data/GameData.h"
#include "engine/platform/Platform.h"
#include "progress/JsonKey.h"
#include "progress/SaveDataError.h"
#include "progress/SaveFormat.h"
#include "progress/UserMain.h"
#include "services/CloudBlob.h"
#include "services/LocalProfile.h"
#include "services/PlatformPlugInAndroid.h"

namespace {

using Plug = PlatformPlugInAndroid;

class UserMainCloudData final : public Plug::CloudGameData {
  public:
    std::string BuildJson() override {
        // The record's own snapshot dates the backup at once; the date shown changes only once the
        // backup is written (SetSaveCloudDate), not for one that fails.
        const std::string shown = GameData::Instance().SaveCloudDate;
        const CloudSave::Json all = UserMain::Instance().get_AllGameData();
        // Put back before the shape checks, so a throw from them also leaves the old date showing.
        GameData::Instance().SaveCloudDate = shown;
        // A backup that a restore would refuse is not written: it would be reported as saved and lost.
        for (const char* key : {JsonKey::UserInfo, JsonKey::UserGoods, JsonKey::StageStarNum,
                                JsonKey::UnitList, JsonKey::SkillList})
            SaveFormat::CheckShape(key, all[key]);
        return all.dump();
    }
    void ApplyJson(const std::string& json) override {
        UserMain::Instance().set_AllGameData(ParseObject(json));
    }
    void SetSaveCloudDate(const std::string& date) override { GameData::Instance().SaveCloudDate = date; }

    static CloudSave::Json ParseObject(std::string_view json) {
        // With exceptions switched off, bad text gives a discarded value, which becomes a
        // SaveDataError. Its key is empty because the fault lies in the whole record, not in one
        // stored value.
        CloudSave::Json parsed = CloudSave::Json::parse(json, nullptr, false);
        if (parsed.is_discarded())
            throw SaveDataError({}, "the backup's record is not JSON text; nothing was restored");
        // Text such as `[1]` or `null` parses well but has no named members to restore.
        if (!parsed.is_object())
            throw SaveDataError({}, "the backup's record is not a JSON object; nothing was restored");
        return parsed;
    }
};

// Fits a plain done(ok) to the plug-in's callback by dropping its text argument. An empty `done`
// is allowed and is tested at the call.
std::function<void(bool, const std::string&)> Reporting(std::function<void(bool)> done) {
    return [done = std::move(done)](bool ok, const std::string&) {
        if (done) done(ok);
    };
}

}  // namespace

void CloudSave::Install() {
    Plug::Instance().SetGameData(std::make_shared<UserMainCloudData>());
    UserMain& user = UserMain::Instance();
    LocalProfile::Instance().Attach(user.hasStore() ? &user.store() : nullptr);
}

void CloudSave::Backup(std::function<void(bool ok)> done) {
    Plug::Instance().request(Plug::PlatformAction::SaveGameData, {}, Reporting(std::move(done)));
}

void CloudSave::Restore(std::function<void(bool ok)> done) {
    Plug::Instance().request(Plug::PlatformAction::LoadGameData, {}, Reporting(std::move(done)));
}

void CloudSave::CheckSaveDate() {
    Plug::Instance().request(Plug::PlatformAction::CheckSaveDate, {}, {});
}

CloudSave::Json CloudSave::SnapshotFromStore(const engine::KeyValueStore& store, const Aes128Storage& aes,
                                             const engine::DateTime& today) {
    // "UnitList" stands for the existence of a player. Read also checks its shape, so a damaged
    // list throws here before any other member is looked at.
    if (!SaveFormat::Read(store, aes, JsonKey::UnitList))
        throw SaveDataError(JsonKey::UnitList,
                            "no player record is stored (no \"UnitList\"); nothing to back up");
    // The members in the order the game's own backup writes them.
    constexpr const char* kMembers[] = {JsonKey::UserInfo,         JsonKey::UserGoods, JsonKey::StageStarNum,
                                        JsonKey::UnitList,         JsonKey::SkillList, JsonKey::PartyUnitList,
                                        JsonKey::SelectedSkillList};
    Json snapshot = Json::object();
    for (const char* key : kMembers) {
        std::optional<Json> value = SaveFormat::Read(store, aes, key);
        // An absent member is left out rather than written as null, which the shape checks would
        // refuse.
        if (value) snapshot[key] = std::move(*value);
    }
    snapshot[JsonKey::SaveCloudDate] = today.DateString();
    return snapshot;
}

std::string CloudSave::EncodeSnapshot(const Json& snapshot) {
    return CloudBlob::Encode(snapshot.dump());
}

CloudSave::Json CloudSave::DecodeSnapshot(std::string_view blob) {
    return UserMainCloudData::ParseObject(CloudBlob::Decode(blob));
}

void CloudSave::ApplyBlob(std::string_view blob) {
    // The blob is decoded and parsed before set_AllGameData is entered, so a throw at that stage
    // leaves the record untouched.
    UserMain::Instance().set_AllGameData(DecodeSnapshot(blob));
}
