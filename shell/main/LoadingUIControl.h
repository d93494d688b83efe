#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/ILoadingOverlay.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The full-screen loading overlay of the shared interface ("2_UIMain/Loading"): a backdrop, a turning
// ring and a message. UIManager shows and hides the node; this sets the message and the backdrop, which
// is black during the title and clear over the lobby.
class LoadingUIControl : public engine::Component, public ILoadingOverlay {
  public:
    // 1: "Loading...", 0: "Please wait..." (the texts of the current language); any other index shows
    // only the dots.
    void setLoadingText(int idx);

    void OnShow(bool show) override;
    void ShowLoadingText(int index) override { setLoadingText(index); }

    const engine::Image* Backdrop() const { return m_iMainBack.Get(); }
    const engine::Text* Message() const { return m_tLoading.Get(); }
    int AnimState() const { return m_nAnimState; }

    static constexpr float kRingDegreesPerSecond = 270.0f;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void ApplyBackdrop();

    engine::ComponentRef<engine::Image> m_iMainBack;
    engine::ComponentRef<engine::Text> m_tLoading;
    engine::NodeHandle m_pRing;
    // The overlay's animation state: 2 is the looping "loading" state.
    int m_nAnimState = 0;
};
