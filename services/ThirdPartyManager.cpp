/*
 * Queues and sends achievement reports, sends scores, and plans the gift reminders, with the
 * achievement lists and the push switch kept in a key-value store. Create must come first, as it
 * sets the store and loads both lists; Start then reads the switch. Update collects answers and
 * feeds the queue through Send, whose callback files each id as accepted or puts it back. Without
 * a store, the lists live in memory only and no reminder is scheduled.
 */
#include "services/ThirdPartyManager.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/TextData.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "services/LocalGameCenter.h"
#include "services/LocalNotifications.h"
#include "services/LocalProfile.h"

namespace {

// The one holder behind Instance, Created and Release; an empty pointer means that no manager
// exists.
std::unique_ptr<ThirdPartyManager>& Live() {
    static std::unique_ptr<ThirdPartyManager> manager;
    return manager;
}

}  // namespace

ThirdPartyManager& ThirdPartyManager::Instance() {
    auto& live = Live();
    if (!live) live = std::make_unique<ThirdPartyManager>();
    return *live;
}

bool ThirdPartyManager::Created() {
    // Looks without creating. A manager made by Instance but not yet given a store by Create does
    // not count.
    return Live() && Live()->m_pStore != nullptr;
}

void ThirdPartyManager::ResetForTests() {
    Release();
}

void ThirdPartyManager::Release() {
    Live().reset();
}

void ThirdPartyManager::SetReminderTexts(std::function<std::string()> title,
                                         std::function<std::string()> body) {
    m_ReminderTitle = std::move(title);
    m_ReminderBody = std::move(body);
}

LocalGameCenter& ThirdPartyManager::center() const {
    return m_pCenter != nullptr ? *m_pCenter : LocalGameCenter::Instance();
}

LocalNotifications& ThirdPartyManager::notifications() const {
    return m_pNotifications != nullptr ? *m_pNotifications : LocalNotifications::Instance();
}

bool ThirdPartyManager::SignedIn() const {
    return LocalProfile::Instance().IsSignedIn();
}

void ThirdPartyManager::Create(engine::KeyValueStore& store, eLanguage language, LocalGameCenter* center,
                               LocalNotifications* notifications) {
    m_pStore = &store;
    m_pCenter = center;
    m_pNotifications = notifications;
    // For Korean an absent switch stays absent until Start, which turns it on for whatever
    // language.
    if (language != eLanguage::ko && !store.HasKey(TextData::PushKey)) store.SetInt(TextData::PushKey, 1);
    // The parameter hides the method of the same name, hence this->. The call needs
    // m_pNotifications set, and clears what was scheduled before this start.
    this->notifications().CancelAll();
    Load(SendArcID, m_sendArchiveID);
    Load(SaveArcID, m_localAchiveID);
}

void ThirdPartyManager::Start() {
    if (m_pStore == nullptr) return;
    if (!m_pStore->HasKey(TextData::PushKey)) m_pStore->SetInt(TextData::PushKey, 1);
    m_bPushOn = m_pStore->GetInt(TextData::PushKey) == 1;
}

void ThirdPartyManager::Load(const char* key, std::vector<std::string>& list) {
    if (m_pStore == nullptr || !m_pStore->HasKey(key)) return;
    const auto stored = nlohmann::json::parse(m_pStore->GetString(key), nullptr, false);
    // Text that does not parse gives a discarded value, which is no array either, so both cases
    // leave the list and the stored text untouched.
    if (!stored.is_array()) {
        engine::Log::Warning(std::string("\"") + key +
                             "\" is not a list of achievements; it is left as it was");
        return;
    }
    list.clear();
    for (const auto& item : stored) {
        // The stored lists are written by this class; a repeated id in one is read once.
        if (item.is_string()) AddOnce(list, item.get<std::string>());
    }
}

void ThirdPartyManager::Store(const char* key, const std::vector<std::string>& list) {
    if (m_pStore == nullptr) return;
    try {
        m_pStore->SetString(key, nlohmann::json(list).dump());
    } catch (const std::exception& e) {
        // The list stays in memory and is written whole with the next addition.
        engine::Log::Warning(std::string("cannot store \"") + key + "\": " + e.what());
    }
}

// Keeps the order of arrival, which is the order of sending. The result tells callers whether the
// list changed, so that they write to the store only then.
bool ThirdPartyManager::AddOnce(std::vector<std::string>& list, const std::string& id) {
    if (std::find(list.begin(), list.end(), id) != list.end()) return false;
    list.push_back(id);
    return true;
}

