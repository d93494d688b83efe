/*
 * Holds QuickParseJson to nlohmann's parser as the reference. The rule is one-sided: the quick
 * reader may decline a text, but a value it gives must be the one nlohmann gives, and it may not
 * accept what nlohmann refuses. Same compares two values strictly, and Agrees applies the rule to
 * a single text. Fixed lists cover forms that must be taken, refused or left to nlohmann, then the
 * shipped resource files and randomly damaged samples go through the same comparison.
 */
#include "engine/core/QuickJson.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::QuickParseJson;

// nlohmann's reading of `text`, or nothing when it refuses it.
std::optional<Json> Reference(const std::string& text) {
    // Catching the base exception matters: nlohmann reports bad syntax as a parse error but a
    // number too large for a double, such as 1e999, as out of range. Both count as a refusal.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// The same value down to the kind of every number and the bits of every double, members in order.
::testing::AssertionResult Same(const Json& a, const Json& b, const std::string& at = "$") {
    // The kinds are compared first because nlohmann's == compares numbers by value across kinds,
    // so 1 and 1.0 would pass as equal. Signed, unsigned and floating numbers are separate kinds
    // here.
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump() << " vs "
                                             << b.type_name() << " " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member count";
        // ordered_json keeps members in the order they were inserted, so walking both objects side
        // by side also checks the order. The size check above keeps ib from running past the end
        // of b.
        auto ib = b.items().begin();
        for (const auto& [key, value] : a.items()) {
            if (key != ib.key())
                return ::testing::AssertionFailure() << at << ": " << key << " vs " << ib.key();
            // The path grows with the depth, so a mismatch is reported at a place such as
            // $.sprites[0].size[1] and not just as two unequal documents.
            if (auto r = Same(value, ib.value(), at + "." + key); !r) return r;
            ++ib;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": length";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = Same(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        // Bits are compared because == takes -0.0 and 0.0 as equal and would hide a lost sign.
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
        return ::testing::AssertionSuccess();
    }
    // What is left here is strings, booleans, null and integers, whose kinds are already known to
    // match, so plain comparison is exact.
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

// What the quick reader may do with a text: give nlohmann's value, or give nothing and leave it to
// nlohmann. It must never take a text nlohmann refuses, nor give another value.
::testing::AssertionResult Agrees(const std::string& text) {
    const std::optional<Json> quick = QuickParseJson(text);
    const std::optional<Json> reference = Reference(text);
    // Giving nothing passes whatever the reference says. A reader that declined every text would
    // therefore pass too, so the callers that need a value must check for one themselves.
    if (!quick) return ::testing::AssertionSuccess();
    if (!reference) return ::testing::AssertionFailure() << "took text nlohmann refuses: " << text;
    return Same(*quick, *reference);
}

TEST(QuickJsonTest, GivesNlohmannsValueForEveryKindOfValue) {
    // The long integers sit on the limits where the kind changes: 18446744073709551615 is the
    // largest unsigned 64-bit value and one more becomes a double, as does one below
    // -9223372036854775808. Likewise -0 is an integer while -0.0 is a double that keeps its sign.
    const std::vector<std::string> texts = {
        "0",
        "-0",
        "7",
        "-7",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "123456789012345678901234567890",
        "1.5",
        "-0.0",
        "1e5",
        "1E+5",
        "2.5e-3",
        "0.1",
        "0.30000000000000004",
        "2.2250738585072014e-308",
        "4.9e-324",
        "1.7976931348623157e308",
        "3.4028234663852886e38",
        "\"\"",
        "\"plain\"",
        R"("a\"b\\c\/d\b\f\n\r\t")",
        R"("\u00e9\u4e2d\u0000")",
        R"("\ud83d\ude00")",
        "\"caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80 \xef\xbf\xbf \xf4\x8f\xbf\xbf\"",
        "\"\x7f\"",
        "true",
        "false",
        "null",
        "[]",
        "{}",
        " \t\r\n[ 1 , \"x\" , [ ] , { } ] \n",
        R"({"b": 1, "a": [true, null, {"c": -2.5}], "": ""})",
        R"({"sprites": [{"name": "far", "size": [16, 9.5], "pivot": [0.5, 0]}]})"};
    for (const std::string& text : texts) {
        const std::optional<Json> quick = QuickParseJson(text);
        // A value is demanded here, unlike in Agrees: these are forms the quick reader has to
        // handle itself. The assertion also guards the dereference that follows.
        ASSERT_TRUE(quick.has_value()) << text;
        EXPECT_TRUE(Same(*quick, Json::parse(text))) << text;
    }
}

TEST(QuickJsonTest, TakesNothingNlohmannRefuses) {
    // Several entries begin with a complete value and go wrong only afterwards, such as 01, falsey
    // and {} {}. A reader that stopped at the end of the first value without checking the rest
    // would accept them.
    const std::vector<std::string> texts = {"",
                                            "   ",
                                            "01",
                                            "-01",
                                            "1.",
                                            ".5",
                                            "-",
                                            "+1",
                                            "1e",
                                            "1e+",
                                            "0x10",
                                            "NaN",
                                            "Infinity",
                                            "1e999",
                                            "-1e999",
                                            "[1,]",
                                            "[,1]",
                                            "[1 2]",
                                            "{\"a\":1,}",
                                            "{\"a\" 1}",
                                            "{a:1}",
                                            "{\"a\":}",
                                            "[",
                                            "{",
                                            "\"open",
                                            "\"\\x\"",
                                            "\"\\u12\"",
                                            "\"\\u12g4\"",
                                            "\"\x01\"",
                                            "\"\x1f\"",
                                            "\"\xe2\x82",
                                            "\"tab\tinside\"",
                                            "tru",
                                            "nul",
                                            "falsey",
                                            "\"\\ud800\"",
                                            "\"\\ud800x\"",
                                            "\"\\ud800\\u0041\"",
                                            "\"\\udc00\"",
                                            "\"\xc0\x80\"",
                                            "\"\xc1\xbf\"",
                                            "\"\xe0\x9f\xbf\"",
                                            "\"\xed\xa0\x80\"",
                                            "\"\xf0\x8f\xbf\xbf\"",
                                            "\"\xf4\x90\x80\x80\"",
                                            "\"\xf5\x80\x80\x80\"",
                                            "\"\xe2\x82\"",
                                            "\"\x80\"",
                                            "\"\xff\"",
                                            "{} {}",
                                            "[] x",
                                            "// no\n1",
                                            "'single'"};
    for (const std::string& text : texts) {
        EXPECT_FALSE(QuickParseJson(text).has_value()) << text;
        // Checks the list itself: an entry that nlohmann accepts would not belong here, and the
        // test would ask the quick reader to decline good JSON.
        EXPECT_FALSE(Reference(text).has_value()) << "the case is not a fault: " << text;
    }
}

// What the quick reader leaves to nlohmann although it is good JSON; the resource reader still gives
// nlohmann's value for each.
TEST(QuickJsonTest, LeavesTheRareFormsToNlohmannAndResourcesStillReadThem) {
    // Among these are a repeated key, arrays nested 300 deep and 1e-400, which is too small for a
    // double.
    const std::vector<std::string> texts = {"\xef\xbb\xbf{\"bom\": 1}", R"({"a": 1, "b": 2, "a": 3})",
                                            std::string(300, '[') + std::string(300, ']'), "1e-400",
                                            // nlohmann's reader takes a NUL byte for the end of the text.
                                            std::string("[1]\0", 4)};
    // The explicit length 4 keeps the NUL inside the last string; built from the literal alone,
    // the string would end before it and be plain [1].
    for (const std::string& text : texts) {
        // The message shows 20 characters at most, as the nested case is 600 long.
        EXPECT_FALSE(QuickParseJson(text).has_value()) << text.substr(0, 20);
        const std::optional<Json> reference = Reference(text);
        ASSERT_TRUE(reference.has_value()) << text.substr(0, 20);
        // ParseJson has to return nlohmann's value even though the quick reader has just declined
        // the same text.
        EXPECT_TRUE(Same(engine::Resources::ParseJson(text, "case"), *reference)) << text.substr(0, 20);
    }
}

// Every JSON file the game ships reads to the same value both ways.
TEST(QuickJsonTest, ReadsEveryShippedResourceAsNlohmannDoes) {
    // LANEHOLD_SOURCE_DIR must be defined by the build as a string literal naming the source tree,
    // so the files are read from there and not from the working directory.
    const std::filesystem::path root = std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Binary mode hands over the bytes as stored; text mode could change line ends on some
        // platforms.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::optional<Json> quick = QuickParseJson(text);
        // Declining is a failure here although the rule would allow it: a shipped file that uses
        // one of the rare forms stops the test and is named.
        ASSERT_TRUE(quick.has_value()) << entry.path();
        EXPECT_TRUE(Same(*quick, Json::parse(text))) << entry.path();
        ++files;
    }
    // A folder with no JSON files would let the loop pass without comparing anything, so a minimum
    // count is required.
    EXPECT_GT(files, 100u);
}

// Damaged variants of a small sheet, a table row and a text entry: whatever the quick reader takes,
// nlohmann takes too, to the same value.
TEST(QuickJsonTest, AgreesWithNlohmannOnDamagedText) {
    const std::vector<std::string> samples = {
        R"({"sprites": [{"name": "a\u00e9", "size": [1.5, -2e3], "pivot": [0, 1]}], "palette": {}})",
        R"([{"IDX": 128, "Text": "Tap \"here\"\n", "Extra": [true, false, null, 18446744073709551615]}])",
        "{\"Text\": \"\xe4\xb8\xad\xf0\x9f\x98\x80\\ud83d\\ude00\", \"n\": -9223372036854775808}"};
    // Structural marks, digits and letters from escapes and literals keep many edits close to
    // valid JSON, while the control characters and bytes above 0x7f strike at the string checks.
    const std::string alphabet = "{}[]\":,.-+eE0123456789\\u tfn\x01\x1f\x7f\x80\xbf\xc3\xed\xf0";
    // The seed is fixed and the C++ standard prescribes the sequence of mt19937, so a failing text
    // comes back on the next run. Taking remainders directly avoids the standard distributions,
    // whose results differ between libraries.
    std::mt19937 random(20270101);
    std::size_t taken = 0;
    for (const std::string& sample : samples) {
        for (int round = 0; round < 4000; ++round) {
            std::string text = sample;
            const int edits = 1 + static_cast<int>(random() % 3);
            // Between one and three edits are made. The test for empty text comes before the
            // remainder by text.size(), which would otherwise divide by zero once erasing had
            // removed everything.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const std::size_t at = random() % text.size();
                const char c = alphabet[random() % alphabet.size()];
                switch (random() % 3) {
                    case 0:
                        text[at] = c;
                        break;
                    case 1:
                        text.erase(at, 1);
                        break;
                    default:
                        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
                }
            }
            ASSERT_TRUE(Agrees(text)) << text;
            // Agrees also passes when the reader gives nothing, so the accepted texts are counted
            // apart. Three samples of 4000 rounds make 12000 texts, and more than 100 of them have
            // to be taken for the value comparison to have been exercised.
            if (QuickParseJson(text)) ++taken;
        }
    }
    // The damage leaves some variants well-formed, so both sides of the rule were tried.
    EXPECT_GT(taken, 100u);
}

}  // namespace
