/*
 * Keeps a list of timed reminders, as JSON text in the attached store or else in process memory,
 * and hands those that have come due to the desktop notifier. Scheduling and showing both read the
 * whole list, edit a copy and write it back. Each write also forgets the cached next due time,
 * which otherwise lets Poll return without reading the list. No timer runs here, so a reminder
 * appears only when Poll is called.
 */
#include "services/LocalNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "services/DesktopNotifier.h"

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

LocalNotifications& LocalNotifications::Instance() {
    static LocalNotifications service;
    return service;
}

void LocalNotifications::ResetForTests() {
    Instance() = LocalNotifications();
}

void LocalNotifications::Attach(engine::KeyValueStore* store) {
    m_pStore = store;
    // The cached time belongs to the previous list; kept, it could make Poll pass over reminders
    // already due in the new store.
    m_bNextDueKnown = false;
}

std::vector<LocalNotifications::Reminder> LocalNotifications::Scheduled() const {
    if (m_pStore == nullptr) return m_Memory;
    std::vector<Reminder> reminders;
    // With exceptions off, text that does not parse gives a discarded value, which is no array and
    // so takes the warning path.
    const Json stored = Json::parse(m_pStore->GetString(kStoreKey, "[]"), nullptr, false);
    if (!stored.is_array()) {
        // Reminders are only a courtesy: a damaged list is dropped with a warning, never fatal.
        engine::Log::Warning(std::string("\"") + kStoreKey + "\" is not a list of reminders; it is ignored");
        return reminders;
    }
    for (const Json& item : stored) {
        if (!item.is_object()) continue;
        const auto at = engine::DateTime::Parse(item.value("at", ""));
        // An entry without a readable time or a whole-number id is skipped alone, and the next
        // Write leaves it out of the store.
        if (!at || !item.contains("id") || !item["id"].is_number_integer()) continue;
        reminders.push_back(
            {item["id"].get<std::int32_t>(), *at, item.value("title", ""), item.value("body", "")});
    }
    return reminders;
}

void LocalNotifications::Write(const std::vector<Reminder>& reminders) {
    m_bNextDueKnown = false;
    if (m_pStore == nullptr) {
        m_Memory = reminders;
        return;
    }
    if (reminders.empty()) {
        m_pStore->DeleteKey(kStoreKey);
        return;
    }
    Json list = Json::array();
    for (const Reminder& r : reminders)
        list.push_back({{"id", r.id},
                        {"at", r.at.ToString()},
                        {"channel", kChannelId},
                        {"title", r.title},
                        {"body", r.body}});
    m_pStore->SetString(kStoreKey, list.dump());
}

void LocalNotifications::Schedule(const Reminder& reminder) {
    std::vector<Reminder> reminders = Scheduled();
    // Removing before adding keeps at most one reminder per id.
    std::erase_if(reminders, [&](const Reminder& r) { return r.id == reminder.id; });
    reminders.push_back(reminder);
    std::sort(reminders.begin(), reminders.end(), [](const Reminder& a, const Reminder& b) {
        return a.at < b.at || (a.at == b.at && a.id < b.id);
    });
    Write(reminders);
}

void LocalNotifications::CancelAll() {
    Write({});
}

int LocalNotifications::Poll(const engine::DateTime& now) {
    // A known but empty time means that nothing is scheduled. With the next one due at 10:00, a
    // poll at 09:59 returns here and one at 10:00 goes on.
    if (m_bNextDueKnown && (!m_NextDue || now < *m_NextDue)) return 0;
    std::vector<Reminder> reminders = Scheduled();
    std::vector<Reminder> due;
    std::erase_if(reminders, [&](const Reminder& r) {
        if (r.at > now) return false;
        due.push_back(r);
        return true;
    });
    // The next due time is worked out only when nothing is due. After a showing, Write leaves it
    // unknown and the following Poll reads the list again.
    if (due.empty()) {
        m_NextDue.reset();
        for (const Reminder& r : reminders)
            if (!m_NextDue || r.at < *m_NextDue) m_NextDue = r.at;
        m_bNextDueKnown = true;
        return 0;
    }
    // Forgotten before they are shown, so that a crash while showing cannot show them twice.
    Write(reminders);
    DesktopNotifier& notifier = m_pNotifier != nullptr ? *m_pNotifier : DesktopNotifier::System();
    for (const Reminder& r : due) notifier.Show(r.title, r.body);
    return static_cast<int>(due.size());
}
