#pragma once
// The shell in a test: every engine and game registry reset, the real resources (or a copy of their
// folder with extra templates laid over), a memory store for the record and the flags, and the scene
// "Main" built directly (the logo scene has its own test), stepped headless in the engine's frame order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "tests/common/TempDir.h"

class Main;
class PopupControl;

namespace shelltest {

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The device as the platform reports it.
    void Device(const std::string& language, const std::string& country);
    // The real resources with these extra files (path below resources, JSON text) laid over.
    void Overlay(const std::vector<std::pair<std::string, std::string>>& files);
    // Builds "Main" (its first frame runs the title up to the first popup that waits).
    Main& Start();
    void Step(int steps = 1);
    void Seconds(double seconds);
    void Back();

    Main& TheMain() const;
    eMainState State() const;
    // The open popups' kinds, top last.
    std::vector<PopUpUI> Popups() const;
    PopupControl* Top() const;
    std::vector<eUI_InfoType> Screens() const;
    // Answers the top popup as its OK button would (failing the test when it is not of that kind).
    void Ok(PopUpUI expected);

    engine::MemoryKeyValueStore store;
    std::unique_ptr<engine::HeadlessBackend> headless;
    lhtest::TempDir overlay;
};

// The flags of a player who has started the game before (consent, agreement, language, intro).
void StoreSeenEverything(engine::MemoryKeyValueStore& store, eLanguage language);

}  // namespace shelltest
