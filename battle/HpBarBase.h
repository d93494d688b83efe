#pragma once
#include <array>
#include <memory>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "data/Enums.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

class Base;

// The health bar over a base: its fill (the first child's sprite) is drawn at the share of the base's
// hit points that remain, in the fill sprite of the base's side.
class HpBarBase : public engine::Component, public BattleRoutineDriver {
  public:
    // Index 0 the player's fill, 1 the enemy's.
    std::array<std::shared_ptr<const engine::Sprite>, 2> spriteFill;
    engine::Node* tr = nullptr;
    engine::SpriteRenderer* sprFill = nullptr;
    // The fill's drawn size when made: at full hit points.
    float baseSizeWidth = 0.0f;
    float baseSizeHeight = 0.0f;
    Base* scBase = nullptr;
    BattleRoutine ien_DrawHpBar;

    // Once, right after the bar was made from its template.
    void Prepare();
    void ShowHpBar(Base& _scBase, eUnitTeam _team);
    // Shows again, keeping base, place and sprite.
    void ShowHpBar();
    void HideHpBar();

  protected:
    void StepRoutines() override;

  private:
    void StartDraw();
    // False once the base has no hit points left (the bar has hidden itself).
    bool StepDraw();
};
