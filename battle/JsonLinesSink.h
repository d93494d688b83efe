#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "battle/BattleEventSink.h"

// Writes the battle's reports as lanehold-sim's JSON Lines: one object per report with "f" (frame),
// "t" (scaled seconds since the scene started), "ev" and the report's fields. Numbers are written so
// that they read back exactly (floats in their shortest round-trip form), so two runs of one scenario
// can be compared byte for byte. A line is built in a fixed buffer and handed to the stream whole;
// writing a report allocates nothing.
class JsonLinesSink : public BattleEventSink {
  public:
    // `sceneStartTime` is the frame clock's Time() when the battle scene was loaded.
    JsonLinesSink(std::ostream& out, double sceneStartTime);

    void OnState(eBattleState state) override;
    void OnSpawn(const Unit& unit) override;
    void OnUnitState(int id, eUnitState state) override;
    void OnDamage(BattleTarget target, int amount, int hp) override;
    void OnHeal(BattleTarget target, int amount, int hp) override;
    void OnDeath(int id) override;
    void OnRemove(int id) override;
    void OnEffect(eEffect effect, engine::Vec3 position) override;
    void OnSound(eSound sound) override;
    void OnEnergy(int energy, int max) override;
    void OnInput(std::string_view action, int slot, bool ok) override;
    void OnBoss(int index, eUnitName unit) override;
    void OnToast(std::string_view text) override;
    void OnResult(eBattleState state, float remainTime, float elapsed, int score) override;
    void OnEnd(eBattleState state, int stars, std::int64_t coins, std::int64_t jewels) override;

    std::uint64_t LinesWritten() const { return lines_; }

  private:
    void Begin(std::string_view event);
    void End();
    void Key(std::string_view key);
    void Raw(std::string_view text);
    void String(std::string_view key, std::string_view value);
    void Integer(std::string_view key, std::int64_t value);
    void Float(std::string_view key, float value);
    void Double(std::string_view key, double value);
    void Bool(std::string_view key, bool value);
    void Target(BattleTarget target);
    // Sends what the buffer holds when fewer than `room` bytes are left.
    void Reserve(std::size_t room);

    std::ostream& out_;
    double sceneStartTime_;
    std::uint64_t lines_ = 0;
    std::array<char, 1024> buffer_{};
    std::size_t used_ = 0;
};
