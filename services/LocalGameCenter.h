#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DateTime.h"

namespace engine {
class KeyValueStore;
}

// The game service of a desktop build: the achievements and leaderboards the game defines in
// "Settings/Achievements", the player's unlocked achievements and best runs kept in the save store.
// Like a real service it answers a report later, on the main thread (Pump, once a frame), and refuses
// an identifier it does not define.
class LocalGameCenter {
  public:
    using Json = nlohmann::ordered_json;
    using Answer = std::function<void(bool ok)>;

    static constexpr const char* kSettingsPath = "Settings/Achievements";
    static constexpr const char* kAchievementsKey = "GameServiceAchievements";
    static constexpr const char* kLeaderboardsKey = "GameServiceLeaderboards";
    // The best part-way progress reported for achievements not yet complete, in percent.
    static constexpr const char* kProgressKey = "GameServiceProgress";

    struct Achievement {
        std::string id;
        // By language code ("en", "pt_br"); every one of the fifteen languages is required.
        std::map<std::string, std::string> name;
        std::map<std::string, std::string> description;
    };
    struct Leaderboard {
        std::string id;
        std::string difficulty;  // NORMAL, HARD, HELL
        std::size_t keep = 10;   // best runs kept
    };
    struct Run {
        std::int64_t score = 0;
        engine::DateTime date;
        bool operator==(const Run&) const = default;
    };

    static LocalGameCenter& Instance();
    static void ResetForTests();

    // Reads the definitions; throws engine::ResourceError naming the file and the entry at fault.
    void LoadDefinitions();
    // The same check on JSON from anywhere (tests, check-data); `source` names it in the messages.
    void SetDefinitions(const Json& settings, std::string_view source);
    const std::vector<Achievement>& Achievements() const { return m_Achievements; }
    const std::vector<Leaderboard>& Leaderboards() const { return m_Leaderboards; }

    // `store` must outlive the attachment; nullptr keeps the records for the process only.
    void Attach(engine::KeyValueStore* store);

    // Reports; the answer comes with the next Pump.
    void ReportProgress(std::string_view achievement, double percent, Answer answer);
    void ReportScore(std::string_view leaderboard, std::int64_t score, Answer answer);
    // Delivers the answers of the reports made so far.
    void Pump();

    // Unlocked achievements with the moment each was first completed.
    std::map<std::string, engine::DateTime> Unlocked() const;
    // Every unlocked achievement, with its moment where the stored one reads (an unlock whose date was
    // damaged is still an unlock).
    std::map<std::string, std::optional<engine::DateTime>> UnlockedWithDates() const;
    // Part-way progress of achievements not unlocked, in percent (0 < p < 100).
    std::map<std::string, double> Progress() const;
    // A board's best runs, best first (the earlier of two equal scores first).
    std::vector<Run> Board(std::string_view leaderboard) const;

  private:
    const Achievement* FindAchievement(std::string_view id) const;
    const Leaderboard* FindLeaderboard(std::string_view id) const;
    Json Read(const char* key) const;
    void Write(const char* key, const Json& value);

    std::vector<Achievement> m_Achievements;
    std::vector<Leaderboard> m_Leaderboards;
    engine::KeyValueStore* m_pStore = nullptr;
    std::map<std::string, Json> m_Memory;
    std::deque<std::function<void()>> m_Answers;
};
