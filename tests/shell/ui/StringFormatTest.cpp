/*
 * Checks how StringFormat::Format fills numbered placeholders from its arguments, and that a
 * placeholder it cannot fill stays in the text and is logged instead of ending the call.
 */
#include "shell/ui/StringFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

TEST(StringFormatTest, FillsPlaceholders) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // D pads the digits without counting the sign, so -5 under D3 is -005, and it does not cut
    // longer numbers. Doubled braces stand for one literal brace.
    const Case cases[] = {
        {StringFormat::Format("{0:D2} : {1:D2}", {5, 7}), "05 : 07"},
        {StringFormat::Format("{0:D2}", {123}), "123"},
        {StringFormat::Format("{0:D3}", {-5}), "-005"},
        {StringFormat::Format("{1}-{0}-{1}", {"a", "b"}), "b-a-b"},
        {StringFormat::Format("{0} x{1}", {1.5f, 2}), "1.5 x2"},
        {StringFormat::Format("{0:F1}", {2.26}), "2.3"},
        {StringFormat::Format("{{0}} {0}", {"x"}), "{0} x"},
        {StringFormat::Format("{0}", {eUnitName::PEASANT}), "PEASANT"},
        {StringFormat::Format("{0}", {true}), "True"},
        {StringFormat::Format("no placeholders", {}), "no placeholders"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(StringFormatTest, FaultyPlaceholdersStayAsWrittenAndAreLogged) {
    std::vector<std::string> lines;
    engine::Log::SetEnabled(true);
    // The sink refers to the local list, so it has to be reset before the test returns.
    engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    // The one argument has index 0, so {1} stays while {0} is still filled.
    EXPECT_EQ(StringFormat::Format("{1} and {0}", {"a"}), "{1} and a");
    EXPECT_EQ(StringFormat::Format("{0:X4}", {5}), "{0:X4}");
    EXPECT_EQ(StringFormat::Format("{0:D2}", {"text"}), "{0:D2}");
    EXPECT_EQ(StringFormat::Format("open {0", {1}), "open {0");
    EXPECT_EQ(StringFormat::Format("close }", {}), "close }");
    EXPECT_EQ(StringFormat::Format("{x}", {1}), "{x}");
    EXPECT_EQ(lines.size(), 6u);
    engine::Log::ResetForTests();
}

}  // namespace
