/*
 * Runs a battle headless by stepping the backend frame by frame until the SimInput sees the battle
 * end or the frame limit is reached. Both entry points prepare the global game state first and
 * then share Play, which puts the SimInput between the battle and the final sink. The manager and
 * the driver node hold pointers to objects local to Play, so both are detached before it returns.
 */
#include "battle/SimInputRunner.h"

#include <optional>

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
    scenario.Prepare(player);
    return Play(scenario, &out, nullptr);
}

SimInputRunner::Result SimInputRunner::RunOnRecord(const SimScenario& scenario, BattleEventSink& out) {
    scenario.PrepareOnRecord();
    return Play(scenario, nullptr, &out);
}

// Exactly one of lines and events is expected: without lines, events is dereferenced unchecked.
SimInputRunner::Result SimInputRunner::Play(const SimScenario& scenario, std::ostream* lines,
                                            BattleEventSink* events) {
    engine::HeadlessBackend backend;
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    BattleScene::RegisterBuilder();
    scenes.LoadScene(BattleScene::kSceneName);
    BattleManager* manager = BattleManager::Instance();
    engine::FrameClock& clock = engine::FrameClock::Instance();

    // The lines' clock starts with the battle scene.
    std::optional<JsonLinesSink> sink;
    if (lines) sink.emplace(*lines, clock.Time());
    BattleEventSink& target = sink ? *sink : *events;
    SimInput input(scenario, target);
    manager->SetShellOutput(false);
    manager->SetEventSink(&input);
    engine::Node& driverNode = scenes.CreatePersistentNode("SimInput");
    driverNode.AddComponent<SimInputDriver>().SetInput(&input);

    const std::uint64_t firstFrame = clock.FrameCount();
    const std::uint64_t maxFrames = scenario.MaxFrames();
    while (!input.Ended() && clock.FrameCount() - firstFrame < maxFrames) backend.Step(1);

    // Taken before the closing report and the teardown, so it describes the battle as the last
    // step left it.
    Result result{manager->battleState, clock.FrameCount() - firstFrame, input.Ended(), input.Misreported()};
    if (!input.Ended()) {
        // Stopped by maxSeconds: the last line still says where the battle stood.
        const UserMain& user = UserMain::Instance();
        target.OnEnd(manager->battleState, 0, user.playerPoint(ePointType::COIN),
                     user.playerPoint(ePointType::JEWEL));
    }
    if (lines) lines->flush();
    // The driver's pointer is cleared before the node is destroyed, so an update that still
    // reached the component would not find the local input.
    driverNode.GetComponent<SimInputDriver>()->SetInput(nullptr);
    driverNode.Destroy();
    manager->SetEventSink(nullptr);
    return result;
}
