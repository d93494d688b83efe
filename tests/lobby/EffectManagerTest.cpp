#include "lobby/EffectManager.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "tests/lobby/EntryResultFixture.h"

namespace entrytest {
namespace {

class EffectManagerTest : public EntryResultTest {};

// Each kind plays over its parent with its own pieces and is gone once it has played; an unknown kind
// plays nothing.
TEST_F(EffectManagerTest, OneShotEffectsPlayOnceAndRemoveThemselves) {
    engine::Node& parent = engine::SceneManager::Instance().Persistent().CreateNode("Holder");
    parent.CreateChild("Existing");
    for (std::string_view kind : {EffectManager::kLevelUp, EffectManager::kSkillUp,
                                  EffectManager::kSkillUpPop, EffectManager::kDraw}) {
        SCOPED_TRACE(kind);
        engine::Node* fx = EffectManager::addUIOneShotEffect(kind, parent, {10.0f, -80.0f, 0.0f}, "popUI");
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(parent.Child(parent.ChildCount() - 1), fx) << "drawn over the parent's other parts";
        EXPECT_FLOAT_EQ(fx->LocalPosition().y, -80.0f);
        auto* run = fx->GetComponent<UIOneShotEffect>();
        ASSERT_NE(run, nullptr);
        ASSERT_GT(fx->ChildCount(), 4u);
        for (std::size_t i = 0; i < fx->ChildCount(); ++i)
            EXPECT_NE(fx->Child(i)->GetComponent<engine::Image>()->GetSprite(), nullptr)
                << fx->Child(i)->Name();
        // Halfway the sparks have left the middle; at the end the effect is gone.
        run->Advance(run->Length() * 0.5f);
        EXPECT_FALSE(fx->IsDestroyed());
        const engine::Vec3 spark = fx->Child(fx->ChildCount() - 1)->LocalPosition();
        EXPECT_GT(spark.x * spark.x + spark.y * spark.y, 100.0f);
        run->Advance(run->Length());
        EXPECT_TRUE(fx->IsDestroyed());
    }
    EXPECT_EQ(EffectManager::addUIOneShotEffect("NoSuchEffect", parent, {}, "cUI"), nullptr);
}

}  // namespace
}  // namespace entrytest
