/*
 * Creates the battle's nodes and components in code and links them by writing raw pointers into
 * public fields of the manager and the controls. The manager comes first, because the later parts
 * are stored in it. The holders and the whole screen hang below its node, while the two cameras
 * are separate nodes of the scene. The small helpers make one button or one labelled part at a
 * time. RegisterBuilder lets the scene manager run the same code under the scene's name.
 */
#include "battle/BattleScene.h"

#include <string>

#include "battle/BattleCameraBgFar.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleManager.h"
#include "battle/BattleMenus.h"
#include "battle/BattleStart.h"
#include "battle/BattleTimer.h"
#include "battle/BattleTimerEndless.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSkill.h"
#include "battle/BtnSummon.h"
#include "battle/EnergyGage.h"
#include "engine/backend/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Makes a child node holding one component and returns the component, not the node. The node is
// still reached through Owner(), as the banner's stage text does below.
template <class T>
T& Part(engine::Node& parent, const char* name) {
    return parent.CreateChild(name).AddComponent<T>();
}

// The slot is part of the node's name: six slots give BtnSummon_0 to BtnSummon_5. The parts are
// siblings directly under the button's node, in the order of the calls.
void BuildSummonButton(engine::Node& holder, int slot) {
    engine::Node& node = holder.CreateChild("BtnSummon_" + std::to_string(slot));
    BtnSummon& button = node.AddComponent<BtnSummon>();
    button.imgIconUnit = &Part<engine::Image>(node, "imgIconUnit");
    button.imgIconEnergy = &Part<engine::Image>(node, "imgIconEnergy");
    button.textCost = &Part<engine::Text>(node, "textCost");
    button.imgCoolTime = &Part<engine::Image>(node, "imgCoolTime");
    // The cooldown image is the one part here whose type is set; the other images keep the
    // component's default.
    button.imgCoolTime->SetType(engine::Image::Type::Filled);
    button.textCoolTime = &Part<engine::Text>(node, "textCoolTime");
    button.imgDisable = &Part<engine::Image>(node, "imgDisable");
    button.textMax = &Part<engine::Text>(node, "textMax");
}

// The player takes two battle skills into a battle.
constexpr int kSkillButtonCount = 2;

// Works like BuildSummonButton, but a skill button has no cost, energy icon or unit limit to show,
// so it gets fewer parts.
void BuildSkillButton(engine::Node& holder, int slot) {
    engine::Node& node = holder.CreateChild("BtnSkill_" + std::to_string(slot));
    BtnSkill& button = node.AddComponent<BtnSkill>();
    button.imgIconSkill = &Part<engine::Image>(node, "imgIconSkill");
    button.imgCoolTime = &Part<engine::Image>(node, "imgCoolTime");
    button.imgCoolTime->SetType(engine::Image::Type::Filled);
    button.textCoolTime = &Part<engine::Text>(node, "textCoolTime");
    button.imgDisable = &Part<engine::Image>(node, "imgDisable");
}

}  // namespace

