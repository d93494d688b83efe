#pragma once
#include <cstdint>
#include <string_view>

// The platform's game service as the game's rules see it: achievements earned and best scores for the
// leaderboards. Achievements and leaderboards are named by the game's own keys below; an implementation
// maps them to the service's identifiers, which are settings of that service, not of the rules.
//
// The game reaches the service through Instance(): the registered implementation, or the local one that
// only records what was asked (desktop builds without a service, tests, the simulator).
class GameService {
  public:
    // Stage 12 of each NORMAL world, and the last stage of HARD and of HELL.
    static constexpr std::string_view ClearNormalWorld1 = "ClearNormalWorld1";
    static constexpr std::string_view ClearNormalWorld2 = "ClearNormalWorld2";
    static constexpr std::string_view ClearNormalWorld3 = "ClearNormalWorld3";
    static constexpr std::string_view ClearNormalWorld4 = "ClearNormalWorld4";
    static constexpr std::string_view ClearNormalWorld5 = "ClearNormalWorld5";
    static constexpr std::string_view ClearHardWorld5 = "ClearHardWorld5";
    static constexpr std::string_view ClearHellWorld5 = "ClearHellWorld5";
    // The best endless score of each difficulty.
    static constexpr std::string_view EndlessNormal = "EndlessNormal";
    static constexpr std::string_view EndlessHard = "EndlessHard";
    static constexpr std::string_view EndlessHell = "EndlessHell";

    virtual ~GameService() = default;

    // Reports the achievement as fully complete; a repeated report is harmless.
    virtual void sendAchievementCom(std::string_view achievement) = 0;
    virtual void sendLeaderBoardCom(std::string_view leaderboard, std::int64_t score) = 0;

    static GameService& Instance();
    // `service` must outlive its registration; nullptr returns to the local implementation.
    static void Register(GameService* service);
    // Back to a fresh local implementation with nothing recorded.
    static void ResetForTests();
};
