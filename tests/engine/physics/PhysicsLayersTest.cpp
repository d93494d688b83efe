/*
 * Checks a table that pairs physics layer names with numbers, and the bit masks built from it,
 * where layer n is bit n. Names are registered through Add or Define, looked up in either
 * direction, then combined by GetMask and tested by InMask. The table is a process-wide singleton,
 * so the fixture resets it after each test; otherwise names left behind would change the numbers
 * that Add returns.
 */
#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::PhysicsLayers;

class PhysicsLayersTest : public ::testing::Test {
  protected:
    void TearDown() override { PhysicsLayers::ResetForTests(); }
    PhysicsLayers& layers = PhysicsLayers::Instance();
};

TEST_F(PhysicsLayersTest, NamesLayersAndBuildsMasks) {
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("UI"), 5);
    EXPECT_EQ(layers.NameToLayer("ENEMY"), -1);
    EXPECT_EQ(layers.Add("ALLIANCE"), 8);
    EXPECT_EQ(layers.Add("ENEMY"), 9);
    EXPECT_EQ(layers.Add("ALLIANCE"), 8);
    layers.Define(31, "BASEENEMY");
    layers.Define(31, "BASEENEMY");
    EXPECT_EQ(layers.LayerToName(9), "ENEMY");
    EXPECT_EQ(layers.LayerToName(12), "");
    EXPECT_EQ(layers.LayerToName(40), "");

    const int mask = layers.GetMask({"ENEMY", "BASEENEMY"});
    // Layer 31 lands on the sign bit of an int, so the mask is compared as unsigned.
    EXPECT_EQ(static_cast<unsigned>(mask), (1u << 9) | (1u << 31));
    EXPECT_TRUE(PhysicsLayers::InMask(31, mask));
    EXPECT_FALSE(PhysicsLayers::InMask(8, mask));
    EXPECT_FALSE(PhysicsLayers::InMask(-1, PhysicsLayers::kAllLayers));
    EXPECT_TRUE(PhysicsLayers::InMask(8, PhysicsLayers::kAllLayers));
    EXPECT_EQ(layers.GetMask({"ENEMY", "Nobody"}), 1 << 9);
    EXPECT_EQ(layers.GetMask(std::vector<std::string>{"ALLIANCE"}), 1 << 8);
}

TEST_F(PhysicsLayersTest, RefusesClashingNames) {
    layers.Define(8, "ALLIANCE");
    EXPECT_THROW(layers.Define(8, "ENEMY"), std::invalid_argument);
    EXPECT_THROW(layers.Define(9, "ALLIANCE"), std::invalid_argument);
    EXPECT_THROW(layers.Define(32, "FAR"), std::invalid_argument);
    EXPECT_THROW(layers.Define(-1, "NEG"), std::invalid_argument);
    EXPECT_THROW(layers.Define(10, ""), std::invalid_argument);
    // With 8 already taken, this fills the numbers from 9 to kCount - 1, leaving none for the next
    // Add.
    for (int i = 9; i < PhysicsLayers::kCount; ++i) layers.Add("L" + std::to_string(i));
    EXPECT_THROW(layers.Add("OneTooMany"), std::invalid_argument);
}

}  // namespace
