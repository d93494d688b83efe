/*
 * Plays a scenario from preparation to result: frames are stepped until the input reports the end
 * or the frame budget runs out. The SimInput sits on both sides of the battle, taking its events
 * as the sink and sending actions in through a driver node. Both links point at locals of the run,
 * so they are cut before it returns.
 */
#include "battle/SimInputRunner.h"

#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/JsonLinesSink.h"
#include "battle/SimInput.h"
#include "battle/SimInputDriver.h"
#include "battle/SimScenario.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"

SimInputRunner::Result SimInputRunner::Run(const SimScenario& scenario, std::ostream& out) {
    TestUserDataManager player;
    // Comes before the scene loads, because it sets the stage selection, time scale and random
    // seed that the battle starts from.
    scenario.Prepare(player);

    engine::HeadlessBackend backend;
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    BattleScene::RegisterBuilder();
    scenes.LoadScene(BattleScene::kSceneName);
    BattleManager* manager = BattleManager::Instance();
    engine::FrameClock& clock = engine::FrameClock::Instance();

    JsonLinesSink sink(out, clock.Time());
    SimInput input(scenario, sink);
    manager->SetShellOutput(false);
    manager->SetEventSink(&input);
    engine::Node& driverNode = scenes.CreatePersistentNode("SimInput");
    driverNode.AddComponent<SimInputDriver>().SetInput(&input);

    // The clock is a shared instance that may already have counted frames, so the budget is
    // measured from here.
    const std::uint64_t firstFrame = clock.FrameCount();
    const std::uint64_t maxFrames = scenario.MaxFrames();
    while (!input.Ended() && clock.FrameCount() - firstFrame < maxFrames) backend.Step(1);

    Result result{manager->battleState, clock.FrameCount() - firstFrame, input.Ended(), input.Misreported()};
    if (!input.Ended()) {
        // Stopped by maxSeconds: the last line still says where the battle stood.
        const UserMain& user = UserMain::Instance();
        sink.OnEnd(manager->battleState, 0, user.playerPoint(ePointType::COIN),
                   user.playerPoint(ePointType::JEWEL));
    }
    out.flush();
    driverNode.GetComponent<SimInputDriver>()->SetInput(nullptr);
    driverNode.Destroy();
    manager->SetEventSink(nullptr);
    return result;
}
