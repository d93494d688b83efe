#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

class Node;

// The current scene, the persistent scene whose nodes survive scene loads (the game's "Main" root and
// its managers), scene loading by name, and the frame's scene phases.
//
// A frame is BeginStep, RunUpdates, (routines, trigger contacts), RunLateUpdates, EndStep; Step() runs
// it with the routines for callers that have no input or physics. Destroyed nodes are removed by the
// next EndStep, even when destroyed outside a step, and a scene load asked for during a step waits for
// it too, so that no list changes under a walk.
class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;
    using LoadedListener = std::function<void(Scene&)>;

    static SceneManager& Instance();
    // Removes every node of both scenes (with their OnDestroy), the builders and the listeners, and
    // starts again with an empty current scene.
    static void ResetForTests();
    // Removes every node of both scenes now, with their OnDestroy. Programs call it before main returns:
    // left to the end of the program, the scenes would go down after services their components still
    // unsubscribe from (cameras, application events), in whatever order static objects end.
    static void Shutdown();

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Scene content is made by code registered under the scene's name ("Battle", "Lobby", ...).
    void RegisterBuilder(std::string name, Builder builder);
    bool HasBuilder(std::string_view name) const;

    // Replaces the current scene by a new one of that name, made by its builder; the persistent scene
    // is untouched. Applied at once outside a step and when the step ends inside one (the last request
    // wins). False, with a debug-log line, when no builder has that name.
    bool LoadScene(std::string_view name);
    // The name of a load waiting for the end of the step.
    std::optional<std::string> PendingLoad() const { return pendingLoad_; }
    // A load whose activation is held back: the current scene runs on until AllowSceneActivation, which
    // then loads it as LoadScene does (a logo scene lets "Main" in once its fade is over). A later held
    // load replaces a waiting one. False, and nothing waits, when no builder has that name.
    bool LoadSceneHeld(std::string_view name);
    void AllowSceneActivation();
    std::optional<std::string> HeldLoad() const { return heldLoad_; }
    // Runs after every scene load, once the builder has made the scene. Returns an id for removal.
    int AddLoadedListener(LoadedListener listener);
    void RemoveLoadedListener(int id);

    Scene& Current() { return *current_; }
    Scene& Persistent() { return *persistent_; }
    // Makes `node` a root of the persistent scene, keeping its world transform.
    void KeepAcrossLoads(Node& node);
    // A new root node of the persistent scene.
    Node& CreatePersistentNode(std::string name);

    void BeginStep();
    // The persistent scene first, then the current one.
    void RunUpdates();
    void RunLateUpdates();
    // Removes the nodes destroyed during the step, then carries out a waiting scene load.
    void EndStep();
    bool InStep() const { return inStep_; }
    // BeginStep, RunUpdates, the scheduler's routines, RunLateUpdates, EndStep.
    void Step();

  private:
    friend class Node;

    void QueueDestroy(OwnerId id);
    void ApplyDestroys();
    void ApplyLoad(const std::string& name);

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> current_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<std::pair<int, LoadedListener>> listeners_;
    int nextListenerId_ = 1;
    std::vector<OwnerId> pendingDestroy_;
    std::optional<std::string> pendingLoad_;
    std::optional<std::string> heldLoad_;
    bool inStep_ = false;
};

}  // namespace engine
