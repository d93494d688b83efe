#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"

namespace engine {
class KeyValueStore;
}
class DesktopNotifier;

// The local notification service of a desktop build: reminders are kept in the save store under
// "LocalNotifications" (a JSON array, so that `lanehold-save show` lists them), and each is shown
// through the desktop's notification service once it is due while the game runs (Poll), in the
// background or not. A desktop has no one to show them while the game is closed; the next start
// cancels them with the rest, as on a phone the start cancels those still to come.
class LocalNotifications {
  public:
    static constexpr const char* kStoreKey = "LocalNotifications";
    // The channel every reminder goes to.
    static constexpr const char* kChannelId = "Game Channel";
    static constexpr const char* kChannelDescription = "Game notifications";
    static constexpr const char* kSmallIcon = "icon_small";

    struct Reminder {
        std::int32_t id = 0;  // the notification kind
        engine::DateTime at;
        std::string title;
        std::string body;
        bool operator==(const Reminder&) const = default;
    };

    static LocalNotifications& Instance();
    static void ResetForTests();

    // `store` must outlive the attachment; nullptr keeps the reminders for the process only.
    void Attach(engine::KeyValueStore* store);
    // The desktop side; the D-Bus one unless a test gives another.
    void SetNotifier(DesktopNotifier* notifier) { m_pNotifier = notifier; }

    // A reminder of the same id replaces the one scheduled before.
    void Schedule(const Reminder& reminder);
    void CancelAll();
    std::vector<Reminder> Scheduled() const;

    // Shows and forgets every reminder due at `now`; answers how many were shown.
    int Poll(const engine::DateTime& now);

  private:
    void Write(const std::vector<Reminder>& reminders);

    engine::KeyValueStore* m_pStore = nullptr;
    DesktopNotifier* m_pNotifier = nullptr;
    std::vector<Reminder> m_Memory;
    // The earliest reminder's time once read, so that polling every frame reads the store only when
    // something is due; unknown after every change.
    std::optional<engine::DateTime> m_NextDue;
    bool m_bNextDueKnown = false;
};
