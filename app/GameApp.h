#pragma once
#include <array>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/GameOptions.h"
#include "app/StagePicker.h"
#include "battle/BattleEventSink.h"
#include "battle/BattleHost.h"
#include "engine/backend/sdl/SdlBackend.h"

class SimInput;
struct SimScenario;
class TestUserDataManager;

namespace engine {
class KeyValueStore;
}

// The desktop game: the battle's component kinds, the device's language and country, the window, and
// one of three games:
//  - the game itself (no options): the logo scene, then the shell's title, lobby and battles on the
//    player's record in the save store of the data folder;
//  - the developer's stage picker (--stage-picker): battles with the developer's starting party, back
//    to the picker when a battle is left, nothing saved;
//  - the battle of a lanehold-sim scenario with its scripted inputs (--test-battle), nothing saved.
class GameApp : public BattleHost {
  public:
    // The party every picked battle starts with, and the two battle skills.
    static constexpr std::array<eUnitName, 6> kStartingParty{eUnitName::PEASANT, eUnitName::SWORDMAN,
                                                             eUnitName::ARCHER,  eUnitName::SPEARMAN,
                                                             eUnitName::HEALER,  eUnitName::RIFLEMAN};
    static constexpr std::array<eSkillName, 2> kStartingSkills{eSkillName::WHIRLWIND, eSkillName::LIGHTNING};

    explicit GameApp(GameOptions options);
    ~GameApp() override;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Component kinds and the scenes; for the game the save store, for the picker and a scenario the
    // tables, texts and the scenario. False with `error` naming what is wrong (a table row, a scenario
    // field, a store that cannot be opened). Needs no window.
    bool Prepare(std::string& error);
    // Opens the window and the sound device.
    bool OpenWindow(std::string& error);
    // Loads the first scene: the logo, the scenario's battle, or the picker.
    void Begin();
    // Frames until the window closes (or the options' frame count); the exit status.
    int Run();
    // The options' script, in the window or headless; the exit status (0, 1 for a failed line, 2 for a
    // script that cannot be read).
    int RunScript(std::ostream& out, std::ostream& err);
    // A plain error screen in the window until it is closed (nothing without a window).
    void ShowError(const std::string& message);
    // The message of an error that stops the game, with the save store's file when the store is what
    // failed.
    std::string Describe(const std::exception& error) const;

    // A picked battle; false (nothing changes) when the tables have no such stage.
    bool StartBattle(const StagePicker::Choice& choice, std::string& error);
    void ShowPicker();

    void LeaveBattle(eMainState mainState, bool openResultScreen) override;

    engine::SdlBackend& Backend() { return backend_; }
    StagePicker& Picker() { return picker_; }
    const GameOptions& Options() const { return options_; }

  private:
    class ShellBridge;

    void OnSceneLoaded();
    bool PrepareGame(std::string& error);
    bool PrepareDeveloperBattles(std::string& error);
    void ApplyDevice();
    // The developer's games (picker, scenario) keep the sound switches in the save store too.
    void AdoptStoreForSound();

    GameOptions options_;
    std::unique_ptr<TestUserDataManager> player_;
    std::unique_ptr<SimScenario> scenario_;
    BattleEventSink quietSink_;
    std::unique_ptr<SimInput> simInput_;
    std::unique_ptr<engine::KeyValueStore> store_;
    StagePicker picker_;
    engine::SdlBackend backend_;
    std::shared_ptr<ShellBridge> shell_;
    int loadedListener_ = 0;
    bool prepared_ = false;
    bool windowOpen_ = false;
};
