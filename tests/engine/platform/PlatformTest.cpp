/*
 * Checks the platform singleton: its replaceable clock, the splitting of locale texts and the
 * filter on links to open. A replaced clock or language stays in the singleton, so the fixture
 * resets it after each test.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

using engine::Platform;

class PlatformTest : public ::testing::Test {
protected:
    void TearDown() override { Platform::ResetForTests(); }
};

TEST_F(PlatformTest, ClockCanBeReplacedAndRestored) {
    Platform::Instance().SetClock([] { return engine::DateTime{2026, 12, 31, 23, 59, 0}; });
    EXPECT_EQ(Platform::Instance().Now().ToString(), "2026-12-31 23:59:00");
    // A null clock ends the replacement. The time is then no longer fixed by the test, so only its
    // validity is checked.
    Platform::Instance().SetClock(nullptr);
    EXPECT_TRUE(Platform::Instance().Now().IsValid());
}

TEST_F(PlatformTest, SplitsLocaleTexts) {
    struct Case {
        const char* locale;
        const char* language;
        const char* region;
    };
    // Encoding and modifier suffixes are dropped, both separators work, the region comes out in
    // lower case, and a missing region gives an empty text.
    const Case cases[] = {{"pt_BR.UTF-8", "pt", "br"}, {"de_DE@euro", "de", "de"}, {"en", "en", ""},
                          {"zh-TW", "zh", "tw"}};
    for (const Case& c : cases) {
        std::string language, region;
        Platform::SplitLocale(c.locale, language, region);
        EXPECT_EQ(language, c.language) << c.locale;
        EXPECT_EQ(region, c.region) << c.locale;
    }
    Platform::Instance().SetDeviceLanguage("zh_TW");
    EXPECT_EQ(Platform::Instance().DeviceLanguage(), "zh_tw");
}

TEST_F(PlatformTest, OpensOnlyWebLinks) {
    auto& p = Platform::Instance();
    EXPECT_TRUE(p.OpenUrl("https://example.org/support"));
    EXPECT_FALSE(p.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(p.OpenUrl("https://example.org/a b"));
    EXPECT_FALSE(p.OpenUrl("--help"));
    ASSERT_EQ(p.OpenedUrls().size(), 1u);
    EXPECT_EQ(p.OpenedUrls()[0], "https://example.org/support");
}
