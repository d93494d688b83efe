// The logo scene: white, the logo, the fade after 3 s, then "Main" let in.
#include "shell/main/InitScene.h"

#include <gtest/gtest.h>

#include "engine/backend/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shell/main/Main.h"
#include "shell/main/MainScenes.h"
#include "tests/shell/main/ShellFixture.h"

namespace {

class InitSceneTest : public shelltest::ShellTest {};

TEST_F(InitSceneTest, TheLogoShowsOnWhiteFadesAfterThreeSecondsAndThenLetsMainIn) {
    Main::UseStore(&store);
    MainScenes::Register();
    headless = std::make_unique<engine::HeadlessBackend>();
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    scenes.LoadScene(MainScenes::kLogoScene);
    Step();
    auto* init = scenes.Current().Find("Canvas")->GetComponent<InitScene>();
    ASSERT_NE(init, nullptr);
    const auto* camera = scenes.Current().Find("Main Camera")->GetComponent<engine::Camera>();
    EXPECT_EQ(init->Mode(), InitScene::eInitMode::Logo);
    EXPECT_FLOAT_EQ(camera->BackgroundColor().r, 1.0f);
    // The main scene is already requested here but held back, so the logo scene stays current.
    EXPECT_EQ(scenes.HeldLoad(), MainScenes::kMainScene);
    // The two waits straddle the change: 3.9 s is still inside the fade that began at 3 s, and 3.9
    // + 0.2 = 4.1 s is past its end.
    Seconds(3.9);
    // Still the logo: "Main" is loaded only once the fade is over.
    EXPECT_EQ(Main::Instance(), nullptr);
    EXPECT_EQ(init->Mode(), InitScene::eInitMode::Logo);
    Seconds(0.2);
    // An empty held load means that the waiting scene was let in, not dropped, as the checks on
    // Main and the scene name confirm.
    EXPECT_FALSE(scenes.HeldLoad());
    ASSERT_NE(Main::Instance(), nullptr);
    EXPECT_EQ(scenes.Current().Name(), MainScenes::kMainScene);
    // The logo scene's Canvas can't be found any more, so init and camera, which came from that
    // scene, are not used past the switch.
    EXPECT_EQ(scenes.Current().Find("Canvas"), nullptr);
}

}  // namespace
