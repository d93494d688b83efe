/*
 * Gives scripts two commands: one prints the state of the game as JSON, the other turns an
 * automatic player on or off. The player exists only while autoplay is on, and refits itself to
 * the current battle whenever a scene loads. State only reads: it gathers the main state, screens,
 * popups, battle and language, and writes null for a battle or language that is not there.
 */
#include "shell/main/GameScript.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/BattleEventSink.h"
#include "battle/BattleManager.h"
#include "battle/SimInput.h"
#include "battle/SimInputDriver.h"
#include "battle/SimScenario.h"
#include "data/TextData.h"
#include "engine/backend/ScriptRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shell/main/Main.h"
#include "shell/ui/PopupControl.h"
#include "shell/ui/UIBase.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace GameScript {
namespace {

// The greedy player of lanehold-sim, fitted to each battle as its scene loads: a scenario without
// inputs whose policy is greedy, read by the same SimInput the simulator uses.
class AutoPlayer {
  public:
    AutoPlayer() {
        scenario_.policy = SimScenario::Policy::Greedy;
        scenario_.source = "autoplay";
        // The listener serves battles loaded later; the Attach below serves one already running
        // when autoplay is switched on.
        listener_ = engine::SceneManager::Instance().AddLoadedListener([this](engine::Scene&) { Attach(); });
        Attach();
    }
    ~AutoPlayer() {
        // Removed first, because the listener holds a pointer to this object and must not run once
        // destruction has begun.
        engine::SceneManager::Instance().RemoveLoadedListener(listener_);
        Detach();
    }
    // Not copyable: the listener captures this, and the copy would remove the same listener a
    // second time.
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

  private:
    void Attach() {
        // Always starts from a clean slate, so a scene without a battle leaves the player idle and
        // no old input behind.
        Detach();
        BattleManager* manager = BattleManager::Instance();
        if (!manager) return;
        input_ = std::make_unique<SimInput>(scenario_, quiet_);
        // The battle and the driver node get plain pointers to the input; this object keeps
        // ownership and must withdraw both before freeing it.
        manager->SetEventSink(input_.get());
        engine::Node& node = engine::SceneManager::Instance().CreatePersistentNode("AutoPlay");
        node.AddComponent<SimInputDriver>().SetInput(input_.get());
        driver_ = engine::NodeHandle(&node);
        manager_ = manager;
    }
    void Detach() {
        // The handle may come back empty if the node has already gone, and there is then nothing
        // to disconnect.
        if (engine::Node* node = driver_.Get()) {
            if (auto* driver = node->GetComponent<SimInputDriver>()) driver->SetInput(nullptr);
            node->Destroy();
        }
        driver_ = engine::NodeHandle();
        // Clears the sink only on the manager it was set on. A different battle may be live by
        // now, and its sink is not ours to remove.
        if (BattleManager* manager = BattleManager::Instance(); manager && manager == manager_)
            manager->SetEventSink(nullptr);
        manager_ = nullptr;
        // Comes last, once neither the driver nor the battle points to the input any more.
        input_.reset();
    }

    // The scenario and the quiet sink are declared before the input built from them, so they are
    // destroyed after it.
    SimScenario scenario_;
    BattleEventSink quiet_;
    std::unique_ptr<SimInput> input_;
    engine::NodeHandle driver_;
    // Kept only to be compared with the live manager; it is never followed, as that battle may be
    // gone.
    BattleManager* manager_ = nullptr;
    int listener_ = 0;
};

std::unique_ptr<AutoPlayer>& Player() {
    static std::unique_ptr<AutoPlayer> player;
    return player;
}

// Every open popup, top last: the open ones are those the manager made (named by their kind) that are
// not destroyed; only the top one is shown, the others wait hidden.
std::vector<const PopupControl*> OpenPopups() {
    std::vector<const PopupControl*> popups;
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    // Popups may hang under either scene, so both are searched before sorting. Depths 3, 1 and 2
    // come out as 3, 2, 1, with the newest last; equal depths keep the order in which they were
    // found.
    for (engine::Scene* scene : {&scenes.Persistent(), &scenes.Current()})
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            if (engine::Node* root = scene->Root(i); !root->IsDestroyed())
                for (const PopupControl* popup : root->GetComponentsInChildren<PopupControl>(true))
                    if (!popup->Owner().IsDestroyed()) popups.push_back(popup);
    // The newest popup has the lowest depth.
    std::stable_sort(popups.begin(), popups.end(),
                     [](const PopupControl* a, const PopupControl* b) { return a->Depth() > b->Depth(); });
    return popups;
}

}  // namespace

nlohmann::ordered_json State() {
    nlohmann::ordered_json state;
    state["main"] = std::string(EnumName(UIHooks::Instance().MainState()));
    // UIManager is asked for only when there is a main screen. Without one, the screen reads
    // "NONE" and the list of screens is empty.
    UIManager* ui = UIHooks::Instance().HasMain() ? &UIManager::Instance() : nullptr;
    const UIBase* now = ui ? ui->NowUiBase() : nullptr;
    state["screen"] = now ? std::string(EnumName(now->m_uiInfoType)) : std::string("NONE");
    state["screens"] = nlohmann::ordered_json::array();
    if (ui)
        for (eUI_InfoType kind : ui->History()) state["screens"].push_back(std::string(EnumName(kind)));
    state["popups"] = nlohmann::ordered_json::array();
    for (const PopupControl* popup : OpenPopups())
        state["popups"].push_back(std::string(EnumName(popup->popupID())));
    if (const BattleManager* manager = BattleManager::Instance())
        state["battle"] = std::string(EnumName(manager->battleState));
    else
        state["battle"] = nullptr;
    if (const Main* main = Main::Instance())
        state["language"] = std::string(EnumName(main->language()));
    else
        state["language"] = nullptr;
    return state;
}

void SetAutoplay(bool on) {
    // Switching on twice keeps the running player and its battle input; switching off destroys it,
    // which disconnects it from the battle.
    if (on && !Player()) Player() = std::make_unique<AutoPlayer>();
    if (!on) Player().reset();
}

bool Autoplay() {
    return static_cast<bool>(Player());
}

void AddCommands(engine::ScriptRunner& runner) {
    runner.AddCommand("state", [](std::string_view argument, std::ostream& out, std::string& error) {
        if (!argument.empty()) {
            error = "takes no argument";
            return false;
        }
        // Dumped without indentation, so each call adds exactly one line, with the keys in the
        // order State sets them.
        out << State().dump() << '\n';
        return true;
    });
    runner.AddCommand("autoplay", [](std::string_view argument, std::ostream&, std::string& error) {
        // Anything but the two exact words is refused, an empty argument included, and autoplay
        // stays as it was.
        if (argument != "greedy" && argument != "none") {
            error = "expected greedy or none";
            return false;
        }
        SetAutoplay(argument == "greedy");
        return true;
    });
}

}  // namespace GameScript
