// Every text of the shell's screens, in every language and at the window shapes the game meets, laid
// out with the real fonts (through fontconfig) and measured as the painter draws it: no text may need
// more room than its box. The same walk through the screens writes screenshots into the folder named
// by LANEHOLD_SCREENSHOT_DIR, when it is set, for people to look at.
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/TextRequirements.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shell/main/CreditsPanel.h"
#include "shell/main/HowToPlayPop.h"
#include "shell/main/IntroTalkUI.h"
#include "shell/main/OptionUI.h"
#include "tests/shell/main/ShellScreensFixture.h"

namespace shelltest {
namespace {

class FontconfigEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { FcFini(); }
};
const ::testing::Environment* const kFontconfig =
    ::testing::AddGlobalTestEnvironment(new FontconfigEnvironment);

// The nodes whose texts are checked: the shell's own screens and popups (the generic notices they open
// have their own layout and texts).
const std::set<std::string> kRoots = {"INTROTALKUI", "OPTIONUI", "LANGUAGEPOP", "HOWTOPLAYPOP"};

struct Size {
    int width;
    int height;
};

class ShellScreensLayoutTest : public ShellScreensTest {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ShellScreensTest::SetUp();
        if (const char* shots = std::getenv("LANEHOLD_SCREENSHOT_DIR")) shotDir = shots;
    }
    void TearDown() override {
        texts.reset();
        ResetAll();
        backend.reset();
        ShellScreensTest::TearDown();
    }

    // A window of this size; the interface already made lays itself out again for it.
    void Open(Size size) {
        texts.reset();
        backend.reset();
        backend = std::make_unique<engine::SdlBackend>();
        engine::SdlOptions options;
        options.width = size.width;
        options.height = size.height;
        options.audio = false;
        options.fixedFrameTime = true;
        ASSERT_TRUE(backend->Open(options)) << backend->Error();
        texts = std::make_unique<engine::TextRenderer>(backend->Renderer(), backend->Fonts());
        this->size = size;
        UIManager::Instance();
        PopUpManager::Instance();
    }

    void Language(eLanguage language) {
        ASSERT_TRUE(TextData::Instance().LoadLanguage(language));
        backend->Fonts().SetLanguage(EnumName(language));
        texts->Clear();
        measured.clear();
        main->current = language;
        this->language = language;
    }

    // Lays out what is shown now and checks every text of the shell's screens; `view` names it in the
    // report and in the screenshot's file name.
    void Check(const std::string& view) {
        Frames(1);
        engine::SceneManager& scenes = engine::SceneManager::Instance();
        engine::Canvas::UpdateLayouts(scenes.Persistent());
        for (std::size_t i = 0; i < scenes.Persistent().RootCount(); ++i)
            Walk(*scenes.Persistent().Root(i), view, false);
        ++views;
        if (!shotDir.empty() && wantShots && ShotWanted()) {
            std::filesystem::create_directories(shotDir);
            const std::string file = std::to_string(size.width) + "x" + std::to_string(size.height) + "_" +
                                     std::string(EnumName(language)) + "_" + view + ".png";
            backend->Frame(1.0 / 60.0);
            std::string error;
            EXPECT_TRUE(backend->Screenshot(shotDir / file, error)) << error;
        }
    }

    // The pictures people look at: four scripts at the reference size and at full HD.
    bool ShotWanted() const {
        const bool shape =
            (size.width == 1024 && size.height == 640) || (size.width == 1920 && size.height == 1080);
        return shape && (language == eLanguage::en || language == eLanguage::ru ||
                         language == eLanguage::th || language == eLanguage::ja);
    }

