#pragma once
#include <cstdint>
#include <string>

namespace engine {
class KeyValueStore;
}

// The rate-the-game question: after a won battle, once the player has come far enough on NORMAL
// (SHOW_REVIEW_STAGE_IDX), a NORMALPOP choice is queued for the result screen's OK. "Rate Now" opens the
// project's page (the setting "projectPage" of Settings/Links) and is never asked again; "Later" (or
// the back key) asks again after kRunsBetweenAsks more runs of the game. At most once per run.
//
// Stored values: "RunAppCount" counts the runs of the game (raised once per process when the record is
// first read); "RateOurGameKey" is 0 while never answered, kRated once rated, or the run on which the
// player said "Later".
namespace RateOurGame {

inline constexpr const char* kRunAppCountKey = "RunAppCount";
inline constexpr const char* kRateKey = "RateOurGameKey";
inline constexpr std::int64_t kRated = -1;
inline constexpr std::int64_t kRunsBetweenAsks = 3;

// Raises "RunAppCount" on the first call of the process; later calls (game restarts) do nothing.
void CountRun(engine::KeyValueStore& store);
// Queues the question when it is due; answers whether it did.
bool checkRateOurGame();
// The question's answer: true for "Rate Now".
void Answer(bool rate);
// The project page from the settings; empty (with an error naming the file) when it cannot be read.
std::string ProjectPageUrl();

// A fresh process, for tests.
void ResetForTests();

}  // namespace RateOurGame
