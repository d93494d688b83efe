#include "shell/ui/TransManager.h"

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

TransManager& TransManager::instance() {
    if (!m_instance) {
        engine::Node& node = engine::SceneManager::Instance().CreatePersistentNode("TransManager");
        node.AddComponent<TransManager>();
    }
    return *m_instance;
}

void TransManager::ResetForTests() {
    if (!m_instance) return;
    m_instance->AllDelete();
    m_instance->DeleleteQue.clear();
    m_instance->PauseFlag = false;
}

void TransManager::Awake() {
    if (m_instance) {
        engine::Log::Debug("TransManager: a second manager on '" + Owner().Path() + "' stays idle");
        return;
    }
    m_instance = this;
}

void TransManager::OnDestroy() {
    if (m_instance == this) m_instance = nullptr;
    // Callbacks held by the tweens may refer to objects of the scene that is going away.
    TransList.clear();
}

void TransManager::Update() {
    if (m_instance != this) return;
    Step(engine::FrameClock::Instance().DeltaTime());
}

Trans& TransManager::Get(engine::Node& obj, bool local) {
    if (Trans* existing = GetTransData(obj)) return *existing;
    auto trans = std::make_shared<Trans>(obj, local);
    Add(trans);
    return *trans;
}

void TransManager::Add(std::shared_ptr<Trans> trans) {
    if (!trans) return;
    engine::OwnerId id = trans->m_Obj.Id();
    TransList.insert_or_assign(id, std::move(trans));
}

Trans* TransManager::GetTransData(const engine::Node& obj) const {
    return GetTransData(obj.Id());
}

Trans* TransManager::GetTransData(engine::OwnerId id) const {
    auto it = TransList.find(id);
    return it == TransList.end() ? nullptr : it->second.get();
}

void TransManager::Delete(const engine::Node& obj) {
    Delete(obj.Id());
}

void TransManager::Delete(engine::OwnerId id) {
    TransList.erase(id);
}

void TransManager::AllDelete() {
    TransList.clear();
}

void TransManager::AllSkip() {
    for (auto& [id, trans] : TransList) trans->AllSkip();
}

void TransManager::Step(float deltaTime) {
    if (PauseFlag || TransList.empty()) return;
    // A snapshot: Trans added by callbacks during this step are first stepped in the next one.
    m_stepQueue.clear();
    for (auto& [id, trans] : TransList) m_stepQueue.push_back(trans);
    DeleleteQue.clear();
    for (const auto& trans : m_stepQueue) {
        engine::OwnerId id = trans->m_Obj.Id();
        auto it = TransList.find(id);
        // Deleted or replaced by a callback earlier in this step.
        if (it == TransList.end() || it->second != trans) continue;
        trans->Update(deltaTime);
        if (trans->m_Finish) DeleleteQue.push_back(id);
    }
    for (engine::OwnerId id : DeleleteQue) {
        auto it = TransList.find(id);
        if (it == TransList.end() || !it->second->m_Finish) continue;
        // A callback later in the step gave this object a new tween: it stays.
        if (it->second->IsBusy()) {
            it->second->m_Finish = false;
            continue;
        }
        TransList.erase(it);
    }
    DeleleteQue.clear();
    m_stepQueue.clear();
}
