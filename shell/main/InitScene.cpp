/*
 * Builds the start scene and runs it as a two-step mode switch. Build wires the camera, the logo
 * and the fade image into the component; Start then begins the held load of the main scene and the
 * fade side by side. When the fade routine ends it sets the End mode, which releases the held
 * scene.
 */
#include "shell/main/InitScene.h"

#include "engine/backend/Camera.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"
#include "shell/main/LogoFade.h"
#include "shell/main/MainScenes.h"

namespace {

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

InitScene& InitScene::Build(engine::Scene& scene) {
    engine::Node& cameraNode = scene.CreateNode("Main Camera");
    auto& camera = cameraNode.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(kWhite);

    engine::Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.AddComponent<engine::RectTransform>();
    canvasNode.AddComponent<engine::Canvas>();
    auto& scaler = canvasNode.AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution({1024.0f, 640.0f});
    scaler.SetMatchWidthOrHeight(0.8f);
    engine::Node& logo = engine::TemplateLoader::Instance().Instantiate(kLogoTemplate, canvasNode);

    InitScene& init = canvasNode.AddComponent<InitScene>();
    init.logoObj = engine::NodeHandle(&logo);
    init.m_camera = &camera;
    // The fade image is optional: without a "Fade" node the reference stays empty, and the routine
    // still waits out its time and goes on.
    if (engine::Node* fade = logo.FindDeep("Fade")) init.m_fade = fade->GetComponent<engine::Image>();
    return init;
}

void InitScene::Start() {
    SetMode(eInitMode::Logo);
    // The load begins before the fade, so the logo's time is also loading time.
    engine::SceneManager::Instance().LoadSceneHeld(MainScenes::kMainScene);
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    // Stopping the earlier handle first keeps two fades from running together and releasing the
    // scene twice.
    scheduler.Stop(ien_Fade);
    ien_Fade = scheduler.Start(Owner().Id(), IE_Fade());
}

void InitScene::SetMode(eInitMode mode) {
    m_mode = mode;
    engine::Camera* camera = m_camera.Get();
    engine::Node* logo = logoObj.Get();
    if (mode == eInitMode::Logo) {
        if (camera) camera->SetBackgroundColor(kWhite);
        if (logo) logo->SetActive(true);
        return;
    }
    if (logo) logo->SetActive(false);
    // The background turns black before the scene is let in, so no white shows once the logo is
    // hidden.
    if (camera) camera->SetBackgroundColor(kBlack);
    engine::SceneManager::Instance().AllowSceneActivation();
}

engine::Routine InitScene::IE_Fade() {
    co_await LogoFade::Run(m_fade);
    // The black overlay can go here because SetMode blackens the background in the same step.
    if (engine::Image* fade = m_fade.Get()) fade->Owner().SetActive(false);
    SetMode(eInitMode::End);
}
