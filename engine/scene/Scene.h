#pragma once
#include <cstddef>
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

    void CollectWalk();
    // OnDisable / OnDestroy through the subtree, its routines stopped, then freed.
    static void Remove(Node& node);
    static void NotifyRemoval(Node& node);

    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
    // Reused every step so that a steady scene allocates nothing.
    std::vector<Node*> walk_;
};

}  // namespace engine
