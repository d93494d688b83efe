/*
 * Checks the conversions from a loose JSON value to an int, float, bool, text, list or enum.
 * Tables may hold a number as a number or as text, so most conversions accept both and answer
 * nullopt for what they cannot read, leaving the caller to report it. Lists are converted in two
 * steps: ListItems splits the string, then the FromText functions convert each item. Describe
 * makes the short form of a value that goes into messages.
 */
#include "data/ValueForm.h"

#include <gtest/gtest.h>

#include <limits>

using Json = nlohmann::ordered_json;

TEST(ValueFormTest, IntRoundsFractionsHalfToEven) {
    // A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Just off the tie, 2.5001
    // gives 3 as usual.
    const struct {
        double number;
        std::int32_t expected;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ValueForm::ToInt(Json(c.number)), c.expected);
    }
}

TEST(ValueFormTest, IntReadsNumbersAndDecimalTexts) {
    EXPECT_EQ(ValueForm::ToInt(Json(42)), 42);
    EXPECT_EQ(ValueForm::ToInt(Json(-7)), -7);
    EXPECT_EQ(ValueForm::ToInt(Json("42")), 42);
    EXPECT_EQ(ValueForm::ToInt(Json(" -42 ")), -42);
    EXPECT_EQ(ValueForm::ToInt(Json("+5")), 5);
    EXPECT_EQ(ValueForm::ToInt(Json(2147483647)), 2147483647);
    // Both ends of the int32 range are accepted; one step above the top is refused below, as a
    // number and as text.
    EXPECT_EQ(ValueForm::ToInt(Json(-2147483648LL)), std::numeric_limits<std::int32_t>::min());
    // Nothing that is not an int in the int32 range.
    for (const Json& bad :
         {Json(2147483648LL), Json(std::uint64_t{1} << 63), Json(3e10), Json("abc"), Json("12.5"), Json(""),
          Json("1 2"), Json("+-1"), Json(true), Json(nullptr), Json::array({1}), Json("2147483648")}) {
        SCOPED_TRACE(bad.dump());
        // Rounding is for JSON numbers only: the text "12.5" is refused, although the number 2.5
        // is accepted.
        EXPECT_EQ(ValueForm::ToInt(bad), std::nullopt);
    }
}

TEST(ValueFormTest, FloatReadsNumbersAndDecimalTexts) {
    EXPECT_EQ(ValueForm::ToFloat(Json(2.5)), 2.5f);
    EXPECT_EQ(ValueForm::ToFloat(Json(3)), 3.0f);
    EXPECT_EQ(ValueForm::ToFloat(Json("1.25")), 1.25f);
    EXPECT_EQ(ValueForm::ToFloat(Json(" -0.5 ")), -0.5f);
    EXPECT_EQ(ValueForm::ToFloat(Json("1e2")), 100.0f);
    // 1e39 and 1e300 exceed the largest float, about 3.4e38, and must give nullopt rather than
    // infinity. A decimal comma is refused too.
    for (const Json& bad : {Json("1,5"), Json("nan"), Json("inf"), Json("1e39"), Json(1e300), Json("x"),
                            Json(""), Json(false), Json(nullptr)}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_EQ(ValueForm::ToFloat(bad), std::nullopt);
    }
}

