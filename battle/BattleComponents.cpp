/*
 * Teaches the template loader to build the battle's components, after making sure the physics and
 * sorting layers exist. A registered kind works in two stages: an outer function reads and checks
 * the fields and returns an inner one, which puts the component on a node with the values it
 * captured. Faulty fields are thus found before a node is touched.
 */
#include "battle/BattleComponents.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BaseAlliance.h"
#include "battle/BaseEnemy.h"
#include "battle/BaseEnemyInfinite.h"
#include "battle/BattleManager.h"
#include "battle/EffectComponents.h"
#include "battle/HpBarBase.h"
#include "battle/HpBarUnit.h"
#include "battle/ProjectileHeal.h"
#include "battle/ProjectileNormal.h"
#include "battle/UnitGun.h"
#include "battle/UnitHealer.h"
#include "battle/UnitMelee.h"
#include "battle/UnitRanged.h"
#include "engine/anim/AnimatorTemplateKind.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2DTemplateKind.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentReader.h"
#include "engine/ui/TemplateLoader.h"

namespace {

template <class T>
void RegisterPlain(const char* kind) {
    // For components without template fields: the reader is ignored and the component keeps its
    // defaults.
    engine::TemplateLoader::RegisterComponent(
        kind, [](engine::ComponentReader&) { return [](engine::Node& node) { node.AddComponent<T>(); }; });
}

// A bar's two fills: {"type": "HpBarUnit", "sheet": "...", "fillAlliance": "...", "fillEnemy": "..."}.
template <class T>
void RegisterBar(const char* kind) {
    engine::TemplateLoader::RegisterComponent(kind, [](engine::ComponentReader& fields) {
        fields.Require("fillAlliance");
        fields.Require("fillEnemy");
        std::shared_ptr<const engine::Sprite> alliance = fields.ReadSprite("sheet", "fillAlliance");
        std::shared_ptr<const engine::Sprite> enemy = fields.ReadSprite("sheet", "fillEnemy");
        // The captured shared pointers keep both sprites alive for as long as the maker itself
        // exists.
        return [alliance, enemy](engine::Node& node) {
            T& bar = node.AddComponent<T>();
            // The order counts: the alliance fill is entry 0 and the enemy fill entry 1.
            bar.spriteFill = {alliance, enemy};
        };
    });
}

// A projectile's flight speed: {"type": "ProjectileNormal", "speed": 9}.
template <class T>
void RegisterProjectile(const char* kind) {
    engine::TemplateLoader::RegisterComponent(kind, [](engine::ComponentReader& fields) {
        fields.Require("speed");
        const float speed = fields.ReadFloat("speed", 0.0f);
        // Written as a negated comparison so that a NaN is refused too, which `speed <= 0` would
        // let through.
        if (!(speed > 0.0f)) fields.Fail("speed", "a projectile must fly: the speed must be above 0");
        return [speed](engine::Node& node) { node.AddComponent<T>().speed = speed; };
    });
}

// Every spawn line draws on its own layer, line 5 (the lowest on the field) in front.
void EnsureSpawnLineLayers() {
    engine::SortingLayers& layers = engine::SortingLayers::Instance();
    std::vector<std::string> names = layers.Names();
    std::vector<std::string> missing;
    for (int line = 0; line < 6; ++line) {
        std::string name = "SpawnLine_" + std::to_string(line);
        // Lines already present are left out, so a second run finds nothing to add and returns
        // below.
        if (layers.IndexOf(name) < 0) missing.push_back(std::move(name));
    }
    if (missing.empty()) return;
    engine::Log::Debug("the sorting layers lack the spawn lines; they are added after \"Unit\"");
    auto at = std::find(names.begin(), names.end(), "Unit");
    // With layers Default, Unit, Top and no spawn lines, the six go in between Unit and Top, in
    // rising order. Without a "Unit" layer they go to the end.
    at = at == names.end() ? names.end() : at + 1;
    names.insert(at, missing.begin(), missing.end());
    layers.SetLayers(std::move(names));
}

}  // namespace

void BattleComponents::Register() {
    engine::PhysicsLayers& physics = engine::PhysicsLayers::Instance();
    // The layer names come from the manager's own tag constants, so both sides use the same
    // spelling.
    for (const char* name : {BattleManager::tagNameAlliance, BattleManager::tagNameEnemy,
                             BattleManager::tagNameBaseAlliance, BattleManager::tagNameBaseEnemy})
        physics.Add(name);
    EnsureSpawnLineLayers();
    engine::AnimatorTemplateKind::Register();
    engine::BoxCollider2DTemplateKind::Register();
    RegisterPlain<UnitMelee>("UnitMelee");
    RegisterPlain<UnitGun>("UnitGun");
    RegisterPlain<UnitRanged>("UnitRanged");
    RegisterPlain<UnitHealer>("UnitHealer");
    RegisterProjectile<ProjectileNormal>("ProjectileNormal");
    RegisterProjectile<ProjectileHeal>("ProjectileHeal");
    RegisterPlain<BaseAlliance>("BaseAlliance");
    RegisterPlain<BaseEnemy>("BaseEnemy");
    RegisterPlain<BaseEnemyInfinite>("BaseEnemyInfinite");
    RegisterBar<HpBarBase>("HpBarBase");
    RegisterBar<HpBarUnit>("HpBarUnit");
    EffectComponents::Register();
}
