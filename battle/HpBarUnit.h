#pragma once
#include <array>
#include <memory>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/UnitHandle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class SortingGroup;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

class Unit;

// A pooled health bar that follows one unit from its first hit until its hit points reach 0 or the
// battle ends, drawn on the unit's own spawn-line layer.
class HpBarUnit : public engine::Component, public BattleRoutineDriver {
  public:
    bool isUseAble = true;
    // Index 0 the player's fill, 1 the enemy's.
    std::array<std::shared_ptr<const engine::Sprite>, 2> spriteFill;
    engine::Node* tr = nullptr;
    engine::SortingGroup* sortGroup = nullptr;
    engine::SpriteRenderer* sprFill = nullptr;
    float baseSizeWidth = 0.0f;
    float baseSizeHeight = 0.0f;
    UnitHandle scUnit;
    BattleRoutine ien_DrawHpBar;

    // Once, right after the bar was made from its template.
    void Prepare();
    void ShowHpBar(Unit& _scUnit);
    // Parks the bar and frees it.
    void HideHpBar();

  protected:
    void StepRoutines() override;

  private:
    // False once the unit has no hit points left or has left play (the bar has hidden itself).
    bool StepDraw();

    // The place and the fill size the bar was last given, each kept while its flag is set: only the
    // bar itself moves or sizes its parts, under a parent that stays put, so a step compares with these
    // instead of reading its node and renderer back, which most steps would find unchanged.
    engine::Vec3 placedAt_;
    engine::Vec2 fillSize_;
    bool placed_ = false;
    bool sized_ = false;
};
