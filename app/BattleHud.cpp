/*
 * Keeps a few battle images in step with the manager every late update, and passes focus and
 * resize events on to the battle while the component is enabled. The listeners look the manager up
 * when they fire, whereas LateUpdate expects it on the component's own node.
 */
#include "app/BattleHud.h"

#include "battle/BattleCameraBgFar.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleManager.h"
#include "battle/EnergyGage.h"
#include "engine/backend/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

namespace {

template <class T>
T* FindInScene(const engine::Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (T* found = scene.Root(i)->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

}  // namespace

void BattleHud::OnEnable() {
    engine::Application& app = engine::Application::Instance();
    pauseListener_ = app.AddPauseListener([](bool paused) {
        if (!paused) return;
        if (BattleManager* manager = BattleManager::Instance()) manager->RequestPause();
    });
    engine::Scene* scene = &Owner().GetScene();
    // The scene pointer is captured, so this listener must not outlive the scene; OnDisable
    // removes it by the id kept here.
    resizeListener_ = app.AddResizeListener([scene](int, int) {
        BattleManager* manager = BattleManager::Instance();
        if (!manager) return;
        manager->BattleChangeResolution();
        if (BgFarCamera* far = FindInScene<BgFarCamera>(*scene)) far->StartCamera();
        if (BattleCameraScroll* scroll = FindInScene<BattleCameraScroll>(*scene)) scroll->StartCamera();
    });
}

void BattleHud::OnDisable() {
    engine::Application& app = engine::Application::Instance();
    app.RemovePauseListener(pauseListener_);
    app.RemoveResizeListener(resizeListener_);
    pauseListener_ = resizeListener_ = 0;
}

void BattleHud::LateUpdate() {
    const BattleManager* manager = Owner().GetComponent<BattleManager>();
    if (!manager) return;
    if (gaugeFill && manager->scEnergyGage) {
        const EnergyGage& gage = *manager->scEnergyGage;
        // An energy of 30 out of 120 fills 0.25 of the gauge; a maximum of zero shows it empty
        // instead of dividing by zero.
        gaugeFill->SetFillAmount(
            gage.max > 0 ? static_cast<float>(gage.iEnergy) / static_cast<float>(gage.max) : 0.0f);
    }
    if (timerBack) timerBack->Owner().SetActive(!manager->isEndlessMode);
    if (endlessBack) endlessBack->Owner().SetActive(manager->isEndlessMode);
    // A picture that is already set wins over the fallback.
    if (quitIcon && !quitIcon->GetSprite()) quitIcon->SetSprite(quitIconFallback);
}
