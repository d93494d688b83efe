#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shell/ui/toastMsg.h"

// Five pooled toast lines stacked upwards: a new message takes the first idle line at the origin and
// pushes every busy line up one step; with all five busy, the highest line (normally the oldest) is
// taken over. The two managers differ only in where they place themselves.
class ToastMsgManagerBase : public engine::Component {
  public:
    static constexpr float gebY = 48.0f;
    static constexpr int msgCount = 5;
    static constexpr const char* kToastPath = "UI/toastMsg";

    std::vector<engine::ComponentRef<toastMsg>> listPanelToastMsg;

    void ShowToastMsg(bool isWarning, std::string text, float showTime);

  protected:
    void Awake() override;
    // Moves the manager to its place; runs once the lines exist.
    virtual void Place() = 0;
    // Whether the game is outside a battle (a main controller exists and its state is MENU or lower).
    static bool InLobbyStates();
    void MoveBy(float dy);
    // A node for a manager that the loaded scenes lack: on the battle's interface layer when asked and
    // in a battle, else on the shared toast layer of "2_UIMain".
    static engine::Node& CreateHost(const char* name, bool battleLayer);
    // The first manager of type T in the loaded scenes.
    template <class T>
    static T* FindInScenes();
};

template <class T>
T* ToastMsgManagerBase::FindInScenes() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    for (engine::Scene* scene : {&scenes.Persistent(), &scenes.Current()})
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            if (engine::Node* root = scene->Root(i); !root->IsDestroyed())
                if (T* found = root->GetComponentInChildren<T>(true); found && !found->Owner().IsDestroyed())
                    return found;
    return nullptr;
}