void ThirdPartyManager::sendAchievementCom(std::string_view achievement) {
    if (achievement.empty()) return;
    const std::string id(achievement);
    if (!SignedIn()) {
        if (AddOnce(m_localAchiveID, id)) Store(SaveArcID, m_localAchiveID);
        return;
    }
    Send(id);
}

void ThirdPartyManager::Send(const std::string& id) {
    // Set before the report goes out, so that an answer arriving within the call itself can still
    // clear it.
    m_bSendArchive = true;
    // The id is captured by copy because the caller's string may be gone when the answer comes;
    // the manager itself must still exist then.
    center().ReportProgress(id, 100.0, [this, id](bool ok) {
        if (ok) {
            if (AddOnce(m_sendArchiveID, id)) Store(SendArcID, m_sendArchiveID);
        } else {
            // A refused id joins the back of the queue, so one that keeps failing does not hold up
            // the others.
            if (AddOnce(m_localAchiveID, id)) Store(SaveArcID, m_localAchiveID);
        }
        m_bSendArchive = false;
    });
}

void ThirdPartyManager::sendLeaderBoardCom(std::string_view leaderboard, std::int64_t score) {
    if (leaderboard.empty()) return;
    if (!SignedIn()) {
        engine::Log::Debug("LoginFailed");
        return;
    }
    m_bSendLBoard = true;
    center().ReportScore(leaderboard, score, [this](bool) { m_bSendLBoard = false; });
}

void ThirdPartyManager::changePushKey() {
    if (m_pStore == nullptr) return;
    m_pStore->SetInt(TextData::PushKey, m_bPushOn ? 0 : 1);
    // Read back from the store, so the flag shows what was really kept. Reminders already
    // scheduled are not touched; the next ScheduleReminders applies the change.
    m_bPushOn = m_pStore->GetInt(TextData::PushKey) == 1;
}

void ThirdPartyManager::Update(float deltaSeconds) {
    // Answers come first, so a report finished by this call frees the queue in the same frame.
    center().Pump();
    notifications().Poll(engine::Platform::Instance().Now());
    if (m_localAchiveID.empty() || !SignedIn()) return;
    // The timer runs only while something waits and the player is signed in. After a send, frames
    // of 0.5 s take it from 2.0 to 0.0 in four steps, and the fifth, at -0.5, sends the next id.
    // While an answer is awaited it goes on falling, so the next send follows at once.
    m_nSendCheckTime -= deltaSeconds;
    if (m_nSendCheckTime >= 0.0f || m_bSendArchive) return;
    m_nSendCheckTime = kSendInterval;
    const std::string id = m_localAchiveID.front();
    // Removed before sending: if a refusal came back within Send, AddOnce would find the id still
    // listed, and this erase would then lose it.
    m_localAchiveID.erase(m_localAchiveID.begin());
    Send(id);
}

engine::DateTime ThirdPartyManager::AdjustNotificationTime(const engine::DateTime& time) {
    // 23:15:40 becomes 08:00:40 on the next day, while 21:59 passes unchanged.
    if (time.hour >= 22) {
        engine::DateTime next = time.Date().AddDays(1);
        next.hour = 8;
        next.second = time.second;
        return next;
    }
    if (time.hour < 8) {
        engine::DateTime morning = time.Date();
        morning.hour = 8;
        morning.second = time.second;
        return morning;
    }
    return time;
}

void ThirdPartyManager::ScheduleReminders() {
    LocalNotifications& service = notifications();
    // Cancelling first makes repeated calls replace the reminders instead of piling them up.
    service.CancelAll();
    if (m_pStore == nullptr) return;
    // Read again because the switch may have been changed in the store without going through
    // changePushKey.
    m_bPushOn = m_pStore->GetInt(TextData::PushKey) == 1;
    if (!m_bPushOn || !m_GiftTime) return;
    const engine::DateTime gift = m_GiftTime();
    const std::string title = m_ReminderTitle ? m_ReminderTitle() : TextData::Instance().MainLobbyText(13);
    const std::string body = m_ReminderBody ? m_ReminderBody() : TextData::Instance().MainLobbyText(16);
    // The test uses the gift time before the quiet-hours shift. Once the gift is due, only the
    // reminder for a day later is scheduled.
    if (gift > engine::Platform::Instance().Now())
        service.Schedule({static_cast<std::int32_t>(NotificationKind::GIFTBOX), AdjustNotificationTime(gift),
                          title, body});
    service.Schedule({static_cast<std::int32_t>(NotificationKind::GIFTBOX_ADDDAYS_1),
                      AdjustNotificationTime(gift.AddDays(1)), title, body});
}
