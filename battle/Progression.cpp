/*
 * Simulates a single player's career, battle by battle, and reports how it went. Command parses
 * the arguments, loads the tables and registers the battle components, and then calls Run, which
 * needs both done. Run lets a CareerRun alternate battles and purchases until the stages asked for
 * are cleared, a dead end is reached or the battle limit is hit. Both sides meet in the UserMain
 * singleton: battles run on its record, purchases change it, and the chosen party and skills must
 * be written back before the next battle. The finished Summary becomes a JSON line and can be
 * measured by CurveFaults.
 */
#include "battle/Progression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>

#include "battle/BattleComponents.h"
#include "battle/BattleEventSink.h"
#include "battle/SimInputRunner.h"
#include "battle/SimScenario.h"
#include "data/DataError.h"
#include "data/DefineClass.h"
#include "data/StageData.h"
#include "data/TableDataManager.h"
#include "engine/core/ResourceError.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "progress/Aes128Storage.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"

namespace {

using Json = Progression::Json;

// Limits the party under each strategy, and also decides when a keep player stops buying units and
// when a cheapest player starts to compare a new unit with the weakest member.
constexpr int kPartySize = 6;
// Replays that bought nothing before the new stage is tried again all the same.
constexpr int kIdleReplays = 10;
// Losses of a new stage in a row, nothing bought between them, before the player goes for coins.
constexpr int kLossesBeforeReplay = 2;
constexpr int kSkillSlots = 2;
// Well past a story battle's 300 s, so that only an end screen ends a run.
constexpr double kBattleSeconds = 600.0;

// What the battle told about its end.
class ResultSink : public BattleEventSink {
  public:
    void OnResult(eBattleState state, float remainTime, float /*elapsed*/, int /*score*/) override {
        // The time left is kept for a win alone, so after any other result RemainTime() stays 0.
        if (state == eBattleState::WIN) remainTime_ = remainTime;
    }
    // The verdict comes from here, not from OnResult. If this call never arrives, the state stays
    // INIT and the battle counts as lost with 0 stars.
    void OnEnd(eBattleState state, int stars, std::int64_t /*coins*/, std::int64_t /*jewels*/) override {
        state_ = state;
        stars_ = stars;
    }

    bool Won() const { return state_ == eBattleState::WIN; }
    int Stars() const { return stars_; }
    float RemainTime() const { return remainTime_; }

