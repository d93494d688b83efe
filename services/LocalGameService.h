#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/GameService.h"

// The game service of a build that has none: it keeps what the game reported, in order, so that tests
// and tools can see it, and writes one debug-log line per report.
class LocalGameService final : public GameService {
  public:
    struct Score {
        std::string leaderboard;
        std::int64_t score = 0;
        bool operator==(const Score&) const = default;
    };

    void sendAchievementCom(std::string_view achievement) override;
    void sendLeaderBoardCom(std::string_view leaderboard, std::int64_t score) override;

    const std::vector<std::string>& Achievements() const { return m_Achievements; }
    const std::vector<Score>& Scores() const { return m_Scores; }
    void Clear();

  private:
    std::vector<std::string> m_Achievements;
    std::vector<Score> m_Scores;
};
