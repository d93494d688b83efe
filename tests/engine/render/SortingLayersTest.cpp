/*
 * Checks the ordered list of sorting layer names, in which a name's index is its rank. The list
 * lives in a singleton, so the fixture resets it after each test and SetLayers does not leak into
 * the next one.
 */
#include "engine/render/SortingLayers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::SortingLayers;

class SortingLayersTest : public ::testing::Test {
  protected:
    void TearDown() override { SortingLayers::ResetForTests(); }
};

TEST_F(SortingLayersTest, ShippedListStartsWithDefault) {
    // The tests run against the shipped resources.
    const auto& names = SortingLayers::Instance().Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Default");
    EXPECT_EQ(SortingLayers::Instance().IndexOf("Default"), 0);
    EXPECT_EQ(SortingLayers::Instance().IndexOf("NoSuchLayer"), -1);
}

TEST_F(SortingLayersTest, DefaultIsAlwaysLayerZero) {
    SortingLayers::Instance().SetLayers({"Back", "Default", "Front"});
    // Default moves to the front and the others keep their relative order.
    EXPECT_EQ(SortingLayers::Instance().Names(), (std::vector<std::string>{"Default", "Back", "Front"}));
    SortingLayers::Instance().SetLayers({"Back", "Front"});
    EXPECT_EQ(SortingLayers::Instance().IndexOf("Default"), 0);
    // Default was not in the list given, so it is inserted at 0 and Front moves from 1 to 2.
    EXPECT_EQ(SortingLayers::Instance().IndexOf("Front"), 2);
}

}  // namespace
