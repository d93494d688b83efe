/*
 * Checks how text with colour tags is split into runs, how a run's colour combines with that of
 * the whole text, and how the plain text is put back together. `Describe` flattens the runs into
 * one string, so a table row can show text, colours and borders at once.
 */
#include "engine/ui/TextMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/HexColor.h"

namespace {

using engine::TextMarkup;
using engine::TextRun;

// "text" for uncoloured runs, "text@#RRGGBBAA" for coloured ones, joined by "|".
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& run : runs) {
        // No separator before the first run, so an empty list gives an empty string.
        if (!out.empty()) out += "|";
        out += run.text;
        if (run.hasColor) out += "@" + engine::HexColor::ToText(run.color);
    }
    return out;
}

TEST(TextMarkupTest, ColourTagsBecomeRuns) {
    struct Case {
        const char* text;
        const char* runs;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"Get <color=#FFD700>300</color> coins", "Get |300@#FFD700FF| coins"},
        {"<color=#FF000080>half red</color>", "half red@#FF000080"},
        {"a<color=#00FF00>b<color=#0000FF>c</color>d</color>e", "a|b@#00FF00FF|c@#0000FFFF|d@#00FF00FF|e"},
        // Not colour tags: kept as written.
        {"<b>bold</b> x", "<b>bold</b> x"},
        {"<color=red>x</color>", "<color=red>x</color>"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"stray</color> end", "stray</color> end"},
        {"3 < 4", "3 < 4"},
        // Open to the end; empty runs and same-colour neighbours vanish.
        {"<color=#FFFFFF>open", "open@#FFFFFFFF"},
        {"<color=#FFFFFF></color>x", "x"},
        {"<color=#FF0000>a</color><color=#FF0000>b</color>", "ab@#FF0000FF"},
    };
    std::vector<TextRun> runs;
    for (const Case& c : cases) {
        // `runs` is reused on purpose of the table: `Parse` has to replace what the case before
        // left in it, not append.
        TextMarkup::Parse(c.text, runs);
        EXPECT_EQ(Describe(runs), c.runs) << c.text;
    }
}

TEST(TextMarkupTest, RunsFadeWithTheirText) {
    std::vector<TextRun> runs;
    TextMarkup::Parse("a<color=#FF000080>b</color>", runs);
    ASSERT_EQ(runs.size(), 2u);
    engine::Color faded{1, 1, 1, 0.5f};
    EXPECT_EQ(runs[0].Resolve(faded), faded);
    // The run keeps its own red and takes only the alpha of the text: 0x80 is 128 / 255, and half
    // of that is about 0.25. The run without a colour takes the text's colour whole.
    EXPECT_EQ(runs[1].Resolve(faded), engine::Color(1, 0, 0, (128 / 255.0f) * 0.5f));
    EXPECT_EQ(TextMarkup::PlainText(runs), "ab");
}

}  // namespace
