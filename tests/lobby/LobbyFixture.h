#pragma once
// The lobby screens on the shipped resources and tables, the player's record on a memory store, a fixed
// clock, and recording fakes for the main state and the sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/platform/DateTime.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "shell/ui/IMainStateSource.h"
#include "tests/common/TempDir.h"

class UIManager;
class UIBase;

namespace lobbytest {

struct MainState : IMainStateSource {
    eMainState state = eMainState::MENU;
    eMainState GetMainState() const override { return state; }
};

class LobbyTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    static void ResetAll();

    // Frames of 1/30 s (input, interface events, the scene step).
    void Frames(int count);
    // Frames until `seconds` of game time have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 30.0f + 0.5f)); }
    // The lobby as Main makes it on entering MENU: the screen, its bars, the scenery on.
    UIBase& OpenLobby();
    // Presses and releases the active button at `path` below the interface root; false when none.
    bool Tap(const std::string& path);
    // A star record on `stages` of `type` (each also counted as cleared).
    void Clear(eDungeonType type, const std::vector<int>& stages, int stars = 3);
    // The text of the label at `path` below the interface root ("" when none).
    std::string TextAt(const std::string& path);
    bool ActiveAt(const std::string& path);
    std::vector<PopUpUI> OpenPopups();
    std::vector<eSound> TakeSounds() { return std::exchange(sounds, {}); }
    // A template at `resPath` (a plain full-screen panel unless given).
    void WriteTemplate(
        const std::string& resPath,
        const std::string& text = R"({"components": [{"type": "Rect", "anchor": "stretch", "size": [0, 0]},
                                                                   {"type": "Image", "color": "#203040"}]})");

    lhtest::TempDir dir{"lanehold-lobby"};

    engine::MemoryKeyValueStore store;
    engine::DateTime now{2026, 12, 31, 22, 30, 0};
    std::shared_ptr<MainState> main = std::make_shared<MainState>();
    std::vector<eSound> sounds;
};

}  // namespace lobbytest