  private:
    eBattleState state_ = eBattleState::INIT;
    int stars_ = 0;
    float remainTime_ = 0.0f;
};

// One seed a battle, spread from the career's seed.
std::uint64_t BattleSeed(std::uint64_t seed, int battle) {
    // The battle number is added before the mixing, and each mixing step is reversible on 64 bits,
    // so two battles of one career never share a seed. Unsigned overflow wraps by definition,
    // which keeps the result the same on every platform.
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(battle);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// One purchase open at the moment it was listed. Only the name that matches the kind is set, the
// other stays NONE. The price is a snapshot, so a list of offers must be built anew after each
// purchase.
struct Offer {
    enum class Kind { Unit, Skill, Base, Recharge };
    Kind kind = Kind::Unit;
    eUnitName unit = eUnitName::NONE;
    eSkillName skill = eSkillName::NONE;
    GoodsPrice price;
    // A unit or skill not owned yet.
    bool isNew = false;
};

// Plays one career and is then used up: the counters and the purchase lists start at their
// first-start values and are not reset by Play.
class CareerRun {
  public:
    CareerRun(const Progression::Options& options, std::ostream* lines) : options_(options), lines_(lines) {}

    Progression::Summary Play();

  private:
    // What a unit brings to a battle as a player judges it: its summon cost (the tiers are priced by
    // strength) grown by a tenth for every level, as the stats grow.
    static double Strength(eUnitName name, std::int32_t level);
    static double Strength(eUnitName name);
    std::vector<eUnitName> Party() const;
    std::vector<eSkillName> Skills() const;
    void ApplyChoice() const;
    std::vector<Offer> Offers() const;
    bool Buy(const Offer& offer);
    // Replays can still make the player stronger: a coin purchase is left, or jewels cover one (jewels
    // come only from new stars, which a stuck player no longer earns).
    bool CanGrow() const;
    // Spends by the strategy; the purchases' names.
    std::vector<std::string> Spend();
    double MeanPartyLevel() const;
    Json PartyJson() const;
    Json SkillsJson() const;
    bool PlayBattle(eDungeonType difficulty, StageData stage, bool replay);

    // A reference, so the caller's options must outlive this object.
    const Progression::Options& options_;
    // May be null, in which case no battle lines are written.
    std::ostream* lines_;
    Progression::Summary summary_;
    // Purchase order, the first-start peasant and whirlwind first.
    std::vector<eUnitName> units_{eUnitName::PEASANT};
    std::vector<eSkillName> skills_{eSkillName::WHIRLWIND};
    // New NORMAL stages won so far. It decides when the career turns to HARD and when
    // battlesToNormalEnd is noted.
    int normalCleared_ = 0;
    // Whether the spending after the latest battle, new or replay, bought anything. Play reads it
    // to decide if the new stage is worth another try.
    bool lastBought_ = false;
    // How many stages before the latest won one the next replay goes. Each lost replay adds one,
    // and winning a new stage sets it back to 0.
    int replayBack_ = 0;
};

// A unit that costs 100 is worth 100 at level 1 and 120 at level 3, so a well-levelled cheap unit
// can outrank a dearer new one.
double CareerRun::Strength(eUnitName name, std::int32_t level) {
    return TableDataManager::Instance().get_UnitTable(name).m_nCost * (1.0 + 0.1 * (level - 1));
}

// A unit the player does not own is judged at level 1.
double CareerRun::Strength(eUnitName name) {
    const UnitData* unit = UserMain::Instance().get_UnitData(name);
    return Strength(name, unit ? unit->level() : 1);
}

// Works out the party from the purchase list without touching the record, so Offers can ask for it
// in the middle of a spending round, before ApplyChoice has stored anything.
std::vector<eUnitName> CareerRun::Party() const {
    std::vector<eUnitName> party;
    switch (options_.strategy) {
        case Progression::Strategy::Keep:
            // Purchase order never changes, so once six units are owned this prefix stays the same
            // for good.
            party.assign(units_.begin(), units_.begin() + std::min<std::size_t>(units_.size(), kPartySize));
            break;
        case Progression::Strategy::Newest:
            for (auto it = units_.rbegin(); it != units_.rend() && party.size() < kPartySize; ++it)
                party.push_back(*it);
            break;
        case Progression::Strategy::Cheapest: {
            // Strongest first. The stable sort leaves units of equal strength in purchase order,
            // so on a tie for the sixth place the unit owned longer stays in.
            party = units_;
            std::stable_sort(party.begin(), party.end(),
                             [this](eUnitName a, eUnitName b) { return Strength(a) > Strength(b); });
            if (party.size() > kPartySize) party.resize(kPartySize);
            break;
        }
    }
    return party;
}

// Keep holds on to the first two skills bought. The other strategies take the last two, so a newly
// bought skill always enters and pushes out the older one.
std::vector<eSkillName> CareerRun::Skills() const {
    std::vector<eSkillName> chosen;
    if (options_.strategy == Progression::Strategy::Keep) {
        chosen.assign(skills_.begin(), skills_.begin() + std::min<std::size_t>(skills_.size(), kSkillSlots));
    } else {
        for (auto it = skills_.rbegin(); it != skills_.rend() && chosen.size() < kSkillSlots; ++it)
            chosen.push_back(*it);
    }
    return chosen;
}

// Stores the choice in the record, where MeanPartyLevel, PartyJson and SkillsJson read it. It has
// to run after purchases and before the next battle, or those would still show the old party.
void CareerRun::ApplyChoice() const {
    UserMain& user = UserMain::Instance();
    user.set_PartyInfo(Party());
    user.set_SkillInfo(Skills());
}

// Lists what the strategy would consider buying now, whether or not the player can pay. Order
// matters: upgrades come before new units and skills, and Spend keeps the earlier of two equal
// prices. An empty price means no offer.
std::vector<Offer> CareerRun::Offers() const {
    const UserMain& user = UserMain::Instance();
    const TableDataManager& tables = TableDataManager::Instance();
    std::vector<Offer> offers;
    // Level upgrades are offered for party members only, so an owned unit that has dropped out of
    // the party is not raised while it stays out.
    const std::vector<eUnitName> party = Party();
    for (const eUnitName name : party)
        if (const std::optional<GoodsPrice> price = user.get_UnitPrice(name))
            offers.push_back({Offer::Kind::Unit, name, eSkillName::NONE, *price, false});
    for (const eSkillName name : Skills())
        if (const std::optional<GoodsPrice> price = user.get_SkillPrice(name))
            offers.push_back({Offer::Kind::Skill, eUnitName::NONE, name, *price, false});
    if (const std::optional<GoodsPrice> price = user.get_BasePrice())
        offers.push_back({Offer::Kind::Base, eUnitName::NONE, eSkillName::NONE, *price, false});
    if (const std::optional<GoodsPrice> price = user.get_RechargePrice())
        offers.push_back({Offer::Kind::Recharge, eUnitName::NONE, eSkillName::NONE, *price, false});

    // The first member sets the value, since starting the minimum from 0 would leave it at 0. It
    // matters to the cheapest strategy alone.
    double weakestInParty = 0.0;
    for (std::size_t i = 0; i < party.size(); ++i)
        weakestInParty = i == 0 ? Strength(party[i]) : std::min(weakestInParty, Strength(party[i]));
    // Newest unlocks first.
    const std::vector<eUnitName>& unlocked = user.unlockUnitList();
    for (auto it = unlocked.rbegin(); it != unlocked.rend(); ++it) {
        // Owned units were dealt with above through the party. The table row has to exist because
        // Strength reads the summon cost from it.
        if (user.haveUnit(*it) || !tables.DicUnitTable().Contains(*it)) continue;
        // Newest wants every unlocked unit. Keep wants one only while fewer than six are owned.
        // Cheapest wants one that fills a free place or, at level 1, beats the weakest member:
        // against a weakest strength of 120 a unit costing 120 is passed over, one costing 130 is
        // offered.
        bool useful = true;
        if (options_.strategy == Progression::Strategy::Keep)
            useful = units_.size() < kPartySize;
        else if (options_.strategy == Progression::Strategy::Cheapest)
            useful = party.size() < kPartySize || Strength(*it, 1) > weakestInParty;
        if (!useful) continue;
        if (const std::optional<GoodsPrice> price = user.get_UnitPrice(*it))
            offers.push_back({Offer::Kind::Unit, *it, eSkillName::NONE, *price, true});
    }
    const std::vector<eSkillName>& unlockedSkills = user.unlockSkillList();
    for (auto it = unlockedSkills.rbegin(); it != unlockedSkills.rend(); ++it) {
        if (user.haveSkill(*it) || !tables.DicSkillTable().Contains(*it)) continue;
        // Only keep turns new skills down, once both slots are filled. For the others a new skill
        // always joins the chosen two.
        if (options_.strategy == Progression::Strategy::Keep && skills_.size() >= kSkillSlots) continue;
        if (const std::optional<GoodsPrice> price = user.get_SkillPrice(*it))
            offers.push_back({Offer::Kind::Skill, eUnitName::NONE, *it, *price, true});
    }
    return offers;
}

// Each call in Play follows a Spend, which has already bought any coin or jewel offer the player
// could pay for unless the record refused it. In practice the answer therefore hangs on whether a
// coin offer is still open, at any price.
bool CareerRun::CanGrow() const {
    const UserMain& user = UserMain::Instance();
    for (const Offer& offer : Offers())
        if (offer.price.m_ePointType == ePointType::COIN ||
            user.playerPoint(offer.price.m_ePointType) >= offer.price.m_nAmount)
            return true;
    return false;
}

// The same call on the record buys a new unit or skill and raises an owned one. The purchase lists
// grow only when a new one was really bought, which keeps them free of duplicates and in purchase
// order.
bool CareerRun::Buy(const Offer& offer) {
    UserMain& user = UserMain::Instance();
    switch (offer.kind) {
        case Offer::Kind::Unit:
            if (!user.buyUnitLevel(offer.unit)) return false;
            if (offer.isNew) units_.push_back(offer.unit);
            return true;
        case Offer::Kind::Skill:
            if (!user.buySkillLevel(offer.skill)) return false;
            if (offer.isNew) skills_.push_back(offer.skill);
            return true;
        case Offer::Kind::Base:
            return user.buyBaseLevel();
        case Offer::Kind::Recharge:
            return user.buyRechargeLevel();
    }
    return false;
}

// To be called only after Buy has succeeded: the level is read from the record, so raising the
// base from 3 to 4 gives "base 4", and the entry of the unit or skill must already exist.
std::string OfferName(const Offer& offer) {
    const UserMain& user = UserMain::Instance();
    switch (offer.kind) {
        case Offer::Kind::Unit:
            return std::string(EnumName(offer.unit)) + " " +
                   std::to_string(user.get_UnitData(offer.unit)->level());
        case Offer::Kind::Skill:
            return std::string(EnumName(offer.skill)) + " " +
                   std::to_string(user.get_SkillData(offer.skill)->skillLv());
        case Offer::Kind::Base:
            return "base " + std::to_string(user.baseLev());
        case Offer::Kind::Recharge:
            return "recharge " + std::to_string(user.rechargeLev());
    }
    return {};
}

// Buys one thing at a time until nothing listed is affordable, then stores the resulting party and
// skills.
std::vector<std::string> CareerRun::Spend() {
    const UserMain& user = UserMain::Instance();
    std::vector<std::string> bought;
    const auto affordable = [&user](const Offer& offer) {
        return user.playerPoint(offer.price.m_ePointType) >= offer.price.m_nAmount;
    };
    for (;;) {
        // Rebuilt every round, because the last purchase may have changed prices, the party and
        // the money left. The pick points into this list, so it must not outlive the round.
        const std::vector<Offer> offers = Offers();
        const Offer* pick = nullptr;
        // The newest strategy takes the first affordable new offer whatever its price. Offers
        // lists new units before new skills, each with the latest unlock first.
        if (options_.strategy == Progression::Strategy::Newest)
            for (const Offer& offer : offers)
                if (offer.isNew && affordable(offer)) {
                    pick = &offer;
                    break;
                }
        // Coins go first, and jewels are looked at only when no coin offer can be paid. With 500
        // coins, 10 jewels and offers of 450 coins, 300 coins and 5 jewels, the 300-coin one is
        // picked. A pick already made for the newest strategy skips this search.
        for (const ePointType currency : {ePointType::COIN, ePointType::JEWEL}) {
            if (pick) break;
            for (const Offer& offer : offers)
                if (offer.price.m_ePointType == currency && affordable(offer) &&
                    (!pick || offer.price.m_nAmount < pick->price.m_nAmount))
                    pick = &offer;
        }
        // A refused purchase has to end the loop too, since the same offer would be picked again
        // forever.
        if (!pick || !Buy(*pick)) break;
        bought.push_back(OfferName(*pick));
    }
    // Runs even if nothing was bought, so the record always matches the strategy when the next
    // battle starts.
    ApplyChoice();
    return bought;
}

// Averages the party stored in the record. Places without an owned unit are left out of both sum
// and count, and an empty party gives 0.
double CareerRun::MeanPartyLevel() const {
    const UserMain& user = UserMain::Instance();
    double sum = 0.0;
    int count = 0;
    for (const eUnitName name : user.get_PartyInfo())
        if (const UnitData* unit = user.get_UnitData(name)) {
            sum += unit->level();
            ++count;
        }
    return count ? sum / count : 0.0;
}

Json CareerRun::PartyJson() const {
    const UserMain& user = UserMain::Instance();
    Json party = Json::array();
    for (const eUnitName name : user.get_PartyInfo())
        if (const UnitData* unit = user.get_UnitData(name))
            party.push_back({{"name", EnumName(name)}, {"level", unit->level()}});
    return party;
}

Json CareerRun::SkillsJson() const {
    const UserMain& user = UserMain::Instance();
    Json skills = Json::array();
    for (const eSkillName name : user.get_SkillInfo())
        if (const SkillData* skill = user.get_SkillData(name))
            skills.push_back({{"name", EnumName(name)}, {"level", skill->skillLv()}});
    return skills;
}

// Plays one battle on the record, counts it, spends what it earned and writes its line. Returns
// whether it was won. A replay never counts as a clear or a retry, whatever its result.
bool CareerRun::PlayBattle(eDungeonType difficulty, StageData stage, bool replay) {
    UserMain& user = UserMain::Instance();
    // Numbered from 1 over the whole career, replays included, so every battle gets its own seed.
    const int number = summary_.battles + 1;
    SimScenario scenario;
    scenario.source = "progression battle " + std::to_string(number);
    scenario.seed = BattleSeed(options_.seed, number);
    scenario.difficulty = difficulty;
    scenario.world = stage.worldNum();
    scenario.stage = stage.stageNum();
    scenario.policy = SimScenario::Policy::Player;
    scenario.maxSeconds = kBattleSeconds;

    Json line = Json::object();
    line["battle"] = number;
    line["difficulty"] = EnumName(difficulty);
    line["world"] = stage.worldNum();
    line["stage"] = stage.stageNum();
    line["kind"] = replay ? "replay" : "new";
    // Party, levels and money are noted before the battle, because the spending at the end of this
    // method changes them.
    line["party"] = PartyJson();
    line["skills"] = SkillsJson();
    line["baseLev"] = user.baseLev();
    line["rechargeLev"] = user.rechargeLev();
    line["coinsBefore"] = user.playerPoint(ePointType::COIN);
    line["jewelsBefore"] = user.playerPoint(ePointType::JEWEL);
    // Taken now so that a clear is recorded with the level that won it, not the level bought with
    // its reward.
    const double level = MeanPartyLevel();

    ResultSink result;
    SimInputRunner::RunOnRecord(scenario, result);
    ++summary_.battles;
    const bool won = result.Won();
    line["result"] = won ? "WIN" : "LOSE";
    line["stars"] = result.Stars();
    line["remainTime"] = won ? result.RemainTime() : 0.0f;
    // Read before Spend, so purchases do not show in these amounts. They first appear in the next
    // line's amounts before the battle.
    line["coinsAfter"] = user.playerPoint(ePointType::COIN);
    line["jewelsAfter"] = user.playerPoint(ePointType::JEWEL);

    const bool normal = difficulty == eDungeonType::NORMAL;
    // HARD battles have no per-world entry, hence the null. World numbers start at 1, and Play
    // must have sized the list before the first battle.
    Progression::Summary::World* world =
        normal ? &summary_.worlds[static_cast<std::size_t>(stage.worldNum() - 1)] : nullptr;
    if (world) ++world->battles;
    if (replay) {
        ++summary_.replays;
        if (world) ++world->replays;
    } else if (won) {
        ++summary_.firstClears;
        if (world) {
            ++world->firstClears;
            if (result.Stars() >= 2) ++world->twoStarClears;
            summary_.clearLevels.push_back(level);
            ++normalCleared_;
            // The twelfth stage closes a world. The levels noted are those it was won with, as
            // Spend has not run yet.
            if (stage.stageNum() == Progression::kStagesPerWorld) {
                summary_.baseLevelByWorld.push_back(user.baseLev());
                summary_.rechargeLevelByWorld.push_back(user.rechargeLev());
            }
            if (normalCleared_ == options_.normalStages) summary_.battlesToNormalEnd = summary_.battles;
        } else {
            ++summary_.hardClears;
        }
    } else {
        // Counts every lost battle on a new stage, the first loss included.
        ++summary_.retries;
    }
    const std::vector<std::string> bought = Spend();
    lastBought_ = !bought.empty();
    line["bought"] = bought;
    if (lines_) *lines_ << line.dump() << '\n';
    return won;
}

// Builds a fresh record in memory, then loops: try the new stage, or replay a won one for coins,
// until one of the stopping conditions holds.
Progression::Summary CareerRun::Play() {
    summary_.worlds.resize(Progression::kWorlds);
    engine::MemoryKeyValueStore store;
    // Drops any record left from earlier use, so the career begins from first-start data. The
    // store is attached before that data is set up.
    UserMain::releasePlayerData();
    UserMain& user = UserMain::Instance();
    user.attachStore(store, Aes128Storage::LoadKeys());
    user.set_UnitData();
    user.set_SkillData();
    user.update_userData();
    // The first battle comes before any Spend, so the starting party and skills have to be stored
    // here.
    ApplyChoice();

    // Losses on the new stage now being tried. Unlike lossesInARow, purchases and replays do not
    // reset it, so it can reach kMaxAttempts.
    int attempts = 0;
    int idleReplays = 0;
    // Losses of the new stage since the last purchase or replay.
    int lossesInARow = 0;
    bool tryTarget = true;
    while (summary_.battles < options_.maxBattles) {
        const bool normal = normalCleared_ < options_.normalStages;
        // With hardStages at 0 this ends the career as soon as the NORMAL stages asked for are
        // cleared.
        if (!normal && summary_.hardClears >= options_.hardStages) break;
        const eDungeonType difficulty = normal ? eDungeonType::NORMAL : eDungeonType::HARD;
        const StageData target = user.get_NowStage(difficulty);
        if (tryTarget) {
            if (PlayBattle(difficulty, target, false)) {
                attempts = 0;
                replayBack_ = 0;
                continue;
            }
            ++attempts;
            ++lossesInARow;
            idleReplays = 0;
        }
        if (attempts >= Progression::kMaxAttempts || !CanGrow()) {
            summary_.deadEnd = true;
            summary_.stoppedAt = std::string(EnumName(difficulty)) + " " + std::to_string(target.worldNum()) +
                                 "-" + std::to_string(target.stageNum());
            break;
        }
        // A first loss may be bad luck, and something bought after a loss may turn it: straight back to
        // the new stage. Otherwise coins from the latest won stage, until they buy something (or, with
        // nothing coming of it, another try).
        if (lastBought_) lossesInARow = 0;
        // With nothing bought, a count of 1 is below 2 and sends the player straight back to the
        // stage, while a count of 2 leads on to a replay.
        tryTarget = lastBought_ || lossesInARow < kLossesBeforeReplay;
        if (tryTarget) continue;
        lossesInARow = 0;
        // A player who has not yet won a HARD stage has none to replay and earns coins on NORMAL
        // instead.
        const eDungeonType replayDifficulty =
            user.getStageIndex(difficulty) ? difficulty : eDungeonType::NORMAL;
        const std::int32_t latest = user.getStageIndex(replayDifficulty);
        // Index 0 means no stage has been won at all, so there is nothing to replay and the new
        // stage is the only choice.
        if (latest == 0) {
            tryTarget = true;
            continue;
        }
        // The latest won stage, or an easier one after replays that were lost.
        const StageData won(latest);
        // Stages are counted from 0 across worlds so that stepping back can cross a world border.
        // From 2-3 the order is 14: one step back gives 13, stage 2-2, and three give 11, stage
        // 1-12. The lower limit of 0 holds the player at 1-1.
        const int order = std::max(
            0, (won.worldNum() - 1) * Progression::kStagesPerWorld + won.stageNum() - 1 - replayBack_);
        const StageData replay(order / Progression::kStagesPerWorld + 1,
                               order % Progression::kStagesPerWorld + 1);
        if (!PlayBattle(replayDifficulty, replay, true)) ++replayBack_;
        tryTarget = lastBought_ || ++idleReplays >= kIdleReplays;
    }
    // An empty stoppedAt therefore means that the stages asked for were cleared with battles to
    // spare.
    if (summary_.stoppedAt.empty() && summary_.battles >= options_.maxBattles)
        summary_.stoppedAt = "maxBattles";
    // The record is released while the store, a local of this method, still exists.
    UserMain::releasePlayerData();
    return summary_;
}

}  // namespace

// The ordered JSON type keeps the keys in the order they are added. The "summary" key tells this
// line from the battle lines, which do not have it.
Json Progression::Summary::ToJson() const {
    Json json = Json::object();
    json["summary"] = true;
    json["battles"] = battles;
    json["firstClears"] = firstClears;
    json["retries"] = retries;
    json["replays"] = replays;
    // A career without battles reports a share of 0 rather than dividing by zero.
    json["replayShare"] = battles ? static_cast<double>(replays) / battles : 0.0;
    json["battlesToNormalEnd"] = battlesToNormalEnd;
    json["deadEnd"] = deadEnd;
    json["stoppedAt"] = stoppedAt;
    json["hardClears"] = hardClears;
    Json perWorld = Json::array();
    for (const World& world : worlds)
        perWorld.push_back(
            {{"battles", world.battles},
             {"replays", world.replays},
             {"replayShare", world.battles ? static_cast<double>(world.replays) / world.battles : 0.0},
             {"firstClears", world.firstClears},
             {"twoStarClears", world.twoStarClears}});
    json["worlds"] = perWorld;
    Json levels = Json::array();
    // Rounded to one decimal for the output only, so 3.333 is written as 3.3. CurveFaults works on
    // the unrounded levels.
    for (const double level : clearLevels) levels.push_back(std::round(level * 10.0) / 10.0);
    json["clearLevels"] = levels;
    json["baseLevelByWorld"] = baseLevelByWorld;
    json["rechargeLevelByWorld"] = rechargeLevelByWorld;
    return json;
}

// Compares with the names StrategyName gives, so the two cannot drift apart. An unknown name
// leaves the strategy argument as it was.
bool Progression::StrategyFromName(std::string_view name, Strategy& strategy) {
    for (const Strategy candidate : {Strategy::Cheapest, Strategy::Newest, Strategy::Keep})
        if (StrategyName(candidate) == name) {
            strategy = candidate;
            return true;
        }
    return false;
}

// Checks each career by itself first, while summing levels and clears, then judges the sums.
// Worlds must be at least 1, as the level checks read the last stage of world 1.
std::vector<std::string> Progression::CurveFaults(const std::vector<Career>& careers, int worlds) {
    constexpr double kMaxReplayShare = 0.30;
    constexpr double kMaxWorldReplayShare = 0.40;
    constexpr int kMinBattles = 150;
    constexpr int kMaxBattles = 250;
    constexpr double kMaxLevelStep = 2.0;
    constexpr double kWorldOneLevel = 3.0;
    constexpr int kOpenerMatch = 9;
    constexpr double kMinTwoStarShare = 0.60;
    const auto share = [](int part, int whole) { return whole ? static_cast<double>(part) / whole : 0.0; };
    // Rounded for the message only. A share of 0.404 breaks the 0.40 bound and is still printed as
    // "40 %".
    const auto percent = [](double value) {
        return std::to_string(static_cast<int>(std::lround(value * 100))) + " %";
    };

    std::vector<std::string> faults;
    const std::size_t stages = static_cast<std::size_t>(worlds * kStagesPerWorld);
    std::vector<double> levels(stages, 0.0);
    int measured = 0;
    int firstClears = 0;
    int twoStars = 0;
    for (const Career& career : careers) {
        const Summary& summary = career.summary;
        const std::string name(StrategyName(career.strategy));
        if (summary.deadEnd) faults.push_back(name + ": a dead end at " + summary.stoppedAt);
        // Keep careers are held to the dead-end rule alone and do not enter the averages.
        if (career.strategy == Strategy::Keep) continue;
        int battles = 0;
        int replays = 0;
        for (int w = 0; w < worlds && w < static_cast<int>(summary.worlds.size()); ++w) {
            const Summary::World& world = summary.worlds[static_cast<std::size_t>(w)];
            battles += world.battles;
            replays += world.replays;
            firstClears += world.firstClears;
            twoStars += world.twoStarClears;
            if (share(world.replays, world.battles) > kMaxWorldReplayShare)
                faults.push_back(name + ": world " + std::to_string(w + 1) + " is " +
                                 percent(share(world.replays, world.battles)) + " replays");
        }
        if (share(replays, battles) > kMaxReplayShare)
            faults.push_back(name + ": " + percent(share(replays, battles)) + " replays");
        // Checked only when all of NORMAL is judged. A career that never got to the end has 0 here
        // and so falls below the minimum.
        if (worlds == kWorlds &&
            (summary.battlesToNormalEnd < kMinBattles || summary.battlesToNormalEnd > kMaxBattles))
            faults.push_back(name + ": NORMAL 5-12 after " + std::to_string(summary.battlesToNormalEnd) +
                             " battles");
        // A career that stopped early has no level for the later stages, so it is left out of the
        // mean altogether instead of pulling those stages down.
        if (summary.clearLevels.size() < stages) continue;
        for (std::size_t i = 0; i < stages; ++i) levels[i] += summary.clearLevels[i];
        ++measured;
    }
    // Without one complete career there is no level curve to judge, and the division below would
    // be by zero.
    if (measured) {
        for (double& level : levels) level /= measured;
        const auto stageName = [](std::size_t i) {
            return std::to_string(i / kStagesPerWorld + 1) + "-" + std::to_string(i % kStagesPerWorld + 1);
        };
        // The small tolerance keeps a step of exactly 2 from being reported because of rounding in
        // the mean.
        for (std::size_t i = 1; i < stages; ++i)
            if (levels[i] - levels[i - 1] > kMaxLevelStep + 1e-9)
                faults.push_back("NORMAL " + stageName(i) + " asks " +
                                 std::to_string(levels[i] - levels[i - 1]) +
                                 " levels more than the stage before");
        // For the second world the opener is index 12, stage 2-1, and its match is index 8, stage
        // 1-9.
        for (std::size_t w = 1; w < static_cast<std::size_t>(worlds); ++w) {
            const std::size_t opener = w * kStagesPerWorld;
            const std::size_t match = (w - 1) * kStagesPerWorld + kOpenerMatch - 1;
            if (levels[opener] + 1e-9 < levels[match])
                faults.push_back("NORMAL " + stageName(opener) + " asks less than " + stageName(match));
        }
        if (levels[kStagesPerWorld - 1] < kWorldOneLevel)
            faults.push_back("world 1 asks only level " + std::to_string(levels[kStagesPerWorld - 1]));
    }
    // Pooled over all counted careers and worlds, including careers too short for the level curve.
    if (firstClears > 0 && share(twoStars, firstClears) < kMinTwoStarShare)
        faults.push_back(percent(share(twoStars, firstClears)) + " of first clears earn 2 stars or more");
    return faults;
}

std::string_view Progression::StrategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::Cheapest:
            return "cheapest";
        case Strategy::Newest:
            return "newest";
        case Strategy::Keep:
            return "keep";
    }
    // Reached only by a value outside the enum.
    return "cheapest";
}

