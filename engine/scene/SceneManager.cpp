#include "engine/scene/SceneManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRegistry.h"

namespace engine {

SceneManager& SceneManager::Instance() {
    static SceneManager instance;
    return instance;
}

void SceneManager::ResetForTests() {
    SceneManager& sm = Instance();
    sm.builders_.clear();
    sm.listeners_.clear();
    Shutdown();
}

void SceneManager::Shutdown() {
    SceneManager& sm = Instance();
    sm.pendingLoad_.reset();
    sm.heldLoad_.reset();
    sm.inStep_ = false;
    // Fresh scenes are in place before the old ones go, for OnDestroy callbacks that reach for them.
    std::unique_ptr<Scene> oldCurrent = std::exchange(sm.current_, std::make_unique<Scene>(""));
    std::unique_ptr<Scene> oldPersistent =
        std::exchange(sm.persistent_, std::make_unique<Scene>("DontDestroyOnLoad"));
    oldCurrent.reset();
    oldPersistent.reset();
    sm.ApplyDestroys();
    sm.pendingLoad_.reset();
}

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), current_(std::make_unique<Scene>("")) {
    // Removing the last nodes at exit reaches these; made first, they are torn down after us.
    NodeRegistry::Instance();
    Scheduler::Instance();
    Log::Enabled();
}

SceneManager::~SceneManager() {
    current_.reset();
    persistent_.reset();
}

void SceneManager::RegisterBuilder(std::string name, Builder builder) {
    builders_.insert_or_assign(std::move(name), std::move(builder));
}

bool SceneManager::HasBuilder(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!HasBuilder(name)) {
        Log::Debug("SceneManager::LoadScene: no scene named '" + std::string(name) + "'");
        return false;
    }
    if (inStep_) {
        pendingLoad_ = std::string(name);
        return true;
    }
    ApplyLoad(std::string(name));
    ApplyDestroys();
    return true;
}

bool SceneManager::LoadSceneHeld(std::string_view name) {
    if (!HasBuilder(name)) {
        Log::Debug("SceneManager::LoadSceneHeld: no scene named '" + std::string(name) + "'");
        return false;
    }
    heldLoad_ = std::string(name);
    return true;
}

void SceneManager::AllowSceneActivation() {
    if (!heldLoad_) return;
    const std::string name = std::move(*heldLoad_);
    heldLoad_.reset();
    LoadScene(name);
}

int SceneManager::AddLoadedListener(LoadedListener listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveLoadedListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::KeepAcrossLoads(Node& node) {
    if (node.IsDestroyed()) return;
    if (node.Parent()) node.SetParent(nullptr, true);
    if (&node.GetScene() == persistent_.get()) return;
    std::unique_ptr<Node> owned = node.DetachFromOwner();
    node.SetSceneRecursive(*persistent_);
    node.JoinOwningList(std::move(owned));
}

Node& SceneManager::CreatePersistentNode(std::string name) {
    return persistent_->CreateNode(std::move(name));
}

void SceneManager::BeginStep() {
    inStep_ = true;
}

void SceneManager::RunUpdates() {
    persistent_->RunUpdates();
    current_->RunUpdates();
}

void SceneManager::RunLateUpdates() {
    persistent_->RunLateUpdates();
    current_->RunLateUpdates();
}

void SceneManager::EndStep() {
    ApplyDestroys();
    if (pendingLoad_) {
        std::string name = std::move(*pendingLoad_);
        pendingLoad_.reset();
        ApplyLoad(name);
        ApplyDestroys();
    }
    inStep_ = false;
}

void SceneManager::Step() {
    BeginStep();
    RunUpdates();
    Scheduler::Instance().Step();
    RunLateUpdates();
    EndStep();
}

void SceneManager::QueueDestroy(OwnerId id) {
    pendingDestroy_.push_back(id);
}

void SceneManager::ApplyDestroys() {
    // OnDestroy callbacks may destroy more nodes; they are appended and handled in this same loop.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        if (Node* node = NodeRegistry::Instance().Find(pendingDestroy_[i])) Scene::Remove(*node);
    }
    pendingDestroy_.clear();
}

void SceneManager::ApplyLoad(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) return;
    // While the scene changes, loads asked for by builders, listeners or OnDestroy callbacks wait for
    // the next step's end, and destroys are queued: nothing may replace the scene under construction.
    struct RestoreStep {
        bool& flag;
        bool saved;
        ~RestoreStep() { flag = saved; }
    } restore{inStep_, std::exchange(inStep_, true)};
    // The new scene is current (and empty) while the old one goes, so that OnDestroy callbacks of the
    // old nodes never meet the new one's.
    std::unique_ptr<Scene> old = std::exchange(current_, std::make_unique<Scene>(name));
    old.reset();
    Builder builder = it->second;
    builder(*current_);
    std::vector<std::pair<int, LoadedListener>> listeners = listeners_;
    for (auto& entry : listeners) entry.second(*current_);
}

}  // namespace engine
