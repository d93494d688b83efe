/*
 * Loads the real battle templates from the resource folder and checks them against the real JSON
 * tables, so that a mismatch between data and art shows up as a named failure. The fixture points
 * the resource root at the source tree and registers the battle components. The two table-driven
 * tests then walk rows, build a template path from each, instantiate it in a throwaway scene and
 * look at its component and animation clips. The others cover the layer names and the error for an
 * incomplete health bar.
 */
#include "battle/BattleComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "battle/Base.h"
#include "battle/BaseEnemyInfinite.h"
#include "battle/HpBarBase.h"
#include "battle/HpBarUnit.h"
#include "battle/Unit.h"
#include "battle/UnitGun.h"
#include "battle/UnitHealer.h"
#include "battle/UnitMelee.h"
#include "battle/UnitRanged.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TemplateLoader.h"

namespace {

using Json = nlohmann::ordered_json;

// The shipped templates against the shipped tables: every unit kind, base and bar the tables can ask
// for loads, carries the component the battle expects, and its attack clip is as long as the table's
// attack animation length (the attack rate is the clip, the shown speed class is the table's).
class BattleComponentsTest : public ::testing::Test {
  protected:
    // Both layer registries are emptied before Register fills them, so the layers a test sees
    // don't depend on which test ran earlier in the process.
    void SetUp() override {
        engine::AppPaths::Instance().SetResourceRoot(std::string(LANEHOLD_SOURCE_DIR) + "/resources");
        engine::PhysicsLayers::ResetForTests();
        engine::SortingLayers::ResetForTests();
        BattleComponents::Register();
    }

