/*
 * Checks that asking TransAni for a rotation channel a second time hands back the same object with
 * its earlier settings cleared, and that deleting the object's tweens leaves TransManager without
 * an entry for it.
 */
#include "shell/ui/TransAni.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "shell/ui/TransManager.h"

namespace {

using engine::Node;
using engine::SceneManager;

class TransAniTest : public ::testing::Test {
  protected:
    void SetUp() override { SceneManager::ResetForTests(); }
    void TearDown() override { SceneManager::ResetForTests(); }
};

TEST_F(TransAniTest, ChannelsComeBackResetForTheNextSet) {
    Node& star = SceneManager::Instance().Current().CreateNode("Star");
    star.SetLocalEulerAngles({0.0f, 0.0f, 50.0f});
    RotationTrans& spin = TransAni::Rotate(star);
    spin.set(
        {0.0f, 0.0f, 0.0f}, 0.3f, 0.5f, TransType::spring, [](Trans&) {}, [](Trans&) {}, [](Trans&) {});
    spin.playmode(PlayMode::Loop);
    // set() takes the start from the node's current local angles, hence 50 on z; the zeros passed
    // to it are the end.
    EXPECT_EQ(spin.Start, engine::Vec3(0.0f, 0.0f, 50.0f));

    RotationTrans& again = TransAni::Rotate(star);
    EXPECT_EQ(&again, &spin);
    EXPECT_EQ(again.playmode(), PlayMode::once);
    EXPECT_EQ(again.type, &TransType::linear);
    EXPECT_FALSE(again.StartDel || again.UpdateDel || again.EndDel);
    EXPECT_EQ(again.delayTimer(), 0.0f);
    EXPECT_TRUE(TransManager::instance().GetTransData(star)->m_isLocal);

    TransAni::DeleteTrans(star);
    EXPECT_EQ(TransManager::instance().GetTransData(star), nullptr);
}

}  // namespace
