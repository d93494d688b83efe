/*
 * Sends a pointer press and release straight to the component's handlers, without going through
 * input, and checks the node's scale after each and the two log lines they leave. The log and the
 * scenes are global, so the fixture resets both after the test.
 */
#include "shell/ui/EventTriggerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace {

class EventTriggerManagerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        engine::Log::ResetForTests();
        engine::SceneManager::ResetForTests();
    }
};

TEST_F(EventTriggerManagerTest, PressFeedbackAndLogLines) {
    std::vector<std::string> lines;
    engine::Log::SetEnabled(true);
    engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::Node& icon = engine::SceneManager::Instance().Current().CreateNode("Icon");
    EventTriggerManager& trigger = icon.AddComponent<EventTriggerManager>();
    engine::PointerEventData event{3, {10.0f, 20.0f}};

    trigger.OnPointerDown(event);
    EXPECT_FLOAT_EQ(icon.LocalScale().x, 1.08f);
    trigger.OnPointerUp(event);
    EXPECT_FLOAT_EQ(icon.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(icon.LocalScale().y, 1.0f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "OnPointerDown=> " + event.ToString());
    EXPECT_EQ(lines[1], "OnPointerUp=> " + event.ToString());
    EXPECT_NE(lines[0].find("pointerId: 3"), std::string::npos);
    // The sink holds a reference to the local list of lines, which dies with this body; TearDown
    // runs only after that.
    engine::Log::ResetForTests();
}

}  // namespace
