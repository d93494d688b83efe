#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdint>

#include "engine/scene/Node.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Callbacks of the nodes going away may still make new roots; they go too.
    while (!roots_.empty()) Remove(*roots_.front());
}

Node& Scene::CreateNode(std::string name) {
    roots_.push_back(std::unique_ptr<Node>(new Node(*this, nullptr, std::move(name))));
    roots_.back()->siblingIndex_ = roots_.size() - 1;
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

// A walk goes only where there is something to call: each node keeps, per walk, its children that
// have live components in order (see Node::WalkLinks), so idle and inactive subtrees cost nothing however
// many pooled objects they hold, and the LateUpdate walk, which few components need, stays short.
void Scene::CollectWalk(std::size_t walk) {
    walk_.clear();
    walkId_ = ++walkSerial_;
    for (Node* root : liveRoots_[walk]) Collect(*root, walk);
}

void Scene::Collect(Node& node, std::size_t walk) {
    // A destroyed node's subtree is destroyed too.
    if (node.destroyed_) return;
    node.walkMark_ = walkId_;
    walk_.push_back(&node);
    for (Node* child : node.live_[walk].children) Collect(*child, walk);
}

bool Scene::Before(const Node& a, const Node& b) {
    pathA_.clear();
    pathB_.clear();
    for (const Node* n = &a; n; n = n->parent_) pathA_.push_back(n);
    for (const Node* n = &b; n; n = n->parent_) pathB_.push_back(n);
    // From the roots down to where the paths part; an ancestor comes before its descendants.
    auto ia = pathA_.rbegin();
    auto ib = pathB_.rbegin();
    while (ia != pathA_.rend() && ib != pathB_.rend() && *ia == *ib) {
        ++ia;
        ++ib;
    }
    if (ia == pathA_.rend()) return ib != pathB_.rend();
    if (ib == pathB_.rend()) return false;
    return (*ia)->siblingIndex_ < (*ib)->siblingIndex_;
}

void Scene::AdmitDuringWalk(Node& node) {
    if (node.walkMark_ == walkId_ || node.destroyed_ || walkAt_ >= walk_.size()) return;
    // Made, moved or woken during this walk: first met by the next one, like every such node.
    for (const Node* n = &node; n; n = n->parent_)
        if (n->placedWalk_ == walkId_) return;
    const bool wasActive =
        node.activeChangeWalk_ == walkId_ ? node.activeAtWalkStart_ : node.activeInHierarchy_;
    if (!wasActive || &node.GetScene() != this) return;
    if (!Before(*walk_[walkAt_], node)) return;
    auto at =
        std::lower_bound(walk_.begin() + static_cast<std::ptrdiff_t>(walkAt_) + 1, walk_.end(), &node,
                         [this](const Node* entry, const Node* added) { return Before(*entry, *added); });
    walk_.insert(at, &node);
    node.walkMark_ = walkId_;
}

void Scene::UpdateNode(Node& node) {
    std::size_t count = node.components_.size();
    // Nothing to start or update (the node may still be on the way to others).
    if (node.mayUpdate_ == 0 && count <= 64) return;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t bit = i < 64 ? std::uint64_t{1} << i : 0;
        if (bit != 0 && (node.mayUpdate_ & bit) == 0) continue;
        if (node.destroyed_ || !node.activeInHierarchy_) break;
        Component& component = *node.components_[i];
        if (!component.enableInEffect_) continue;
        if (!component.started_) {
            component.started_ = true;
            component.Start();
            if (!component.enableInEffect_ || node.destroyed_) continue;
        }
        if (component.noUpdate_) continue;
        component.Update();
        if (component.noUpdate_) {
            node.mayUpdate_ &= ~bit;
            if (component.noLateUpdate_) node.AddOwnLive(Node::kUpdateWalk, -1);
        }
    }
}

void Scene::LateUpdateNode(Node& node) {
    if (node.live_[Node::kLateWalk].own == 0) return;
    std::size_t count = node.components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (node.destroyed_ || !node.activeInHierarchy_) break;
        Component& component = *node.components_[i];
        if (!component.enableInEffect_ || !component.started_ || component.noLateUpdate_) continue;
        component.LateUpdate();
        if (component.noLateUpdate_) {
            node.AddOwnLive(Node::kLateWalk, -1);
            if (component.noUpdate_) node.AddOwnLive(Node::kUpdateWalk, -1);
        }
    }
}

template <class Visit>
void Scene::Walk(std::size_t walk, Visit visit) {
    CollectWalk(walk);
    walking_ = true;
    // Nodes are only freed when the step ends, so every pointer of the walk stays valid through it.
    for (walkAt_ = 0; walkAt_ < walk_.size(); ++walkAt_) visit(*walk_[walkAt_]);
    walking_ = false;
}

void Scene::RunUpdates() {
    CollectWalk(Node::kUpdateWalk);
    walking_ = true;
    // Each visit starts with three loads that depend on each other (the node, its component list, the
    // component), and the nodes are spread over the heap: in a crowded battle the walk spent most of its
    // time waiting on them. Asking for them in stages, each a few nodes ahead of the one that needs the
    // previous stage, lets those waits overlap the updates in between. Only prefetches: a node added to
    // or moved in the walk meanwhile is merely not prepared for. (Distances measured on the stress battle.)
    constexpr std::size_t kNodeAhead = 12, kListAhead = 6, kComponentAhead = 3;
    for (walkAt_ = 0; walkAt_ < walk_.size(); ++walkAt_) {
        const std::size_t count = walk_.size();
        // The line after the first holds the component list and the update bits (see Node).
        if (walkAt_ + kNodeAhead < count)
            __builtin_prefetch(reinterpret_cast<const char*>(walk_[walkAt_ + kNodeAhead]) + 64);
        if (walkAt_ + kListAhead < count) {
            const Node& ahead = *walk_[walkAt_ + kListAhead];
            if (ahead.mayUpdate_ != 0) __builtin_prefetch(ahead.components_.data());
        }
        if (walkAt_ + kComponentAhead < count) {
            const Node& ahead = *walk_[walkAt_ + kComponentAhead];
            if (const std::uint64_t bits = ahead.mayUpdate_; bits != 0) {
                const auto first = static_cast<std::size_t>(__builtin_ctzll(bits));
                if (first < ahead.components_.size()) __builtin_prefetch(ahead.components_[first].get());
            }
        }
        UpdateNode(*walk_[walkAt_]);
    }
    walking_ = false;
}

void Scene::RunLateUpdates() {
    Walk(Node::kLateWalk, [this](Node& node) { LateUpdateNode(node); });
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
