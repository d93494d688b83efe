#pragma once
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"

// A whole career headless: a new player from first-start data plays the next stage with the "player"
// policy, spends coins and jewels through the record's own purchase rules by a stated strategy, replays
// a won stage when stuck, and goes on through NORMAL 5-12 into HARD. The record lives in memory only.
//
// Strategies (what a player spends on after every battle):
//  - cheapest: the cheapest useful purchase first, again and again while one is affordable: a level of
//    a party unit or a chosen skill, the base, the recharge, or a unit or skill that would join the
//    party (the six dearest units owned, the two newest skills).
//  - newest: every newly unlocked unit and skill is bought first, newest first, and the party is the
//    six units bought last; then as cheapest.
//  - keep: the first six units bought stay the party for good and no other unit is bought; then as
//    cheapest.
// A lost new stage is tried again at once after a first loss or when something was bought after the
// loss; after a second loss in a row the player replays the latest won stage (an easier one after a
// lost replay) for coins until something can be bought. A career ends at the
// last HARD stage asked for, or at a dead end: a new stage lost when no coin purchase is left and the
// jewels cover none (a stuck player earns no jewels), or tried kMaxAttempts times.
class Progression {
  public:
    using Json = nlohmann::ordered_json;

    enum class Strategy { Cheapest, Newest, Keep };

    struct Options {
        std::uint64_t seed = 1;
        Strategy strategy = Strategy::Cheapest;
        // HARD stages to clear after NORMAL 5-12 (0: stop at NORMAL 5-12).
        int hardStages = 12;
        // A bound on the whole career.
        int maxBattles = 1500;
        // Stop once this many NORMAL stages are cleared (60: all of them). For short samples.
        int normalStages = 60;
    };

    // What a career came to; also written as the summary line.
    struct Summary {
        int battles = 0;
        int firstClears = 0;
        int retries = 0;
        int replays = 0;
        // Battles, replays, first clears and first clears with two stars or more, per NORMAL world.
        struct World {
            int battles = 0;
            int replays = 0;
            int firstClears = 0;
            int twoStarClears = 0;
        };
        std::vector<World> worlds;
        // Battles until the last NORMAL stage asked for was cleared; 0 if it never was.
        int battlesToNormalEnd = 0;
        bool deadEnd = false;
        std::string stoppedAt;
        // The party's mean level at each NORMAL first clear, in stage order.
        std::vector<double> clearLevels;
        // The base and recharge levels when each NORMAL world was finished.
        std::vector<int> baseLevelByWorld;
        std::vector<int> rechargeLevelByWorld;
        int hardClears = 0;

        Json ToJson() const;
    };

    static constexpr int kMaxAttempts = 300;
    static constexpr int kStagesPerWorld = 12;
    static constexpr int kWorlds = 5;

    // The strategy's name ("cheapest", "newest", "keep"); false for an unknown one.
    static bool StrategyFromName(std::string_view name, Strategy& strategy);
    static std::string_view StrategyName(Strategy strategy);

    // The tables must be loaded and the battle's components registered (as for SimInputRunner). Takes
    // UserMain over for the run: the record is built on a store of its own. One JSON line per battle
    // goes to `lines` when given.
    static Summary Run(const Options& options, std::ostream* lines);

    // The designed curve's bounds, checked on careers of the first `worlds` NORMAL worlds (5: the whole
    // of NORMAL, where the battle count to NORMAL 5-12 is checked too):
    //  - no career ends at a dead end;
    //  - cheapest and newest careers: at most 30 % replays in all, 40 % in any world, and 150 to 250
    //    battles to NORMAL 5-12;
    //  - the party level of each first clear, averaged over the cheapest and newest careers, rises by at
    //    most 2 from one stage to the next; each world's opener asks at least the level of the world
    //    before's stage 9; world 1's last stage asks at least level 3;
    //  - at least 60 % of the first clears of cheapest and newest careers earn 2 stars or more.
    // One line for each bound a career or the sample breaks; none when the curve holds.
    struct Career {
        Strategy strategy = Strategy::Cheapest;
        Summary summary;
    };
    static std::vector<std::string> CurveFaults(const std::vector<Career>& careers, int worlds);

    // lanehold-sim progression [--seed N] [--strategy NAME] [--out FILE]: 0 when the career was played,
    // 1 with one message on `err` when the options, the resources or the output file cannot be used.
    static int Command(const std::vector<std::string>& args, std::ostream& err);
};