// Each call adds a complete new set of nodes and looks for no earlier one, so call it once for a
// scene. The returned reference is to a component on the root node and is valid only as long as
// that component exists.
BattleManager& BattleScene::Build(engine::Scene& scene) {
    engine::Node& root = scene.CreateNode("BattleManager");
    BattleManager& manager = root.AddComponent<BattleManager>();
    // The manager's fields are filled after AddComponent has returned. Code that runs while the
    // component is being added can't use them yet; its set-up on the first frame can.
    manager.trBaseObjs = &root.CreateChild("trBaseObjs");
    manager.trUnitObjs = &root.CreateChild("trUnitObjs");
    manager.trProjectileObjs = &root.CreateChild("trProjectileObjs");
    manager.trHpBarObjs = &root.CreateChild("trHpBarObjs");
    manager.trEffectObjs = &root.CreateChild("trEffectObjs");

    engine::Node& ui = root.CreateChild("BattleUI");
    engine::Node& gageNode = ui.CreateChild("EnergyGage");
    EnergyGage& gage = gageNode.AddComponent<EnergyGage>();
    gage.textEnergyMax = &Part<engine::Text>(gageNode, "textEnergyMax");
    gage.textEnergyNow = &Part<engine::Text>(gageNode, "textEnergyNow");
    manager.scEnergyGage = &gage;

    engine::Node& rechargeNode = ui.CreateChild("BtnReCharge");
    BtnReCharge& recharge = rechargeNode.AddComponent<BtnReCharge>();
    recharge.textNowLv = &Part<engine::Text>(rechargeNode, "textNowLv");
    recharge.textLvUpObj = &rechargeNode.CreateChild("textLvUpObj");
    // The cost hangs below textLvUpObj instead of the button, so that switching the level-up label
    // off takes the cost with it.
    recharge.textLvUpCost = &Part<engine::Text>(*recharge.textLvUpObj, "textLvUpCost");
    recharge.textLvMaxObj = &rechargeNode.CreateChild("textLvMaxObj");
    recharge.imgCoolTime = &Part<engine::Image>(rechargeNode, "imgCoolTime");
    recharge.imgCoolTime->SetType(engine::Image::Type::Filled);
    recharge.imgDisable = &Part<engine::Image>(rechargeNode, "imgDisable");
    manager.scBtnReCharge = &recharge;

    manager.trBtnSummonObjs = &ui.CreateChild("trBtnSummonObjs");
    for (int slot = 0; slot < kSummonButtonCount; ++slot) BuildSummonButton(*manager.trBtnSummonObjs, slot);
    // BattleTutorial takes child 0 of this holder as the first skill button. Keep slot 0 first and
    // put nothing but skill buttons in here.
    manager.trBtnSKillObjs = &ui.CreateChild("trBtnSKillObjs");
    for (int slot = 0; slot < kSkillButtonCount; ++slot) BuildSkillButton(*manager.trBtnSKillObjs, slot);

    engine::Node& startNode = ui.CreateChild("BattleStart");
    BattleStart& start = startNode.AddComponent<BattleStart>();
    start.imgBg = &Part<engine::Image>(startNode, "imgBg");
    start.imgBattle = &Part<engine::Image>(startNode, "imgBattle");
    start.start_Fx = &startNode.CreateChild("start_Fx");
    // The stage text is a child of the background's node, so it grows with it when BattleStart
    // scales that node. This needs imgBg to be set already.
    start.m_tStage = &Part<engine::Text>(start.imgBg->Owner(), "m_tStage");
    // The banner stays inactive until PlayBattleStartAni switches its node on.
    startNode.SetActive(false);
    manager.scBattleStart = &start;

    engine::Node& timerNode = ui.CreateChild("BattleTimer");
    BattleTimer& timer = timerNode.AddComponent<BattleTimer>();
    timer.textTime = &Part<engine::Text>(timerNode, "textTime");
    manager.scBattleTimer = &timer;

    engine::Node& endlessNode = ui.CreateChild("BattleTimerEndless");
    BattleTimerEndless& endless = endlessNode.AddComponent<BattleTimerEndless>();
    endless.textTime = &Part<engine::Text>(endlessNode, "textTime");
    endless.textScoreNum = &Part<engine::Text>(endlessNode, "textScoreNum");
    endless.textBestNum = &Part<engine::Text>(endlessNode, "textBestNum");
    endless.m_tElapsedTime = &Part<engine::Text>(endlessNode, "m_tElapsedTime");
    endless.m_tScoreText = &Part<engine::Text>(endlessNode, "m_tScoreText");
    endless.m_tBestText = &Part<engine::Text>(endlessNode, "m_tBestText");
    // Shown by its Init, in endless battles only.
    endlessNode.SetActive(false);
    manager.scBattleTimerEndless = &endless;

    manager.objSpeed = &ui.CreateChild("objSpeed");
    // This comes last among the parts of the screen, so the manager handed over already has its
    // holders, buttons, timers and banner. Its camera fields are still unset at this point.
    BattleMenus::Build(ui, manager);

    // The cameras come after the controller in the scene, so they start once the background is set.
    engine::Node& cameraNode = scene.CreateNode("BattleCamera");
    // Only the field camera carries the main camera tag; the background camera below is reached
    // through the pointers stored in the manager and the scroll component.
    cameraNode.SetTag(engine::Camera::kMainCameraTag);
    cameraNode.AddComponent<engine::Camera>();
    BattleCameraScroll& scroll = cameraNode.AddComponent<BattleCameraScroll>();
    engine::Node& farNode = scene.CreateNode("BgFarCamera");
    // Only this camera gets an explicit depth. The field camera keeps the component's default, so
    // a change of that default also changes how the two compare.
    farNode.AddComponent<engine::Camera>().SetDepth(-1.0f);
    BgFarCamera& far = farNode.AddComponent<BgFarCamera>();
    // The scroll component is made before the far camera, so the link between them can be set only
    // now.
    scroll.scBgFarCamera = &far;
    manager.scBattleCameraScroll = &scroll;
    manager.scBgFarCamera = &far;
    return manager;
}

void BattleScene::RegisterBuilder() {
    // The lambda drops the manager reference that Build returns. Nothing is built here, only when
    // the scene manager runs the builder.
    engine::SceneManager::Instance().RegisterBuilder(kSceneName, [](engine::Scene& scene) { Build(scene); });
}
