#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/BattleEventSink.h"
#include "battle/SimInputPlayer.h"
#include "battle/SimScenario.h"

class BattleManager;

// Plays a scenario's inputs into a running battle through the battle screen's own controls, and the
// scenario's policy. It stands between the battle and the real sink: every report passes through it
// unchanged, and it watches the state changes, the end screens and the end of the battle.
//
// Once per frame, at the input phase (SimInputDriver calls Apply before the battle's updates):
//  - `at` inputs come due when the play clock reaches them, `frame` inputs in their frame, `on` inputs
//    at the first input phase after the battle entered their state. Of the `on` inputs waiting for one
//    state, an entry arms those up to and including the first that changes the state (pause, resume,
//    continue, retry, quit, tap), so "on LOSE continue" then "on LOSE retry" means the first loss is
//    continued and the second retried.
//  - Due inputs run in the order they came due. An `on` answer to an end screen (continue, retry, quit
//    on the lose screen; tap on the win and game-over screens) waits until that screen is shown and, for
//    a tap, until the screen takes taps (2 s later); the inputs behind it wait with it. `frame` inputs
//    never wait: a tap in a screen's first two seconds is refused, as the screen refuses it.
//  - The greedy policy then clicks every summon button that can summon, in slot order, and every skill
//    button whose cool-down is over; the player policy plays as SimInputPlayer describes.
//  - When an end screen is shown and no input is left that could still act on it, the screen gets the
//    plain answer: a tap on the win and game-over screens, quit on the lose screen.
// Every input is a click on the button a player would press, through that button's own handler, so it
// plays the button's sounds and is refused where the button refuses: summon, skill and recharge
// buttons report their clicks themselves. For the menus (pause, resume, speed, the lose screen's
// buttons, the pause panel's quit and its confirmation, the win and game-over screens) the "input"
// line is written here, before the press and what follows from it, with `ok` read from the guards
// the button acts on; what the press then did is checked against it, and a disagreement is logged
// and counted (Misreported). A button that is not on screen (hidden or on a screen not shown) cannot
// be pressed: the input is refused without a click.
class SimInput : public BattleEventSink {
  public:
    SimInput(const SimScenario& scenario, BattleEventSink& out);

    void Apply(BattleManager& manager);
    // On by default, so that a headless run always ends: an end screen that no scenario input is left
    // to answer is tapped (win, game over) or quit (lose). A person playing the scenario's battle in
    // the window answers the end screens; the game turns this off.
    void SetAnswersEndScreens(bool on) { answersEndScreens_ = on; }
    // The battle reported its end (it was left for the lobby).
    bool Ended() const { return ended_; }
    // Scaled seconds of play since the battle first entered PLAY.
    double PlayClock() const { return playClock_; }
    // Menu inputs whose reported `ok` the press did not bear out; 0 unless a button's guards changed
    // without this harness following.
    int Misreported() const { return misreported_; }

    void OnState(eBattleState state) override;
    void OnSpawn(const Unit& unit) override { out_.OnSpawn(unit); }
    void OnUnitState(int id, eUnitState state) override { out_.OnUnitState(id, state); }
    void OnDamage(BattleTarget target, int amount, int hp) override { out_.OnDamage(target, amount, hp); }
    void OnHeal(BattleTarget target, int amount, int hp) override { out_.OnHeal(target, amount, hp); }
    void OnDeath(int id) override { out_.OnDeath(id); }
    void OnRemove(int id) override { out_.OnRemove(id); }
    void OnEffect(eEffect effect, engine::Vec3 position) override { out_.OnEffect(effect, position); }
    void OnSound(eSound sound) override { out_.OnSound(sound); }
    void OnEnergy(int energy, int max) override { out_.OnEnergy(energy, max); }
    void OnInput(std::string_view action, int slot, bool ok) override;
    void OnBoss(int index, eUnitName unit) override { out_.OnBoss(index, unit); }
    void OnToast(std::string_view text) override { out_.OnToast(text); }
    void OnResult(eBattleState state, float remainTime, float elapsed, int score) override {
        out_.OnResult(state, remainTime, elapsed, score);
    }
    void OnEnd(eBattleState state, int stars, std::int64_t coins, std::int64_t jewels) override;

  private:
    enum class Status { Waiting, Due, Done };

    void ArmDue(const BattleManager& manager);
    // False when the input must wait for an end screen.
    bool Ready(const BattleManager& manager, const SimInputEntry& input) const;
    void Run(BattleManager& manager, SimAction action, int slot);
    void PressMenu(BattleManager& manager, SimAction action);
    // The press bore out the reported `ok`, or is counted and logged.
    void Confirm(SimAction action, bool reported, bool accepted);
    void RunGreedy(BattleManager& manager);
    void AnswerEndScreen(BattleManager& manager);
    void Report(SimAction action, int slot, bool ok);

    const SimScenario& scenario_;
    BattleEventSink& out_;
    std::vector<Status> status_;
    // Indexes of due inputs in the order they came due.
    std::vector<std::size_t> due_;
    std::size_t dueHead_ = 0;
    // States entered since the last input phase.
    std::vector<eBattleState> entered_;
    std::vector<eBattleState> enteredNow_;
    double playClock_ = 0.0;
    bool playing_ = false;
    bool inPlayLastPhase_ = false;
    float lastDelta_ = 0.0f;
    bool sawInput_ = false;
    bool ended_ = false;
    bool answersEndScreens_ = true;
    int misreported_ = 0;
    SimInputPlayer player_;
};
