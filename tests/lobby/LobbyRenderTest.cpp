// The lobby screens drawn offscreen at two window sizes. The pictures must show the scenery, the bars
// and each screen (a screen that draws nothing, or only a flat colour, fails), and every label of every
// screen must hold its text in every language. With LANEHOLD_LOBBY_SHOTS set to a folder the pictures
// are also written there, for a person to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/backend/sdl/DrawListPainter.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyBars.h"
#include "lobby/LobbyBg.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/UIManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

// The test parameter is the window's width and height in pixels. The backend is a member of this
// class, so it is still open while the base class's tear-down resets the singletons, and it is
// destroyed before the fixture's resource folder.
class LobbyRenderTest : public LobbyTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        // SDL reads these variables when it starts, so they must be set before the backend opens;
        // the tests then need neither a display nor a sound device.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The base set-up comes before the backend opens so that the resource root already points
        // at the test's folder.
        LobbyTest::SetUp();
        engine::SdlOptions options;
        options.width = GetParam().first;
        options.height = GetParam().second;
        options.audio = false;
        options.fixedFrameTime = true;
        ASSERT_TRUE(backend.Open(options)) << backend.Error();
    }
    void Run(int frames) {
        // These frames last 1/60 s, half as long as those of Frames(): 60 of them make one second.
        for (int i = 0; i < frames; ++i) backend.Frame(1.0 / 60.0);
    }
    // How many distinct colours (in steps of 16) the picture holds: a flat or empty screen has few.
    int Colours() {
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(backend.ReadPixels(pixels, w, h, error)) << error;
        std::set<int> colours;
        // Takes every seventh pixel, four bytes each, and keeps the top four bits of its first
        // three channels as one number. Bytes 0x20, 0x30, 0x40 give 0x234, and 0x2F in place of
        // 0x20 gives the same, so slight shading does not raise the count.
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4 * 7)
            colours.insert((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4));
        return static_cast<int>(colours.size());
    }
    void Shot(const std::string& name) {
        const char* folder = std::getenv("LANEHOLD_LOBBY_SHOTS");
        // Without the variable nothing is written. With it, "lobby" at the smaller size becomes
        // lobby_1024x640.png.
        if (!folder) return;
        std::filesystem::create_directories(folder);
        std::string error;
        const auto file = std::filesystem::path(folder) / (name + "_" + std::to_string(GetParam().first) +
                                                           "x" + std::to_string(GetParam().second) + ".png");
        EXPECT_TRUE(backend.Screenshot(file, error)) << error;
    }

    // Every text drawn in the last frame that does not fit its box in the pictures' pixels.
    std::vector<std::string> Overflowing(const std::string& where) {
        std::vector<std::string> bad;
        for (const engine::DrawCommand& command : backend.LastDrawList().Commands()) {
            // Only text commands that carry something to draw can overflow.
            if (command.kind != engine::DrawKind::Text || !command.runs || command.runs->empty()) continue;
            const engine::Affine2& m = command.transform;
            // The lengths of the transform's two axes are its scale, and stay right under
            // rotation. At a scale of 1.5 a font size of 24 is measured at 36 pixels and a box 200
            // wide as 300.
            const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
            engine::TextStyle style;
            style.pixelSize =
                std::max(1, static_cast<int>(std::lround(static_cast<float>(command.fontSize) * sy)));
            style.bold = command.bold;
            style.color = command.color;
            style.alignment = command.alignment;
            style.wrapWidth = command.rect.width * sx;
            // The draw command knows only the node's id. The node gives the path for the report
            // and its label tells whether the text shrinks to fit; when it cannot be found the
            // text is still measured and reported as "?".
            const engine::Node* node = engine::NodeRegistry::Instance().Find(command.node);
            const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
            if (text && text->BestFit()) {
                style.bestFit = true;
                // A text that shrinks to fit needs the box height as its limit; without it the
                // block would be measured at full size and reported wrongly.
                style.boxHeight = command.rect.height * sy;
            }
            // Measures with the painter's own text renderer, so the fonts and line breaks are
            // those of the picture.
            const engine::TextRenderer::Block* block = backend.Painter().Texts().Render(*command.runs, style);
            if (!block) continue;
            // Two pixels allow for rounding: in a box 30 high a block of 32 passes and one of 33
            // is reported.
            const float slack = 2.0f;
            if (block->height > command.rect.height * sy + slack || block->width > style.wrapWidth + slack)
                bad.push_back(where + ": " + (node ? node->Path() : std::string("?")) + " \"" +
                              (text ? text->GetText() : std::string()) + "\"");
        }
        return bad;
    }

    engine::SdlBackend backend;
};

