#pragma once
#include <array>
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

// The desktop game as the developer runs it: the tables and texts, the battle's component kinds, the
// window, and either the stage picker (battles with the developer's starting party, back to the picker
// when a battle is left) or the battle of a lanehold-sim scenario with its scripted inputs.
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

    // Tables, texts, component kinds, the scenario (when one is given) and the scenes. False with
    // `error` naming what is wrong (a table row, a scenario field). Needs no window.
    bool Prepare(std::string& error);
    // Opens the window and the sound device.
    bool OpenWindow(std::string& error);
    // Loads the first scene: the scenario's battle, or the picker.
    void Begin();
    // Frames until the window closes (or the options' frame count); the exit status.
    int Run();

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
};
