/*
 * Turns two stored moments into time left against the platform clock. The readers go through
 * readMoment, which fills an absent key and parses the text, and Until then subtracts now.
 * set_GiftBoxTime writes the next moment to the same store, so UserMain needs an attached store
 * first.
 */
#include "progress/TimeManager.h"

#include <memory>

#include "engine/platform/Platform.h"
#include "progress/JsonKey.h"
#include "progress/SaveFormat.h"
#include "progress/UserMain.h"

namespace {

std::unique_ptr<TimeManager>& TheInstance() {
    static std::unique_ptr<TimeManager> instance;
    return instance;
}

// Signed whole seconds: a moment 90 seconds ago gives -90, which is how an open gift box shows.
std::chrono::seconds Until(const engine::DateTime& moment) {
    return std::chrono::seconds(moment.SecondsSinceEpoch() -
                                engine::Platform::Instance().Now().SecondsSinceEpoch());
}

}  // namespace

TimeManager& TimeManager::Instance() {
    if (!TheInstance()) TheInstance() = std::make_unique<TimeManager>();
    return *TheInstance();
}

void TimeManager::ResetForTests() {
    TheInstance().reset();
}

engine::DateTime TimeManager::readMoment(const char* key) {
    engine::KeyValueStore& store = UserMain::Instance().store();
    if (!store.HasKey(key)) store.SetString(key, engine::Platform::Instance().Now().ToString());
    // Checked before GetString, so that a number under this key is reported by name instead of
    // being parsed as text.
    if (store.TypeOf(key) != engine::ValueType::String)
        throw SaveDataError(key, std::string("stored value \"") + key + "\" is a number, not text");
    return SaveFormat::ParseMoment(key, store.GetString(key));
}

std::chrono::seconds TimeManager::get_GiftBoxTime() {
    return Until(readMoment(JsonKey::PushBonusTime));
}

void TimeManager::set_GiftBoxTime() {
    UserMain::Instance().store().SetString(JsonKey::PushBonusTime,
                                           engine::Platform::Instance().Now().AddDays(1).ToString());
}

engine::DateTime TimeManager::get_GiftBoxSaveTime() {
    return readMoment(JsonKey::PushBonusTime);
}

std::chrono::seconds TimeManager::get_RewardAdTime() {
    return Until(readMoment(JsonKey::RewardAdTime));
}