TEST(ValueFormTest, BoolForms) {
    // Any nonzero number is true, even 0.25 or -3. Texts must spell true or false in any case
    // without blanks, so the text "1" is refused while the number 1 is true.
    const struct {
        Json value;
        std::optional<bool> expected;
    } cases[] = {{true, true},
                 {false, false},
                 {1, true},
                 {0, false},
                 {-3, true},
                 {0.0, false},
                 {0.25, true},
                 {"True", true},
                 {"true", true},
                 {"TRUE", true},
                 {"tRuE", true},
                 {"False", false},
                 {"false", false},
                 {"FALSE", false},
                 {"1", std::nullopt},
                 {"yes", std::nullopt},
                 {" true", std::nullopt},
                 {nullptr, std::nullopt},
                 {Json::array(), std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(ValueForm::ToBool(c.value), c.expected);
    }
}

TEST(ValueFormTest, TextOfAnyValue) {
    EXPECT_EQ(ValueForm::ToText(Json("Forest")), "Forest");
    EXPECT_EQ(ValueForm::ToText(Json(12)), "12");
    EXPECT_EQ(ValueForm::ToText(Json(-3)), "-3");
    // Fractional numbers in their shortest round-trip form, integral ones without ".0".
    EXPECT_EQ(ValueForm::ToText(Json(5.0)), "5");
    EXPECT_EQ(ValueForm::ToText(Json(0.1)), "0.1");
    EXPECT_EQ(ValueForm::ToText(Json(2.5)), "2.5");
    EXPECT_EQ(ValueForm::ToText(Json(true)), "true");
    // Objects and arrays come out as compact JSON, with no spaces added.
    EXPECT_EQ(ValueForm::ToText(Json::parse(R"({"a":[1,"x"]})")), R"({"a":[1,"x"]})");
    EXPECT_EQ(ValueForm::ToText(Json(nullptr)), std::nullopt);
    // Nesting deeper than any table would is refused rather than written out recursively.
    EXPECT_EQ(ValueForm::ToText(Json::parse(std::string(100, '[') + std::string(100, ']'))), std::nullopt);
}

TEST(ValueFormTest, ListItemsSplitOneStringOrTakeALoneNumber) {
    using Items = std::vector<std::string>;
    // Splitting keeps the blanks around an item; removing them is left to the FromText
    // conversions.
    EXPECT_EQ(ValueForm::ListItems(Json("A, B ,C")), (Items{"A", " B ", "C"}));
    EXPECT_EQ(ValueForm::ListItems(Json("5")), (Items{"5"}));
    EXPECT_EQ(ValueForm::ListItems(Json(5)), (Items{"5"}));
    // The gap between two commas stays as an empty item, so later items keep their positions.
    EXPECT_EQ(ValueForm::ListItems(Json("1,,2")), (Items{"1", "", "2"}));
    // A blank string is a valid list with no items, unlike an array or null, which give nullopt.
    EXPECT_EQ(ValueForm::ListItems(Json("")), Items{});
    EXPECT_EQ(ValueForm::ListItems(Json("  ")), Items{});
    EXPECT_EQ(ValueForm::ListItems(Json::array({"A", "B"})), std::nullopt);
    EXPECT_EQ(ValueForm::ListItems(Json(nullptr)), std::nullopt);
}

TEST(ValueFormTest, ListItemConversionsIgnoreBlanks) {
    EXPECT_EQ(ValueForm::IntFromText(" 12 "), 12);
    EXPECT_EQ(ValueForm::FloatFromText(" 1.5\t"), 1.5f);
    EXPECT_EQ(ValueForm::EnumFromText<eUnitName>(" MUMMY "), eUnitName::MUMMY);
    // Blanks are forgiven but case is not.
    EXPECT_EQ(ValueForm::EnumFromText<eUnitName>("mummy"), std::nullopt);
    EXPECT_EQ(ValueForm::IntFromText(""), std::nullopt);
}

TEST(ValueFormTest, EnumByExactName) {
    EXPECT_EQ(ValueForm::ToEnum<eUnitName>(Json("ARCHER")), eUnitName::ARCHER);
    EXPECT_EQ(ValueForm::ToEnum<eUnitName>(Json("archer")), std::nullopt);
    // Unlike EnumFromText, ToEnum does not strip blanks: it takes a whole value, not an item cut
    // from a list.
    EXPECT_EQ(ValueForm::ToEnum<eUnitName>(Json(" ARCHER")), std::nullopt);
    // A number is never taken as an enumerator's value.
    EXPECT_EQ(ValueForm::ToEnum<eUnitName>(Json(4)), std::nullopt);
}

TEST(ValueFormTest, DescribeKeepsMessagesShortAndValid) {
    EXPECT_EQ(ValueForm::Describe(Json("abc")), "\"abc\"");
    EXPECT_EQ(ValueForm::Describe(Json(1.5)), "1.5");
    EXPECT_EQ(ValueForm::Describe(Json::array({1})), "an array");
    const std::string longText = ValueForm::Describe(Json(std::string(500, 'x')));
    // The 500 characters must be cut, and the dots show the reader that something was left out.
    EXPECT_LT(longText.size(), 100u);
    EXPECT_NE(longText.find("..."), std::string::npos);
    // Invalid UTF-8 from a damaged file must still make a message.
    EXPECT_NO_THROW(ValueForm::Describe(Json(std::string("\xff\xfe", 2))));
}
