#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

// A named set of root nodes and the per-step walk over them. Scenes are normally owned by the
// SceneManager; a test may own one directly. Destroying a scene removes every node in it the way
// Node::Destroy does (OnDisable, OnDestroy, routines stopped).
class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }

    // A new root node after the existing ones.
    Node& CreateNode(std::string name);
    std::size_t RootCount() const { return roots_.size(); }
    Node* Root(std::size_t index) const;
    // "Root/Child/Grandchild": the first segment names a root node.
    Node* Find(std::string_view path) const;

    // Update of every enabled component on every active node, depth first in sibling order, components
    // in the order they were added. Nodes that come into the tree or become active during the walk are
    // first updated in the next step; nodes destroyed or deactivated during it are skipped at once.
    void RunUpdates();
    // LateUpdate in the same order, for components whose Start has run.
    void RunLateUpdates();

  private:
    friend class Node;
    friend class SceneManager;

    // The active, not destroyed nodes on the way to the walk's live components, depth first.
    void CollectWalk(std::size_t walk);
    void Collect(Node& node, std::size_t walk);
    // A component was just added to `node` during a walk: the full walk would still meet it when it
    // lies ahead, so it joins the walk there.
    void AdmitDuringWalk(Node& node);
    // Depth-first order of two nodes of this scene.
    bool Before(const Node& a, const Node& b);
    void UpdateNode(Node& node);
    void LateUpdateNode(Node& node);
    template <class Visit>
    void Walk(std::size_t walk, Visit visit);

    // OnDisable / OnDestroy through the subtree, its routines stopped, then freed.
    static void Remove(Node& node);
    static void NotifyRemoval(Node& node);

    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
    // Reused every step so that a steady scene allocates nothing.
    std::vector<Node*> walk_;
    // Roots with live components, in order; one list per walk (Node::Walk).
    std::vector<Node*> liveRoots_[2];
    std::vector<const Node*> pathA_;
    std::vector<const Node*> pathB_;
    std::uint64_t walkId_ = 0;
    std::size_t walkAt_ = 0;
    bool walking_ = false;
    // Counts the walks of every scene, so that a node can tell whether it changed during the one under
    // way.
    static inline std::uint64_t walkSerial_ = 0;
};

}  // namespace engine
