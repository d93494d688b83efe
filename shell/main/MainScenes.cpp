#include "shell/main/MainScenes.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shell/main/InitScene.h"
#include "shell/main/Main.h"

namespace MainScenes {

void Register() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    scenes.RegisterBuilder(kLogoScene, [](engine::Scene& scene) { InitScene::Build(scene); });
    scenes.RegisterBuilder(kMainScene, [](engine::Scene& scene) {
        // The persistent root is made once; loading "Main" again (nothing does) keeps it.
        if (Main::Instance()) return;
        engine::Node& root = scene.CreateNode("DontDestroy");
        root.CreateChild("Main").AddComponent<Main>();
    });
    RegisterLobbyScene();
}

void RegisterLobbyScene() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    // The lobby's scenery rides on the persistent root; the scene itself starts empty.
    if (!scenes.HasBuilder(kLobbyScene)) scenes.RegisterBuilder(kLobbyScene, [](engine::Scene&) {});
}

}  // namespace MainScenes
