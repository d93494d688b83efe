#pragma once
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"

namespace engine {
class Camera;
class Image;
class Scene;
}  // namespace engine

// The logo scene the game starts in: the logo on white while "Main" is loaded with its activation
// held; after 3 s the screen fades to black over 1 s, the logo goes, the background turns black and
// "Main" is let in.
class InitScene : public engine::Component {
  public:
    enum class eInitMode { Logo = 0, End = 1 };

    static constexpr const char* kLogoTemplate = "UI/Logo/LogoScreen";

    // The scene's camera, its logo canvas and this component.
    static InitScene& Build(engine::Scene& scene);

    void SetMode(eInitMode mode);
    eInitMode Mode() const { return m_mode; }

  protected:
    void Start() override;

  private:
    engine::Routine IE_Fade();

    eInitMode m_mode = eInitMode::Logo;
    engine::NodeHandle logoObj;
    engine::ComponentRef<engine::Camera> m_camera;
    engine::ComponentRef<engine::Image> m_fade;
    engine::RoutineHandle ien_Fade;
};
