#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "shell/ui/Trans.h"

namespace engine {
class Node;
}

// Drives every object's tweens once per frame in scaled game time. Lives on a node named
// "TransManager" in the persistent scene, made on first access, so tweens run across scene loads.
class TransManager : public engine::Component {
  public:
    // The one manager; made (with its node) when there is none.
    static TransManager& instance();
    // Forgets every tween and resumes; the manager itself stays.
    static void ResetForTests();

    // Objects by id, which orders them by creation: the step order is fixed.
    std::map<engine::OwnerId, std::shared_ptr<Trans>> TransList;
    std::vector<engine::OwnerId> DeleleteQue;
    bool PauseFlag = false;

    // The object's Trans; made with `local` when it has none.
    Trans& Get(engine::Node& obj, bool local);
    // Registers `trans` under its object, replacing any earlier Trans of that object.
    void Add(std::shared_ptr<Trans> trans);
    // nullptr when the object has no Trans.
    Trans* GetTransData(const engine::Node& obj) const;
    Trans* GetTransData(engine::OwnerId id) const;
    void Delete(const engine::Node& obj);
    void Delete(engine::OwnerId id);
    void AllDelete();
    void AllPause() { PauseFlag = true; }
    void AllResume() { PauseFlag = false; }
    void AllSkip();

    // One manager step of `deltaTime` scaled seconds (Update passes the frame's).
    void Step(float deltaTime);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static inline TransManager* m_instance = nullptr;

    // The Trans being stepped, kept alive even if a callback deletes or replaces them mid-step.
    std::vector<std::shared_ptr<Trans>> m_stepQueue;
};
