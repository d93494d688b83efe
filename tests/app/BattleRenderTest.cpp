// A battle drawn offscreen at two window sizes and checked by its pixels: each object the test looks
// for is hidden for a second picture of the same frame, and the part of the window where the camera
// says it stands must change. A missing sprite, a camera looking elsewhere or a canvas laid out off
// the window all fail it, without tying the test to the exact picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/Base.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleManager.h"
#include "battle/BtnSummon.h"
#include "battle/Unit.h"
#include "data/DefineClass.h"
#include "engine/backend/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "shell/ui/ToastMsgManager.h"
#include "shell/ui/UIManager.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using engine::Rect;
using engine::Vec3;

// The window pixels of a world box (lower left origin).
Rect ScreenBox(Vec3 lowLeft, Vec3 highRight) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {};
    const Vec3 a = camera->WorldToScreenPoint(lowLeft), b = camera->WorldToScreenPoint(highRight);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The window pixels of an interface node's rectangle.
Rect ScreenRect(const engine::Node& node) {
    const auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) return {};
    const Rect r = rect->GetRect();
    const Vec3 a = node.TransformPoint({r.x, r.y, 0}), b = node.TransformPoint({r.xMax(), r.yMax(), 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

class BattleRenderTest : public WindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    // How much of `area` changes when `node` is not drawn.
    double Shows(engine::Node& node, Rect area) {
        const Picture with = Read();
        node.SetActive(false);
        app->Backend().Redraw();
        const Picture without = Read();
        node.SetActive(true);
        app->Backend().Redraw();
        return ChangedFraction(with, without, area);
    }

    void PushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
};

TEST_P(BattleRenderTest, DrawsTheBasesTheUnitsAndTheButtonBar) {
    const auto [width, height] = GetParam();
    OpenApp(width, height);
    std::string error;
    ASSERT_TRUE(app->StartBattle({1, 2, eDungeonType::NORMAL}, error)) << error;
    FramesUntil([] {
        return BattleManager::Instance() && BattleManager::Instance()->battleState == eBattleState::PLAY;
    });
    BattleManager& manager = Manager();
    ASSERT_EQ(manager.battleState, eBattleState::PLAY);
    const Picture first = Read();
    ASSERT_EQ(first.width, width);
    ASSERT_EQ(first.height, height);

    // A summon from the keyboard, through the window's own event queue.
    PushKey(SDLK_1);
    FramesUntil([&] { return manager.GetSpawnUnitTotalCountAlliance() > 0; }, 30);
    ASSERT_GT(manager.GetSpawnUnitTotalCountAlliance(), 0);
    Frames(90);
    ASSERT_GT(manager.GetSpawnUnitTotalCountAlliance(), 0);

    const Vec3 ally = manager.scBaseAlliance->tr->Position();
    EXPECT_GT(Shows(manager.scBaseAlliance->Owner(),
                    ScreenBox(ally + Vec3{-0.8f, -0.2f, 0}, ally + Vec3{0.8f, 1.6f, 0})),
              0.3);

    Unit& unit = *manager.listSpawnUnitAlliance.front();
    const Vec3 feet = unit.Position();
    EXPECT_GT(Shows(unit.Owner(), ScreenBox(feet + Vec3{-0.2f, 0.3f, 0}, feet + Vec3{0.2f, 1.0f, 0})), 0.3);

    ASSERT_FALSE(manager.listScBtnSummon.empty());
    engine::Node& button = manager.listScBtnSummon.front()->Owner();
    const Rect buttonRect = ScreenRect(button);
    EXPECT_GT(buttonRect.width, 40.0f);
    EXPECT_LT(buttonRect.yMax(), static_cast<float>(height) * 0.35f) << "the button bar sits at the bottom";
    EXPECT_GT(Shows(button, buttonRect), 0.5);

    // The enemy's end of the field: the camera at its right limit.
    BattleCameraScroll* scroll =
        manager.Owner().GetScene().Root(0)->GetComponentInChildren<BattleCameraScroll>();
    for (std::size_t i = 0; !scroll && i < manager.Owner().GetScene().RootCount(); ++i)
        scroll = manager.Owner().GetScene().Root(i)->GetComponentInChildren<BattleCameraScroll>();
    ASSERT_NE(scroll, nullptr);
    scroll->realCameraPos.x = scroll->rightMoveLimit;
    // Two display frames hold one battle step, whose late update places the camera.
    Frames(2);
    ASSERT_FLOAT_EQ(engine::Camera::Main()->Owner().Position().x, scroll->rightMoveLimit);
    const Vec3 enemy = manager.scBaseEnemy->tr->Position();
    EXPECT_GT(Shows(manager.scBaseEnemy->Owner(),
                    ScreenBox(enemy + Vec3{-0.8f, -0.2f, 0}, enemy + Vec3{0.8f, 1.6f, 0})),
              0.3);
}

template <class T>
T* FindLoaded() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    for (engine::Scene* scene : {&scenes.Persistent(), &scenes.Current()})
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            if (T* found = scene->Root(i)->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// The endless battle's wave toasts once built the lobby's shared interface for their layer, and its
// top bar (level, coins) covered the top of the battle screen.
TEST_P(BattleRenderTest, EndlessWaveToastStaysOnTheBattleScreenWithoutTheLobbyBars) {
    const auto [width, height] = GetParam();
    OpenApp(width, height);
    std::string error;
    ASSERT_TRUE(app->StartBattle({DefineClass::ENDLESS_WORLD_NUM, 1, eDungeonType::NORMAL}, error)) << error;
    // The battle's toast layer exists from its set-up; the first wave shows a line on it.
    const auto shown = [] {
        ToastMsgManager* found = FindLoaded<ToastMsgManager>();
        if (!found) return false;
        for (const auto& line : found->listPanelToastMsg)
            if (line.Get() && !line.Get()->isUseAble) return true;
        return false;
    };
    FramesUntil(shown, 60 * 10);
    ToastMsgManager* toasts = FindLoaded<ToastMsgManager>();
    ASSERT_NE(toasts, nullptr);
    ASSERT_TRUE(shown()) << "the first wave shows its toast";
    BattleManager& manager = Manager();
    ASSERT_TRUE(manager.isEndlessMode);
    const engine::Node* battleUi = manager.Owner().Find("BattleUI");
    ASSERT_NE(battleUi, nullptr);
    EXPECT_EQ(toasts->Owner().Parent(), battleUi);
    EXPECT_EQ(FindLoaded<UIManager>(), nullptr);
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    for (std::size_t i = 0; i < scenes.Persistent().RootCount(); ++i)
        EXPECT_NE(scenes.Persistent().Root(i)->Name(), UIManager::kUIMainPath);

    // Nothing draws over the top of the field left of the timer: the picture there is the same with
    // every interface and every object kept across scenes hidden.
    Frames(2);
    const Picture with = Read();
    std::vector<engine::Node*> hidden{manager.Owner().Find("BattleUI")};
    for (std::size_t i = 0; i < scenes.Persistent().RootCount(); ++i)
        if (scenes.Persistent().Root(i)->ActiveSelf()) hidden.push_back(scenes.Persistent().Root(i));
    for (engine::Node* node : hidden) node->SetActive(false);
    app->Backend().Redraw();
    const Picture without = Read();
    for (engine::Node* node : hidden) node->SetActive(true);
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    EXPECT_LT(ChangedFraction(with, without, Rect{0, h * 0.9f, w * 0.3f, h * 0.1f}), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BattleRenderTest,
                         ::testing::Values(std::pair{1024, 640}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace apptest
