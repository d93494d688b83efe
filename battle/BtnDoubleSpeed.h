#pragma once
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
struct Sprite;
}  // namespace engine

// The double-speed button: switches the game between its normal speed (1.1) and double speed (1.78).
// The choice is GameData::DoubleSpeed, kept for the rest of the run (later battles start with it) but
// never saved. It works in every battle state; it is hidden in a tutorial battle.
class BtnDoubleSpeed : public engine::Component {
  public:
    static constexpr const char* kTextBaseSpeed = "x 1";
    static constexpr const char* kTextDoubleSpeed = "<color=#FDC62FFF>x 2</color>";
    static constexpr const char* kSpriteBaseSpeed = "CommonIcon_35";
    static constexpr const char* kSpriteDoubleSpeed = "CommonIcon_54";

    engine::Text* m_tSpeed = nullptr;
    engine::Image* m_iSpeed = nullptr;
    engine::Node* tr = nullptr;
    std::string textTimeScale = kTextBaseSpeed;
    std::shared_ptr<const engine::Sprite> sp_BaseSpeed;
    std::shared_ptr<const engine::Sprite> sp_DoubleSpeed;

    void OnBtnSpeed(int type);
    // Shows the speed GameData holds.
    void ShowSpeed();

  protected:
    void Awake() override;
    void Start() override;
};
