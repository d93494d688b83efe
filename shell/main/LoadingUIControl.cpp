/*
 * Fills and animates the loading overlay. Awake looks up the backdrop, the text and the ring, each
 * of which may be absent; later calls test the references and skip what is not there. The backdrop
 * colour is worked out again when the overlay is shown and when its message is set, since the main
 * state may have changed in between.
 */
#include "shell/main/LoadingUIControl.h"

#include <string>

#include "data/TextData.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ui/UIHooks.h"

namespace {

constexpr int kLoopingState = 2;

}  // namespace

void LoadingUIControl::Awake() {
    engine::Node& root = Owner();
    if (engine::Node* dim = root.FindDeep("Dim")) m_iMainBack = dim->GetComponent<engine::Image>();
    if (engine::Node* text = root.FindDeep("LoadingText")) m_tLoading = text->GetComponent<engine::Text>();
    m_pRing = engine::NodeHandle(root.FindDeep("Ring"));
    m_nAnimState = kLoopingState;
}

void LoadingUIControl::setLoadingText(int idx) {
    const TextData& texts = TextData::Instance();
    std::string message;
    if (idx == 1)
        message = texts.CommonUIText(0);
    else if (idx == 0)
        message = texts.OptionText(27);
    // Added for an unknown index too, so the message is never empty.
    message += "...";
    if (engine::Text* text = m_tLoading.Get()) text->SetText(message);
    ApplyBackdrop();
    m_nAnimState = kLoopingState;
}

void LoadingUIControl::OnShow(bool show) {
    if (!show) return;
    ApplyBackdrop();
    m_nAnimState = kLoopingState;
}

void LoadingUIControl::ApplyBackdrop() {
    engine::Image* back = m_iMainBack.Get();
    if (!back) return;
    // Black over the title (nothing is behind it yet); clear over the lobby, which stays visible.
    const bool title = UIHooks::Instance().MainState() == eMainState::TITLE;
    // Only the alpha changes: 1 hides what lies behind, 0 lets it show through.
    back->SetColor({0.0f, 0.0f, 0.0f, title ? 1.0f : 0.0f});
}

void LoadingUIControl::Update() {
    // Real time: the ring turns at the same pace whatever the game's speed.
    if (engine::Node* ring = m_pRing.Get()) {
        engine::Vec3 angles = ring->LocalEulerAngles();
        // At 270 degrees per second a frame of 0.1 s turns the ring by 27 degrees, and a full turn
        // takes about 1.33 s.
        angles.z -= kRingDegreesPerSecond * engine::FrameClock::Instance().UnscaledDeltaTime();
        ring->SetLocalEulerAngles(angles);
    }
}
