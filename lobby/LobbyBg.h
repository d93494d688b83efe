#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"

namespace engine {
class Animator;
class Camera;
class Scene;
class Sprite;
class SpriteRenderer;
}  // namespace engine

// A unit of the party walking across the lobby: from where walkers appear to where they leave, then
// back at the start, a rest, and off again.
class LobbyUnit : public engine::Component {
  public:
    static constexpr float kWaitSeconds = 5.0f;

    float walkSpeed = 1.0f;
    engine::NodeHandle tr;
    engine::Vec3 startPos;
    engine::Vec3 endPos;
    engine::ComponentRef<engine::Animator> animator;
    engine::RoutineHandle ien_MoveUnit;

    void SetMovePos(engine::Vec3 start, engine::Vec3 end);
    void StartMoveUnit();
    void StopMoveUnit();
    bool IsWalking() const { return m_bWalking; }

  protected:
    void Awake() override;

  private:
    engine::Routine IE_MoveUnit();
    bool m_bWalking = false;
};

// The lobby's scenery: a far picture under its own camera, the player's base at its level and the
// party walking across the near scenery under the second camera. Main switches it on in the lobby and
// off for battles; made on first use and kept for the whole run.
class LobbyBg : public engine::Component {
  public:
    // The layers the two cameras draw (nothing else in the game uses them).
    static constexpr int kFarLayer = 28;
    static constexpr int kNearLayer = 29;
    static constexpr float kStaggerSeconds = 1.2f;
    static constexpr const char* kSheet = "MultipleSprite/Lobby/LobbyBg";
    static constexpr const char* kBaseSheet = "MultipleSprite/Battle/BattleUnits";

    // The scenery object with its cameras, far picture, ground, base and walker marks, made in `scene`.
    static LobbyBg& Create(engine::Scene& scene);

    engine::ComponentRef<engine::Camera> bgFarCamera;
    engine::ComponentRef<engine::Camera> bgCamera;
    engine::NodeHandle trBgFar;
    engine::NodeHandle trMovePosStart;
    engine::NodeHandle trMovePosEnd;
    engine::ComponentRef<engine::SpriteRenderer> sprBase;
    std::array<std::shared_ptr<const engine::Sprite>, 7> spriteBase;
    std::string resPathUnit = "Battle/Unit/{0}";
    std::map<eUnitName, engine::ComponentRef<LobbyUnit>> dicLobbyUnit;
    std::vector<engine::ComponentRef<LobbyUnit>> listMoveingUnit;
    engine::RoutineHandle ien_MoveUnitControl;

    void setActive(bool active);
    // Base level 1 to 7 (levels beyond are held to that range).
    void DrawBase(int baseLv);
    void DrawUnit(const std::vector<eUnitName>& list);
    void ResetDrawUnit();
    // Whether the two cameras draw (the walkers walk on either way).
    void SetDrawn(bool drawn);
    void InitBgFarCamera();
    void InitBgCamera();
    // How many walkers have set off since the last DrawUnit.
    int StartedWalkers() const { return m_nStarted; }

  protected:
    void Awake() override;

  private:
    engine::Routine IE_MoveUnitControl();
    LobbyUnit* MakeWalker(eUnitName name);
    int m_nStarted = 0;
};
