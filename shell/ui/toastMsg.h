#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// One line of a toast manager ("UI/toastMsg": a background image with a text): shows a message for a
// while, then fades it out over 50 frames and waits, idle, at the manager's origin.
class toastMsg : public engine::Component {
  public:
    // True while idle.
    bool isUseAble = true;
    engine::RectTransform* rTr = nullptr;
    engine::ComponentRef<engine::Image> imgBg;
    engine::ComponentRef<engine::Text> textMsg;
    engine::Color colorResetImgBg;
    engine::Color colorTargetImgBg;
    engine::Color colorResetTextMsg;
    engine::Color colorTargetTextMsg;
    float deltaTime = 0.0f;
    float showTime = 0.0f;
    bool isShow = true;
    float increment = 0.02f;
    float progress = 0.0f;
    engine::RoutineHandle ien_ShowToastMsg;

    static constexpr engine::Color kWarningColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kNormalColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Starts (or restarts) the line at the origin with this message: red for a warning, else white.
    void ShowMsg(bool isWarning, std::string text, float seconds);
    // Idle again: display stopped, hidden, colours as created, at the origin.
    void ResetToast();
    float PosY() const;
    void MoveUp(float dy);

  protected:
    void Awake() override;

  private:
    engine::Routine IE_ShowToastMsg();
    void MoveToOrigin();
};
