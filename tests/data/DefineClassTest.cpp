/*
 * Checks the download folder that DefineClass derives from two process-wide singletons, AppPaths
 * and GameData, and pins the types and some values of its constants. The fixture resets both
 * singletons around each test, because the path test changes them.
 */
#include "data/DefineClass.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "data/GameData.h"
#include "engine/core/AppPaths.h"

namespace {

class DefineClassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AppPaths::ResetForTests();
        GameData::ResetForTests();
    }
    // Resets again so that the changed data folder and build kind don't leak into tests of other
    // fixtures in the same process.
    void TearDown() override {
        engine::AppPaths::ResetForTests();
        GameData::ResetForTests();
    }
};

}  // namespace

TEST_F(DefineClassTest, FileDownUrlFollowsTheDataFolderAndTheBuildKind) {
    engine::AppPaths::Instance().SetDataDir("/tmp/lanehold-define-test");
    EXPECT_EQ(DefineClass::FileDownUrl(), "/tmp/lanehold-define-test/ResData2");
    // ProductVersion starts as true, which gives the first result. Changing it afterwards shows
    // that the path is worked out on each call and not stored.
    GameData::Instance().ProductVersion = false;
    EXPECT_EQ(DefineClass::FileDownUrl(), "/tmp/lanehold-define-test/ResDataDev2");
}

TEST_F(DefineClassTest, ConstantsKeepTheirTypes) {
    // The party size is a byte in the saved data's slot loops; the speeds are engine time scales.
    static_assert(std::is_same_v<decltype(DefineClass::MAX_PARTYUNIT_NUM), const std::uint8_t>);
    // decltype of a named constant keeps its const, so the expected types carry it too. A mismatch
    // stops the build.
    static_assert(std::is_same_v<decltype(DefineClass::BASE_GAME_SPEED), const float>);
    static_assert(std::is_same_v<decltype(DefineClass::CONTINUE_DAMAGE_NUM), const float>);
    static_assert(std::is_same_v<decltype(DefineClass::POPUP_POSITION), const engine::Vec3>);
    EXPECT_EQ(DefineClass::POPUP_POSITION, engine::Vec3(0.0f, -15.0f, 0.0f));
    EXPECT_EQ(DefineClass::UI_POSITION, engine::Vec3(0.0f, -4.0f, 0.0f));
    EXPECT_FLOAT_EQ(DefineClass::DOUBLE_GAME_SPEED, 1.78f);
    EXPECT_LE(DefineClass::CONTINUE_JEWEL_NUM, DefineClass::CONTINUE_JEWEL_NUM_MAX);
}