// Returns the summary in any case. The JSON line and the curve check are made only when there is a
// stream to write to, and the check only for a career asked to play all of NORMAL.
Progression::Summary Progression::Run(const Options& options, std::ostream* lines) {
    CareerRun career(options, lines);
    Summary summary = career.Play();
    if (lines) {
        Json json = summary.ToJson();
        json["strategy"] = StrategyName(options.strategy);
        json["seed"] = options.seed;
        // This career alone against the curve's bounds (the level curve is meant as a mean of careers).
        if (options.normalStages == kWorlds * kStagesPerWorld)
            json["curveFaults"] = CurveFaults({{options.strategy, summary}}, kWorlds);
        *lines << json.dump() << '\n';
        lines->flush();
    }
    return summary;
}

int Progression::Command(const std::vector<std::string>& args, std::ostream& err) {
    Options options;
    std::string outFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that comes last without a value matches no branch and ends in the usage
        // message with code 2.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--seed" && hasValue) {
            const std::string& text = args[++i];
            // The end pointer is checked as well as the error, because "12x" parses as 12 without
            // one. A minus sign, an empty text and a number beyond 64 bits are reported as errors.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
            if (error != std::errc() || end != text.data() + text.size()) {
                err << "lanehold-sim progression: --seed: \"" << text << "\" is not a whole number from 0 to "
                    << UINT64_MAX << '\n';
                return 1;
            }
        } else if (args[i] == "--strategy" && hasValue) {
            // The index moves to the value inside the condition, so the message below already
            // quotes the value and not the option.
            if (!StrategyFromName(args[++i], options.strategy)) {
                err << "lanehold-sim progression: --strategy: \"" << args[i]
                    << "\" is not a strategy (cheapest, newest or keep)\n";
                return 1;
            }
        } else if (args[i] == "--out" && hasValue) {
            outFile = args[++i];
        } else {
            err << "usage: lanehold-sim progression [--seed N] [--strategy NAME] [--out FILE]\n";
            return 2;
        }
    }
    std::ofstream file;
    // Opened before anything is loaded, so a path that cannot be written is reported before a
    // whole career is played.
    if (!outFile.empty()) {
        file.open(outFile, std::ios::binary | std::ios::trunc);
        if (!file) {
            err << "lanehold-sim progression: --out: " << outFile << " cannot be written\n";
            return 1;
        }
    }
    try {
        // The tables object stays in scope until the career is over. Loading and registering both
        // have to come before Run, which starts battles at once.
        TestUserDataManager tables;
        tables.testMode = true;
        tables.Awake(false);
        BattleComponents::Register();
        Run(options, outFile.empty() ? &std::cout : &file);
        engine::SceneManager::Shutdown();
    } catch (const SimScenarioError& e) {
        err << "lanehold-sim progression: " << e.what() << '\n';
        return 1;
    } catch (const DataError& e) {
        err << "lanehold-sim progression: " << e.what() << '\n';
        return 1;
    } catch (const engine::ResourceError& e) {
        err << "lanehold-sim progression: " << e.what() << '\n';
        return 1;
    }
    // Writes are buffered, so a full disk may show only here. Without the flush the command could
    // return 0 for a cut-off file.
    if (file.is_open() && !file.flush()) {
        err << "lanehold-sim progression: --out: " << outFile << " could not be written in full\n";
        return 1;
    }
    return 0;
}
