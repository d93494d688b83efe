#include "engine/scene/Scene.h"

#include "engine/scene/Node.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Callbacks of the nodes going away may still make new roots; they go too.
    while (!roots_.empty()) Remove(*roots_.front());
}

Node& Scene::CreateNode(std::string name) {
    roots_.push_back(std::unique_ptr<Node>(new Node(*this, nullptr, std::move(name))));
    return *roots_.back();
}

Node* Scene::Root(std::size_t index) const {
    return index < roots_.size() ? roots_[index].get() : nullptr;
}

Node* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    if (first.empty()) return nullptr;
    for (const auto& root : roots_) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        return root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void Scene::CollectWalk() {
    walk_.clear();
    struct Collector {
        std::vector<Node*>& out;
        void operator()(Node& node) const {
            if (node.destroyed_ || !node.activeInHierarchy_) return;
            out.push_back(&node);
            for (auto& child : node.children_) (*this)(*child);
        }
    };
    Collector collect{walk_};
    for (auto& root : roots_) collect(*root);
}

void Scene::RunUpdates() {
    CollectWalk();
    // Nodes are only freed when the step ends, so every pointer of the walk stays valid through it.
    for (std::size_t n = 0; n < walk_.size(); ++n) {
        Node& node = *walk_[n];
        std::size_t count = node.components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (node.destroyed_ || !node.activeInHierarchy_) break;
            Component& component = *node.components_[i];
            if (!component.enableInEffect_) continue;
            if (!component.started_) {
                component.started_ = true;
                component.Start();
                if (!component.enableInEffect_ || node.destroyed_) continue;
            }
            component.Update();
        }
    }
}

void Scene::RunLateUpdates() {
    CollectWalk();
    for (std::size_t n = 0; n < walk_.size(); ++n) {
        Node& node = *walk_[n];
        std::size_t count = node.components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (node.destroyed_ || !node.activeInHierarchy_) break;
            Component& component = *node.components_[i];
            if (component.enableInEffect_ && component.started_) component.LateUpdate();
        }
    }
}

void Scene::NotifyRemoval(Node& node) {
    for (std::size_t i = 0; i < node.components_.size(); ++i) {
        Component& component = *node.components_[i];
        if (component.destroyed_) continue;
        component.destroyed_ = true;
        node.RefreshComponent(component);
        component.OnDestroy();
    }
    for (std::size_t i = 0; i < node.children_.size(); ++i) NotifyRemoval(*node.children_[i]);
}

void Scene::Remove(Node& node) {
    node.MarkDestroyed();
    NotifyRemoval(node);
    // Also catches routines started for these nodes after they were marked.
    node.StopRoutinesOfSubtree();
    std::unique_ptr<Node> owned = node.DetachFromOwner();
    owned.reset();
}

}  // namespace engine
