#include "battle/BattleScene.h"

#include <string>

#include "battle/BattleManager.h"
#include "battle/BattleStart.h"
#include "battle/BattleTimer.h"
#include "battle/BattleTimerEndless.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSummon.h"
#include "battle/EnergyGage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

template <class T>
T& Part(engine::Node& parent, const char* name) {
    return parent.CreateChild(name).AddComponent<T>();
}

void BuildSummonButton(engine::Node& holder, int slot) {
    engine::Node& node = holder.CreateChild("BtnSummon_" + std::to_string(slot));
    BtnSummon& button = node.AddComponent<BtnSummon>();
    button.imgIconUnit = &Part<engine::Image>(node, "imgIconUnit");
    button.imgIconEnergy = &Part<engine::Image>(node, "imgIconEnergy");
    button.textCost = &Part<engine::Text>(node, "textCost");
    button.imgCoolTime = &Part<engine::Image>(node, "imgCoolTime");
    button.imgCoolTime->SetType(engine::Image::Type::Filled);
    button.textCoolTime = &Part<engine::Text>(node, "textCoolTime");
    button.imgDisable = &Part<engine::Image>(node, "imgDisable");
    button.textMax = &Part<engine::Text>(node, "textMax");
}

}  // namespace

BattleManager& BattleScene::Build(engine::Scene& scene) {
    engine::Node& root = scene.CreateNode("BattleManager");
    BattleManager& manager = root.AddComponent<BattleManager>();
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
    recharge.textLvUpCost = &Part<engine::Text>(*recharge.textLvUpObj, "textLvUpCost");
    recharge.textLvMaxObj = &rechargeNode.CreateChild("textLvMaxObj");
    recharge.imgCoolTime = &Part<engine::Image>(rechargeNode, "imgCoolTime");
    recharge.imgCoolTime->SetType(engine::Image::Type::Filled);
    recharge.imgDisable = &Part<engine::Image>(rechargeNode, "imgDisable");
    manager.scBtnReCharge = &recharge;

    manager.trBtnSummonObjs = &ui.CreateChild("trBtnSummonObjs");
    for (int slot = 0; slot < kSummonButtonCount; ++slot) BuildSummonButton(*manager.trBtnSummonObjs, slot);
    manager.trBtnSKillObjs = &ui.CreateChild("trBtnSKillObjs");

    engine::Node& startNode = ui.CreateChild("BattleStart");
    BattleStart& start = startNode.AddComponent<BattleStart>();
    start.imgBg = &Part<engine::Image>(startNode, "imgBg");
    start.imgBattle = &Part<engine::Image>(startNode, "imgBattle");
    start.start_Fx = &startNode.CreateChild("start_Fx");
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
    manager.scBattleTimerEndless = &endless;

    manager.objSpeed = &ui.CreateChild("objSpeed");
    return manager;
}

void BattleScene::RegisterBuilder() {
    engine::SceneManager::Instance().RegisterBuilder(kSceneName, [](engine::Scene& scene) { Build(scene); });
}
