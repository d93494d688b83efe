#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleEventSink.h"
#include "battle/SimScenario.h"

class BattleManager;

// Writes every battle played in the window as a lanehold-sim scenario, so that the battle can be shown
// again (lanehold --test-battle) or run headless (lanehold-sim run) with the same result and the same
// reports. It stands between the battle and the sink it had, passing every report on, and keeps the
// clicks on the battle's controls with the frame they came in; when the battle is left it writes
// `replays/<date>_<stage>.json` in the data folder and keeps the newest `kKept`.
//
// Only the windowed game switches it on (Enable); a battle then becomes a replay in two steps: Arm just
// before the battle scene is loaded gives the run its seed, and the battle manager's set-up attaches
// the recorder in front of its sink. A scenario's own battle is never armed, so it never records itself.
class ReplayRecorder : public BattleEventSink {
  public:
    static constexpr std::size_t kKept = 20;
    // Inputs of one battle kept without growing; a battle with more still records them all.
    static constexpr std::size_t kInputReserve = 4096;

    static ReplayRecorder& Instance();

    // Battles armed from now on are recorded into `folder`.
    void Enable(std::filesystem::path folder);
    void Disable();
    bool Enabled() const { return enabled_; }

    // A battle is about to be loaded: seeds the run's random numbers with a fresh seed and notes it.
    // Does nothing unless enabled. `seed` fixes the seed (tests).
    void Arm();
    void Arm(std::uint64_t seed);
    // The battle manager's set-up: when armed, reads the stage, the player and the speed, and puts the
    // recorder in front of the manager's sink.
    void Attach(BattleManager& manager);
    // Where a recorded battle's reports go on to; nullptr (the default) keeps the sink the manager had.
    void SetOutput(BattleEventSink* out) { output_ = out; }
    // A menu button was clicked, before it acts ("OnBtnPause", "OnBtnScreenClick", ...): handler names
    // that are not an input of their own are ignored.
    void OnMenuClick(std::string_view handlerName);

    // The replay as it stands (written at the battle's end).
    SimScenario::Json ToJson() const;
    // The file the last battle was written to; empty when none was or the write failed.
    const std::filesystem::path& LastWritten() const { return lastWritten_; }

    void OnState(eBattleState state) override { out_->OnState(state); }
    void OnSpawn(const Unit& unit) override { out_->OnSpawn(unit); }
    void OnUnitState(int id, eUnitState state) override { out_->OnUnitState(id, state); }
    void OnDamage(BattleTarget target, int amount, int hp) override { out_->OnDamage(target, amount, hp); }
    void OnHeal(BattleTarget target, int amount, int hp) override { out_->OnHeal(target, amount, hp); }
    void OnDeath(int id) override { out_->OnDeath(id); }
    void OnRemove(int id) override { out_->OnRemove(id); }
    void OnEffect(eEffect effect, engine::Vec3 position) override { out_->OnEffect(effect, position); }
    void OnSound(eSound sound) override { out_->OnSound(sound); }
    void OnEnergy(int energy, int max) override { out_->OnEnergy(energy, max); }
    void OnInput(std::string_view action, int slot, bool ok) override;
    void OnBoss(int index, eUnitName unit) override { out_->OnBoss(index, unit); }
    void OnToast(std::string_view text) override { out_->OnToast(text); }
    void OnResult(eBattleState state, float remainTime, float elapsed, int score) override {
        out_->OnResult(state, remainTime, elapsed, score);
    }
    void OnEnd(eBattleState state, int stars, std::int64_t coins, std::int64_t jewels) override;

  private:
    struct Entry {
        std::uint64_t frame;
        SimAction action;
        int slot;
    };

    void Record(SimAction action, int slot);
    void Write();
    void Prune() const;

    bool enabled_ = false;
    bool armed_ = false;
    bool attached_ = false;
    std::filesystem::path folder_;
    std::filesystem::path lastWritten_;
    BattleEventSink* out_ = nullptr;
    BattleEventSink* output_ = nullptr;
    BattleManager* manager_ = nullptr;
    std::uint64_t seed_ = 0;
    std::uint64_t firstFrame_ = 0;
    eDungeonType difficulty_ = eDungeonType::NORMAL;
    std::int32_t world_ = 1;
    std::int32_t stage_ = 1;
    bool doubleSpeed_ = false;
    SimScenario::Json player_;
    std::vector<Entry> inputs_;
};