    void Walk(engine::Node& node, const std::string& view, bool inside) {
        if (!node.ActiveSelf() || node.IsDestroyed()) return;
        inside = inside || kRoots.count(node.Name()) > 0;
        if (inside)
            if (const auto* text = node.GetComponent<engine::Text>(); text && !text->GetText().empty())
                Measure(node, *text, view);
        for (std::size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), view, inside);
    }

    // The block the painter draws for the text at this style; fits when it stays inside the box, with
    // a pixel of slack for rounding and a hundredth of the width for the kerning the line breaking
    // does not count.
    bool Fits(const engine::Text& text, engine::TextStyle style, float width, float height) {
        const engine::TextRenderer::Block* block = texts->Render(text.Runs(), style);
        if (!block) return true;
        return block->width <= width * 1.01f + 1.5f && block->height <= height + 1.5f;
    }

    void Measure(const engine::Node& node, const engine::Text& text, const std::string& view) {
        const auto* rect = node.GetComponent<engine::RectTransform>();
        if (!rect) return;
        const engine::Rect r = rect->GetRect();
        const engine::Vec3 a = node.TransformPoint({r.x, r.y, 0}),
                           b = node.TransformPoint({r.xMax(), r.yMax(), 0});
        const float width = std::fabs(b.x - a.x), height = std::fabs(b.y - a.y);
        if (r.height <= 0.0f || height <= 0.0f) return;
        const float scale = height / r.height;
        // A text that stays on screen under the next view was measured already.
        const std::string key = std::to_string(node.Id()) + "|" + std::to_string(static_cast<int>(width)) +
                                "|" + std::to_string(static_cast<int>(height)) + "|" + text.GetText();
        if (!measured.insert(key).second) return;
        engine::TextStyle style;
        style.pixelSize =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * scale)));
        style.bold = text.Bold();
        style.color = text.GetColor();
        style.alignment = text.Alignment();
        style.wrapWidth = width;
        std::string fault;
        if (!Fits(text, style, width, height)) {
            // A text that shrinks to fit may do so, but not below three quarters of its size.
            style.pixelSize = static_cast<int>(std::lround(static_cast<float>(style.pixelSize) * 0.75f));
            if (!text.BestFit())
                fault = "overflows its box";
            else if (!Fits(text, style, width, height))
                fault = "would shrink below three quarters";
        }
        if (backend->Fonts().CountMissing(text.GetText(), text.Bold()) > 0)
            fault = "has characters no font draws";
        if (fault.empty()) return;
        const std::string where = std::string(EnumName(language)) + " " + std::to_string(size.width) + "x" +
                                  std::to_string(size.height) + " " + node.Name();
        if (!reported.insert(where).second) return;
        problems.push_back(where + " (" + view + ", " + std::to_string(static_cast<int>(width)) + "x" +
                           std::to_string(static_cast<int>(height)) + " px): " + fault + ": \"" +
                           text.GetText().substr(0, 60) + "\"");
    }

    // Every view of every screen, in the language set now.
    void WalkScreens() {
        main->state = eMainState::INTRO;
        UIManager::Instance().hide_MenuUI(true);
        auto& intro = OpenScreen<IntroTalkUI>(eUI_InfoType::INTROTALKUI);
        for (std::size_t line = 0; line < intro.LineCount(); ++line) {
            wantShots = line == 0 || IntroTalkUI::PanelOfLine(line) != IntroTalkUI::PanelOfLine(line - 1);
            Check("intro" + std::to_string(line));
            if (line + 1 < intro.LineCount()) intro.TouchNext();
        }
        UIManager::Instance().release_AllUI();
        main->state = eMainState::MENU;
        UIManager::Instance().hide_MenuUI(false);

        wantShots = true;
        store.SetInt(TextData::GDPRBtnKey, 1);
        GameData::Instance().SaveCloudDate = "2026-12-31";
        auto& options = OpenScreen<OptionUI>(eUI_InfoType::OPTIONUI);
        Check("options");
        options.OnBtnCredits();
        Check("about");
        options.m_pCredits.Get()->Hide();

        options.OnBtnLanguage();
        Frames(12);
        Check("language");
        TopPopup()->TouchBackButton();

        options.OnBtnHowToPlay();
        Frames(12);
        auto* howTo = dynamic_cast<HowToPlayPop*>(TopPopup());
        ASSERT_NE(howTo, nullptr);
        for (std::size_t page = 0; page < HowToPlayPop::kPageCount; ++page) {
            Check("howtoplay" + std::to_string(page));
            howTo->OnBtnNext();
        }
        howTo->TouchBackButton();

        wantShots = false;
        for (const char* button : {"OnBtnBackup", "OnBtnRestore"}) {
            Click(options.Owner(), button);
            Frames(12);
            Check(std::string(button) + "Question");
            TopPopup()->TouchYesButton();
            Frames(12);
            wantShots = true;
            Check("networkNotice");
            wantShots = false;
            TopPopup()->TouchOkButton();
        }
        UIManager::Instance().release_AllUI();
        Frames(1);
    }

    void Run(const std::vector<Size>& sizes, const std::vector<eLanguage>& languages) {
        for (const Size s : sizes) {
            Open(s);
            if (HasFatalFailure()) return;
            for (const eLanguage l : languages) {
                Language(l);
                WalkScreens();
                if (HasFatalFailure()) return;
            }
        }
        std::string report;
        for (const std::string& p : problems) report += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:" << report;
        EXPECT_GT(views, 0);
    }

    std::unique_ptr<engine::SdlBackend> backend;
    std::unique_ptr<engine::TextRenderer> texts;
    Size size{1024, 640};
    eLanguage language = eLanguage::en;
    std::vector<std::string> problems;
    std::set<std::string> reported;
    std::set<std::string> measured;
    std::filesystem::path shotDir;
    bool wantShots = true;
    int views = 0;
};

std::vector<eLanguage> AllLanguages() {
    std::vector<eLanguage> all;
    for (int i = 0; i < EnumToInt(eLanguage::MAX); ++i) all.push_back(static_cast<eLanguage>(i));
    return all;
}

// The reference shape, 4:3 (the tallest canvas), full HD (bigger fonts, whose widths do not scale
// exactly) and a wide phone-like shape.
TEST_F(ShellScreensLayoutTest, EveryTextOfEveryLanguageFitsItsBox) {
    Run({{1024, 640}, {1024, 768}, {1920, 1080}, {2340, 1080}}, AllLanguages());
}

}  // namespace
}  // namespace shelltest