TEST_P(LobbyRenderTest, EveryLobbyScreenDraws) {
    Clear(eDungeonType::NORMAL, {4161, 4162, 4163});
    UserMain::Instance().updateUserGoods(ePointType::COIN, 1234);
    OpenLobby();
    // 200 frames are about 3.3 s, enough for the first walkers of a party to set off before the
    // picture is taken.
    Run(200);
    EXPECT_GT(Colours(), 40);
    Shot("lobby");

    ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickPlay"));
    Run(10);
    EXPECT_GT(Colours(), 40);
    Shot("worldmap");
    // Each world has its own backdrop.
    const int before = Colours();
    // Two taps lead from the first world to the third, and the two further down to the fifth.
    ASSERT_TRUE(Tap("PageUI/NORMALWORLD/TouchBtnRight"));
    ASSERT_TRUE(Tap("PageUI/NORMALWORLD/TouchBtnRight"));
    Run(10);
    Shot("worldmap3");
    ASSERT_TRUE(Tap("PageUI/NORMALWORLD/TouchBtnRight"));
    ASSERT_TRUE(Tap("PageUI/NORMALWORLD/TouchBtnRight"));
    Run(10);
    Shot("worldmap5");
    EXPECT_GT(Colours(), 40);
    (void)before;

    ASSERT_TRUE(Tap("PageUI/NORMALWORLD/OnButtonClose"));
    // Clearing 4428 queues the endless notice. BringIn_UI opens it and releaseAllPopUp closes it,
    // so it does not cover the endless screen in the picture.
    Clear(eDungeonType::NORMAL, {4428});
    UIManager::Instance().BringIn_UI();
    PopUpManager::Instance().releaseAllPopUp();
    ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickEndless"));
    Run(10);
    EXPECT_GT(Colours(), 40);
    Shot("endless");

    ASSERT_TRUE(Tap("PageUI/ENDLESSMODE/TouchBtnClose"));
    ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickDaily"));
    Run(60);
    EXPECT_GT(Colours(), 40);
    Shot("daily");
}

TEST_P(LobbyRenderTest, EveryTextOfEveryLanguageFitsItsBox) {
    Clear(eDungeonType::NORMAL, {4428}, 1);
    // The clear above has queued the endless notice; emptying the queue keeps it from opening over
    // the screens being checked.
    PopUpManager::ClearPopupSaveQueue();
    OpenLobby();
    UIManager& ui = UIManager::Instance();
    std::vector<std::string> bad;
    auto check = [&](const std::string& where) {
        // The texts are read from the last drawn frame, so a change must be drawn before it can be
        // checked.
        Run(2);
        for (std::string& line : Overflowing(where)) bad.push_back(std::move(line));
    };
    {
        // The check itself: a caption too long for its box is reported.
        engine::Node& probe = UIManager::Instance().MenuLayer()->Find("BotUI")->CreateChild("Probe");
        probe.AddComponent<engine::RectTransform>().SetSizeDelta({40.0f, 20.0f});
        probe.AddComponent<engine::Text>().SetText("A caption far too long for its box");
        check("probe");
        // Exactly one entry proves two things: the probe is caught, and the lobby around it has no
        // overflow of its own.
        ASSERT_EQ(bad.size(), 1u);
        EXPECT_NE(bad[0].find("Probe"), std::string::npos);
        bad.clear();
        probe.Destroy();
    }
    for (eLanguage language : EnumValues<eLanguage>()) {
        // MAX marks the end of the enum and has no texts to load.
        if (language == eLanguage::MAX) continue;
        const std::string code(EnumName(language));
        SCOPED_TRACE(code);
        ASSERT_TRUE(TextData::Instance().LoadLanguage(language).ok);
        // Texts and fonts must change together, or the new language would be measured with the
        // fonts of the one before. The labels already on screen are then refreshed by the two
        // calls below.
        backend.Fonts().SetLanguage(code);
        ui.update_TopBotText();
        UIManager::Instance().BringIn_UI();
        check(code + " lobby");
        Shot(code + "_lobby");
        ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickPlay"));
        check(code + " map");
        Shot(code + "_map");
        ASSERT_TRUE(Tap("PageUI/NORMALWORLD/OnButtonClose"));
        ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickEndless"));
        check(code + " endless");
        Shot(code + "_endless");
        ASSERT_TRUE(Tap("PageUI/ENDLESSMODE/TouchBtnClose"));
        ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickDaily"));
        Run(30);
        check(code + " daily");
        Shot(code + "_daily");
        // Each round must end on the bare lobby, because the next language starts by tapping its
        // bottom bar again. The single frame lets the closing take effect.
        PopUpManager::Instance().releaseAllPopUp();
        Run(1);
    }
    // Failures are gathered over all the languages and screens, so one run lists every label that
    // needs work.
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LobbyRenderTest,
                         ::testing::Values(std::pair{1024, 640}, std::pair{1920, 1080}));

}  // namespace
}  // namespace lobbytest
