#include "engine/backend/sdl/FontLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
namespace {

// Every language the game ships, by the folder of its text file.
const char* const kLanguages[] = {"en", "ko", "ja", "zh_cn", "zh_tw", "pt_br", "es", "id",
                                  "fr", "de", "it", "ru",    "th",    "tr",    "vi"};

class FontLibraryLanguageTest : public ::testing::TestWithParam<const char*> {};

// Each text of a language, drawn with that language's font chain, has a glyph for every character.
TEST_P(FontLibraryLanguageTest, EveryTextOfTheLanguageHasEveryGlyph) {
    const std::string code = GetParam();
    std::ifstream file(std::string(LANEHOLD_SOURCE_DIR) + "/resources/LocalTxt/" + code + "/TextData.json");
    ASSERT_TRUE(file) << code;
    const nlohmann::json rows = nlohmann::json::parse(file);
    ASSERT_FALSE(rows.empty());
    FontLibrary fonts;
    fonts.SetLanguage(code);
    int checked = 0;
    for (const auto& row : rows) {
        if (!row.contains("Text") || !row["Text"].is_string()) continue;
        const std::string text = row["Text"].get<std::string>();
        EXPECT_EQ(fonts.CountMissing(text), 0u) << code << " IDX " << row.value("IDX", -1) << ": " << text;
        EXPECT_EQ(fonts.CountMissing(text, true), 0u) << code << " bold, IDX " << row.value("IDX", -1);
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Languages, FontLibraryLanguageTest, ::testing::ValuesIn(kLanguages));

TEST(FontLibraryTest, ACharacterNoFontHasIsCounted) {
    FontLibrary fonts;
    std::string text = "ok ";
    // A private-use character: no font of the chain draws it.
    FontLibrary::AppendUtf8(text, U'\U000F0001');
    EXPECT_EQ(fonts.CountMissing(text), 1u);
    EXPECT_EQ(fonts.CountMissing(" \n\t"), 0u);
}

}  // namespace
}  // namespace engine