    static Json Table(const char* name) {
        return engine::Resources::Instance().LoadJson(std::string("JsonData/") + name);
    }
};

TEST_F(BattleComponentsTest, NamesTheTeamLayersAndTheSixSpawnLineLayers) {
    const engine::PhysicsLayers& layers = engine::PhysicsLayers::Instance();
    for (const char* name : {"ALLIANCE", "ENEMY", "BASEALLIANCE", "BASEENEMY"})
        EXPECT_GE(layers.NameToLayer(name), 0) << name;
    engine::SortingLayers& sorting = engine::SortingLayers::Instance();
    // Starting at -1 lets the first line sit at index 0. The strict comparison then demands a
    // higher index for every following line, so equal or swapped layers fail.
    int previous = -1;
    for (int line = 0; line < 6; ++line) {
        const int index = sorting.IndexOf("SpawnLine_" + std::to_string(line));
        EXPECT_GT(index, previous) << line;
        previous = index;
    }
    // Registering again changes nothing.
    const std::size_t count = sorting.Names().size();
    BattleComponents::Register();
    EXPECT_EQ(sorting.Names().size(), count);
}

TEST_F(BattleComponentsTest, EveryUnitKindHasATemplateWhoseAttackClipMatchesTheTable) {
    engine::Scene scene("check");
    const Json units = Table("UnitTableData");
    int checked = 0;
    for (const Json& row : units) {
        const std::string name = row["name"];
        // The NONE row stands for no unit: it is skipped before a template is looked up and is not
        // counted in checked.
        if (name == "NONE") continue;
        SCOPED_TRACE(name);
        engine::Node& node = engine::TemplateLoader::Instance().Instantiate("Battle/Unit/" + name, scene);
        Unit* unit = node.GetComponent<Unit>();
        ASSERT_NE(unit, nullptr);
        const std::string attack = row["atkType"];
        // The unit kind and the hit event its attack kind needs.
        std::string hitEvent;
        // The row type is tested before the attack type, so a healer is recognised whatever its
        // atkType says.
        if (row["type"] == "HEAL") {
            EXPECT_NE(dynamic_cast<UnitHealer*>(unit), nullptr);
            hitEvent = "ShotProjectile";
        } else if (attack == "MELEE" || attack == "MELEEWIDE") {
            EXPECT_NE(dynamic_cast<UnitMelee*>(unit), nullptr);
            hitEvent = attack == "MELEE" ? "SetDamageMelee" : "SetDamageMeleeWide";
        } else if (name == "RIFLEMAN" || name == "UNDEADRIFLEMAN") {
            // Gun units are told apart by name, not by a table column. A further gun unit has to
            // be added here, or it falls through and is expected to be a UnitRanged.
            EXPECT_NE(dynamic_cast<UnitGun*>(unit), nullptr);
            hitEvent = "SetDamageGunRange";
        } else {
            EXPECT_NE(dynamic_cast<UnitRanged*>(unit), nullptr);
            hitEvent = "ShotProjectile";
        }
        EXPECT_NE(node.FindDeep("trAtkCheckPos"), nullptr);
        EXPECT_NE(node.FindDeep("trHpBarPos"), nullptr);
        const auto controller = engine::AnimatorControllerCache::Instance().Get("Anim/Units/" + name);
        for (int state : {0, 1, 2, 3, 4, 5, 17}) EXPECT_NE(controller->FindClip(state), nullptr) << state;
        const engine::AnimationClip& clip = *controller->FindClip(1);
        // The table number is a decimal narrowed to float, so the lengths are compared within a
        // tenth of a millisecond and not for equality.
        EXPECT_NEAR(clip.length, row["atkAnimLength"].get<float>(), 1e-4f);
        EXPECT_FALSE(clip.loop);
        EXPECT_FALSE(controller->FindClip(4)->loop);
        std::set<std::string> events;
        std::string projectile;
        for (const engine::AnimationEvent& event : clip.events) {
            events.insert(event.name);
            if (event.name == "ShotProjectile") projectile = event.stringParameter;
        }
        // Names were collected in a set, so a count of 1 means the event occurs at least once; a
        // clip that fires it several times passes too.
        EXPECT_EQ(events.count(hitEvent), 1u) << hitEvent;
        if (hitEvent == "ShotProjectile") {
            // A healer fires the heal ball; every other shooter a damaging type.
            ASSERT_TRUE(EnumFromName<eProjectileType>(projectile).has_value()) << projectile;
            // Two truth values are compared, so this fails both when a healer fires something else
            // and when another shooter fires SHAMAN_BALL.
            EXPECT_EQ(projectile == "SHAMAN_BALL", row["type"] == "HEAL") << projectile;
        }
        node.Destroy();
        ++checked;
    }
    // 28 allies and 31 enemies (towers included).
    EXPECT_EQ(checked, 59);
}

TEST_F(BattleComponentsTest, EveryBaseLevelAndEveryBarHasItsTemplate) {
    engine::Scene scene("check");
    // The ASSERT macros return from the lambda only, so a broken base is reported and the loops
    // below carry on with the next path.
    auto check = [&](const std::string& path) {
        SCOPED_TRACE(path);
        engine::Node& node = engine::TemplateLoader::Instance().Instantiate(path, scene);
        Base* base = node.GetComponent<Base>();
        ASSERT_NE(base, nullptr);
        const auto controller = engine::AnimatorControllerCache::Instance().Get("Anim/Bases/Base");
        ASSERT_NE(controller->FindClip(1), nullptr);
        // The fall clip must carry FallAniEnd on its last moment, within 1e-4 of the clip length;
        // an event of that name placed earlier doesn't count.
        bool fallEnds = false;
        for (const engine::AnimationEvent& event : controller->FindClip(1)->events)
            fallEnds = fallEnds || (event.name == "FallAniEnd" &&
                                    std::abs(event.time - controller->FindClip(1)->length) < 1e-4f);
        EXPECT_TRUE(fallEnds);
        EXPECT_GE(node.ChildCount(), 1u);
        node.Destroy();
    };
    for (const Json& row : Table("BaseTableData"))
        check("Battle/Base/AllianceBase_" + std::to_string(row["BaseIndex"].get<int>()));
    // Rows without an enemy base level are passed over. Stages sharing a level simply check the
    // same template again.
    for (const Json& row : Table("StageTableData"))
        if (row.contains("EnemyBaseLv"))
            check("Battle/Base/EnemyBase_" + std::to_string(row["EnemyBaseLv"].get<int>()));
    for (int difficulty = 1; difficulty <= 3; ++difficulty)
        check("Battle/Base/EnemyBaseInfinite_" + std::to_string(difficulty));
    engine::Node& unitBar = engine::TemplateLoader::Instance().Instantiate("Battle/HpBar/HpBarUnit", scene);
    ASSERT_NE(unitBar.GetComponent<HpBarUnit>(), nullptr);
    // One sprite wired to both fills would fail here, and so would two null ones.
    EXPECT_NE(unitBar.GetComponent<HpBarUnit>()->spriteFill[0],
              unitBar.GetComponent<HpBarUnit>()->spriteFill[1]);
    engine::Node& baseBar = engine::TemplateLoader::Instance().Instantiate("Battle/HpBar/HpBarBase", scene);
    ASSERT_NE(baseBar.GetComponent<HpBarBase>(), nullptr);
}

TEST_F(BattleComponentsTest, ABarWithoutBothFillsIsATemplateError) {
    const Json bad = Json::parse(R"({"name": "Bar", "components": [{"type": "HpBarUnit",
        "sheet": "MultipleSprite/Battle/BattleUnits", "fillAlliance": "HpFillAlliance"}]})");
    try {
        engine::TemplateLoader::Instance().Parse(bad, "Battle/HpBar/Broken");
        // Reached only if Parse accepts the bar; a thrown error jumps straight to the handler.
        FAIL() << "a bar without its enemy fill loaded";
    } catch (const std::exception& e) {
        const std::string message = e.what();
        // The message must name both the template path and the missing field, which is what
        // someone editing templates needs to find the mistake.
        EXPECT_NE(message.find("Battle/HpBar/Broken"), std::string::npos) << message;
        EXPECT_NE(message.find("fillEnemy"), std::string::npos) << message;
    }
}

}  // namespace
