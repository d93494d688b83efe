#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"
#include "engine/platform/DateTime.h"
#include "services/GameService.h"

namespace engine {
class KeyValueStore;
}
class LocalGameCenter;
class LocalNotifications;

// The game's reports to the game service and its reminders. Achievements earned while signed out wait
// in a queue kept in the store ("SaveArcID") and go out one every two seconds once the player is
// signed in; the service's accepted ones are kept under "SendArcID". Scores go out at once, or are
// dropped when signed out. Reminders of the gift are scheduled when the game loses focus or quits,
// kept out of the quiet hours (22:00 to 08:00).
//
// Registered as the GameService, so the rules' reports (stage clears, best endless scores) reach it.
class ThirdPartyManager final : public GameService {
  public:
    static constexpr const char* SaveArcID = "SaveArcID";
    static constexpr const char* SendArcID = "SendArcID";
    static constexpr float kSendInterval = 2.0f;

    enum class NotificationKind { GIFTBOX = 1, GIFTBOX_ADDDAYS_1 = 2 };

    // The live manager, created on first use.
    static ThirdPartyManager& Instance();
    static void ResetForTests();
    // Drops the manager and its hold on the store (a game restart, or the store closing); the next
    // Instance() starts empty.
    static void Release();
    // Whether the manager has been made with its store (the game's start-up); screens shown on their
    // own keep their switches in the store alone.
    static bool Created();

    // Creation with the store it keeps its lists in (which must outlive it), the game's language, the
    // game service and the notification service (the local ones unless given), then the start.
    void Create(engine::KeyValueStore& store, eLanguage language, LocalGameCenter* center = nullptr,
                LocalNotifications* notifications = nullptr);
    void Start();
    // The gift time of the time manager (the stored "PushBonusTime"); the reminders need it.
    void SetGiftTime(std::function<engine::DateTime()> giftTime) { m_GiftTime = std::move(giftTime); }
    // The two reminder texts (main-lobby texts 13 and 16).
    void SetReminderTexts(std::function<std::string()> title, std::function<std::string()> body);

    // Once a frame: the service's answers, the queue, the due reminders.
    void Update(float deltaSeconds);

    void sendAchievementCom(std::string_view achievement) override;
    void sendLeaderBoardCom(std::string_view leaderboard, std::int64_t score) override;
    void changePushKey();
    bool pushOn() const { return m_bPushOn; }

    // The application loses focus or quits: the reminders are scheduled again.
    void OnApplicationFocusLost() { ScheduleReminders(); }
    void OnApplicationQuit() { ScheduleReminders(); }

    // Quiet hours: 22:00-23:59 moves to 08:00 of the next day, 00:00-07:59 to 08:00 of the same day,
    // keeping the seconds.
    static engine::DateTime AdjustNotificationTime(const engine::DateTime& time);

    const std::vector<std::string>& pendingAchievements() const { return m_localAchiveID; }
    const std::vector<std::string>& acceptedAchievements() const { return m_sendArchiveID; }
    bool sendingAchievement() const { return m_bSendArchive; }
    bool sendingScore() const { return m_bSendLBoard; }

  private:
    void ScheduleReminders();
    void Send(const std::string& achievement);
    void Store(const char* key, const std::vector<std::string>& list);
    void Load(const char* key, std::vector<std::string>& list);
    static bool AddOnce(std::vector<std::string>& list, const std::string& id);
    bool SignedIn() const;
    LocalGameCenter& center() const;
    LocalNotifications& notifications() const;

    engine::KeyValueStore* m_pStore = nullptr;
    LocalGameCenter* m_pCenter = nullptr;
    LocalNotifications* m_pNotifications = nullptr;
    std::function<engine::DateTime()> m_GiftTime;
    std::function<std::string()> m_ReminderTitle;
    std::function<std::string()> m_ReminderBody;

    bool m_bPushOn = true;
    bool m_bSendArchive = false;
    bool m_bSendLBoard = false;
    std::vector<std::string> m_localAchiveID;
    std::vector<std::string> m_sendArchiveID;
    float m_nSendCheckTime = 0.0f;
};
