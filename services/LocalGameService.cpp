/*
 * Appends each named report to an in-memory list and logs it; repeats are kept, and each list
 * follows the order of its calls.
 */
#include "services/LocalGameService.h"

#include "engine/core/Log.h"

void LocalGameService::sendAchievementCom(std::string_view achievement) {
    // An empty name leaves neither a record nor a log line.
    if (achievement.empty()) return;
    m_Achievements.emplace_back(achievement);
    engine::Log::Debug("game service: achievement " + std::string(achievement));
}

void LocalGameService::sendLeaderBoardCom(std::string_view leaderboard, std::int64_t score) {
    if (leaderboard.empty()) return;
    m_Scores.push_back({std::string(leaderboard), score});
    engine::Log::Debug("game service: leaderboard " + std::string(leaderboard) + " score " +
                       std::to_string(score));
}

void LocalGameService::Clear() {
    m_Achievements.clear();
    m_Scores.clear();
}
