// The lobby's screens made ahead in a real window: once the warm-up has run, their first frame makes no
// picture of its own (counted, not timed), and a resize makes them again for the new size.
#include "lobby/LobbyWarmup.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/backend/sdl/DrawListPainter.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/ui/InterfaceWarmup.h"
#include "shell/ui/UIManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class LobbyWarmupTest : public LobbyTest {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        LobbyTest::SetUp();
        engine::SdlOptions options;
        options.width = 1024;
        options.height = 640;
        options.audio = false;
        options.fixedFrameTime = true;
        ASSERT_TRUE(backend.Open(options)) << backend.Error();
        LobbyWarmup::Register();
    }
    void TearDown() override {
        engine::InterfaceWarmup::ResetForTests();
        LobbyTest::TearDown();
    }
    // Frames until every screen has been made ahead (bounded, so a warm-up that never ends fails).
    bool WarmUp() {
        engine::InterfaceWarmup& warmup = engine::InterfaceWarmup::Instance();
        for (int i = 0; i < 3000; ++i) {
            if (warmup.Done() && backend.Painter().PendingPrepares() == 0) return true;
            backend.Frame(1.0 / 60.0);
        }
        return false;
    }
    // Pictures made for the first frame of the screen.
    std::uint64_t MadeOnOpening(eUI_InfoType kind) {
        UIManager& ui = UIManager::Instance();
        const std::uint64_t before = backend.Painter().Sprites().Rasterized();
        EXPECT_NE(ui.addUIMenu(kind), nullptr) << EnumName(kind);
        backend.Redraw();
        const std::uint64_t made = backend.Painter().Sprites().Rasterized() - before;
        ui.release_UI();
        ui.BringIn_UI();
        backend.Frame(1.0 / 60.0);
        return made;
    }

    engine::SdlBackend backend;
};

TEST_F(LobbyWarmupTest, ScreensOpenWithPicturesMadeAheadAndAreMadeAgainAfterAResize) {
    OpenLobby();
    ASSERT_TRUE(WarmUp());
    EXPECT_EQ(engine::InterfaceWarmup::Instance().Staged(), engine::InterfaceWarmup::Instance().Size());
    for (eUI_InfoType kind : {eUI_InfoType::ARMYUNITINFOUI, eUI_InfoType::SHOPUI, eUI_InfoType::ENDLESSMODE})
        EXPECT_EQ(MadeOnOpening(kind), 0u) << EnumName(kind);

    // The pictures belong to the old size: the warm-up starts over for the new one.
    SDL_SetWindowSize(backend.Window(), 1280, 800);
    backend.UpdateSizes();
    EXPECT_EQ(engine::InterfaceWarmup::Instance().Staged(), 0u);
    EXPECT_FALSE(engine::InterfaceWarmup::Instance().Done());
    ASSERT_TRUE(WarmUp());
    for (eUI_InfoType kind : {eUI_InfoType::ARMYUNITINFOUI, eUI_InfoType::SHOPUI, eUI_InfoType::ENDLESSMODE})
        EXPECT_EQ(MadeOnOpening(kind), 0u) << EnumName(kind) << " at 1280x800";
}

}  // namespace
}  // namespace lobbytest
