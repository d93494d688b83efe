/*
 * Drives ScriptRunner with single lines and small scripts against a scene, an input state and a
 * platform that are put back to their test state for each test. SetUp builds a small interface
 * tree, and the tests look nodes up in it by path, read its texts through script commands and
 * check the error text of lines that fail. What commands print goes to a string stream, and the
 * frames the runner asks for are only counted, so no game loop runs. Scripts of several lines
 * check where a run ends and how it reports that.
 */
#include "engine/backend/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Node;
using engine::ScriptRunner;

class ScriptRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SceneManager::ResetForTests();
        engine::Input::ResetForTests();
        engine::Platform::ResetForTests();
        // The shared interface under a root of another name, with a screen and a popup on their layers.
        Node& root = engine::SceneManager::Instance().CreatePersistentNode("DontDestroy");
        Node& ui = root.CreateChild("2_UIMain");
        ui.AddComponent<engine::RectTransform>();
        ui.AddComponent<engine::Canvas>();
        Node& screen = ui.CreateChild("PageUI").CreateChild("STAGEINFOENTER");
        screen.CreateChild("Panel").CreateChild("m_btnStart").AddComponent<engine::Text>().SetText("Start");
        Node& popup = ui.CreateChild("PopUpUI").CreateChild("NORMALPOP");
        popup.CreateChild("Panel").CreateChild("Info").AddComponent<engine::Text>().SetText("Hello");
        // This popup exists but is inactive, so a lookup can fail because of its state and not
        // because the name is absent.
        hidden = &ui.CreateChild("PopUpUI2").CreateChild("GDPRPOP");
        hidden->SetActive(false);
    }
    void TearDown() override {
        engine::SceneManager::ResetForTests();
        engine::Platform::ResetForTests();
    }
    bool Run(const std::string& line) { return runner.RunLine(line); }

    // Members are initialised in declaration order, so the stream and the counter must stay above
    // the runner, which is built with the stream and a callback that adds to the counter.
    std::ostringstream out;
    int stepped = 0;
    ScriptRunner runner{out, [this](std::uint64_t steps) { stepped += static_cast<int>(steps); },
                        [](const std::string&, std::string&) { return true; }};
    Node* hidden = nullptr;
};

TEST_F(ScriptRunnerTest, CanvasNamesTheInterfaceRootAndAKindWhereverItsLayerIs) {
    const std::pair<const char*, const char*> cases[] = {
        {"Canvas", "2_UIMain"},
        {"Canvas/PageUI/STAGEINFOENTER", "STAGEINFOENTER"},
        {"Canvas/STAGEINFOENTER", "STAGEINFOENTER"},
        {"Canvas/STAGEINFOENTER/Panel/m_btnStart", "m_btnStart"},
        {"Canvas/STAGEINFOENTER/m_btnStart", "m_btnStart"},
        {"Canvas/NORMALPOP/Info", "Info"},
        {"DontDestroy/2_UIMain/PopUpUI/NORMALPOP", "NORMALPOP"},
    };
    // No node here is called Canvas, yet that first part finds 2_UIMain. Parts between may be left
    // out: Canvas/STAGEINFOENTER/m_btnStart skips both PageUI and Panel.
    for (const auto& [path, name] : cases) {
        Node* node = ScriptRunner::FindNode(path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(node->Name(), name) << path;
    }
    EXPECT_EQ(ScriptRunner::FindNode("Canvas/GDPRPOP"), nullptr);
    // The button is in the tree, but under the screen and not under this popup, so leaving out
    // parts must not widen the search to other branches.
    EXPECT_EQ(ScriptRunner::FindNode("Canvas/NORMALPOP/m_btnStart"), nullptr);
}

TEST_F(ScriptRunnerTest, TextAndExpectReadTheActiveTree) {
    ASSERT_TRUE(Run("text Canvas/STAGEINFOENTER/m_btnStart"));
    // The popup has no Text of its own; Hello comes from its descendant Info.
    ASSERT_TRUE(Run("text Canvas/NORMALPOP"));
    EXPECT_EQ(out.str(), "Start\nHello\n");
    EXPECT_TRUE(Run("expect Canvas/NORMALPOP"));
    EXPECT_FALSE(Run("expect DontDestroy/2_UIMain/PopUpUI2/GDPRPOP"));
    EXPECT_EQ(runner.Error(), "expect: node 'DontDestroy/2_UIMain/PopUpUI2/GDPRPOP' is not active");
}

TEST_F(ScriptRunnerTest, GameCommandsKeysAndTheStopTest) {
    std::string seen;
    runner.AddCommand("hello", [&seen](std::string_view argument, std::ostream& o, std::string& error) {
        if (argument.empty()) {
            error = "needs a name";
            return false;
        }
        seen = argument;
        o << "hi " << argument << '\n';
        return true;
    });
    EXPECT_TRUE(Run("hello there"));
    EXPECT_EQ(seen, "there");
    EXPECT_FALSE(Run("hello"));
    EXPECT_EQ(runner.Error(), "hello: needs a name");
    EXPECT_TRUE(Run("key q"));
    EXPECT_TRUE(Run("key SPACE"));
    // The two key lines add one step each, and the hello lines before them add none.
    EXPECT_EQ(stepped, 2);
    // The game ending stops the script there, as a success.
    bool quit = false;
    runner.SetStopWhen([&quit] { return quit; });
    std::istringstream script("hello a\nhello b\nbogus\n");
    // Adding a command under a name already in use replaces the handler. If the first one still
    // ran, quit would stay false and the run would go on to bogus.
    runner.AddCommand("hello", [&quit](std::string_view, std::ostream&, std::string&) {
        quit = true;
        return true;
    });
    EXPECT_TRUE(runner.Run(script, "s"));
    EXPECT_TRUE(runner.Stopped());
}

TEST_F(ScriptRunnerTest, AFailingLineNamesItsLineNumber) {
    std::istringstream script("# a comment\n\nnet on\nnet sideways\n");
    EXPECT_FALSE(runner.Run(script, "s.txt"));
    EXPECT_EQ(runner.Error(), "s.txt:4: net: expected on or off");
    EXPECT_TRUE(engine::Platform::Instance().NetworkReachable());
}

}  // namespace
