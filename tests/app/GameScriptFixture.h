/*
 * Launch builds the app and a runner whose waits are handed to Step, and the other helpers feed
 * that runner one line at a time. What commands print collects in out, while Show reads the saved
 * record back through SaveTool. Launch has to come first: the runner does not exist before it, and
 * each later Launch replaces it.
 */
#pragma once
// The whole game driven by script commands in the test's process, as `lanehold --headless --script`
// drives it, with `lanehold-save` on the same data folder between the commands.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/backend/ScriptRunner.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "progress/SaveTool.h"
#include "shell/main/GameScript.h"
#include "tests/app/AppFixture.h"

namespace apptest {

class ScriptTest : public AppTest {
  protected:
    void Launch(const std::string& language, const std::string& country) {
        GameOptions options;
        options.language = language;
        options.country = country;
        MakeGame(options);
        runner = std::make_unique<engine::ScriptRunner>(
            out, [this](std::uint64_t steps) { Step(static_cast<int>(steps)); },
            [](const std::string&, std::string&) { return true; });
        GameScript::AddCommands(*runner);
        app->Begin();
    }
    void Run(const std::string& line) {
        // A failed ASSERT leaves only this function, so the calling test goes on to its next line
        // with the failure recorded.
        ASSERT_TRUE(runner->RunLine(line)) << line << ": " << runner->Error();
    }
    bool Try(const std::string& line) { return runner->RunLine(line); }
    nlohmann::json State() {
        // Emptied first so that the buffer holds one JSON document. The text stays there
        // afterwards, so output of later commands is added behind it.
        out.str("");
        runner->RunLine("state");
        return nlohmann::json::parse(out.str());
    }
    // The intro screen's own skip control, wherever its screen puts it.
    std::string IntroSkipPath() {
        engine::Node* intro = engine::ScriptRunner::FindNode("Canvas/INTROTALKUI");
        if (!intro) return {};
        for (engine::Button* button : intro->GetComponentsInChildren<engine::Button>()) {
            std::string handler = button->HandlerName();
            // The cast keeps negative char values away from tolower, for which they are undefined.
            for (char& c : handler) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (handler.find("skip") != std::string::npos)
                return "Canvas/INTROTALKUI/" + button->Owner().Name();
        }
        return {};
    }
    std::string Show() {
        std::ostringstream shown, err;
        EXPECT_EQ(SaveTool::Run({"show", "--data-dir", dataDir.Path().string()}, shown, err),
                  SaveTool::kExitOk)
            << err.str();
        return shown.str();
    }

    std::ostringstream out;
    std::unique_ptr<engine::ScriptRunner> runner;
};

}  // namespace apptest
