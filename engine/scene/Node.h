#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Matrix4.h"
#include "engine/scene/Quat.h"

namespace engine {

class Scene;

// One object of the scene tree: a name, a tag and a layer, an active flag, a transform relative to its
// parent, and the components that give it behaviour. A parent owns its children; a scene owns its root
// nodes. Nodes are made through Scene::CreateNode or Node::CreateChild and end through Destroy().
//
// Rotations are Euler angles in degrees (see Quat for the order). The local angles read back exactly as
// they were set, so a tween from z = -30 to 0 turns 30 degrees and not 330; angles that had to be
// derived (world angles below a parent, after Rotate or a re-parenting) come out in [0, 360).
class alignas(64) Node {
  public:
    // Nodes live in their own arena (see ObjectArena).
    static void* operator new(std::size_t size, std::align_val_t) { return ObjectArena::Nodes().Take(size); }
    static void operator delete(void* block, std::size_t size, std::align_val_t) noexcept {
        ObjectArena::Nodes().Give(block, size);
    }

    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Unique for the whole run and never reused, so a stale id can never reach a newer node. Routines
    // started for this node are owned by this id.
    OwnerId Id() const { return id_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Marks this node and its subtree: they stop updating at once, handles to them read as gone, their
    // routines stop, and they are removed (OnDisable, OnDestroy, freed) when the current step ends.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    Scene& GetScene() const { return *scene_; }
    Node* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    // nullptr when out of range.
    Node* Child(std::size_t index) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // The last sibling is updated and drawn last (on top).
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // A new child at the end of the children, at the parent's origin (local identity transform).
    Node& CreateChild(std::string name);
    // nullptr makes the node a root of its scene. With worldPositionStays the world position, rotation
    // and scale are kept; otherwise the local values are. Refused (logged) for a destroyed node, or when
    // the new parent is the node itself or one of its descendants.
    void SetParent(Node* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Node& ancestor) const;

    // A descendant by a path of child names separated by '/' ("Panel/BtnOk/Label"); the first child of
    // each name wins; inactive children are found too. nullptr when any step is missing.
    Node* Find(std::string_view path) const;
    // The first node of this name anywhere below, depth first.
    Node* FindDeep(std::string_view name) const;
    // Names from the root down, "Root/Panel/BtnOk", for log lines.
    std::string Path() const;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    Vec3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 degrees);
    Quat LocalRotation() const { return LocalQuat(); }
    void SetLocalRotation(const Quat& rotation);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    // The overall world scale on the node's own axes. Exact without skew (a non-uniform scale above a
    // rotated child), an approximation with it; setting it divides by the parent's lossy scale.
    Vec3 LossyScale() const;
    void SetLossyScale(Vec3 scale);

    // The node's +z, +x and +y axes in world space.
    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    const Matrix4& LocalToWorld() const;
    // Names the current LocalToWorld(): it differs after every change of the world transform, and is 0
    // while the transform waits to be worked out again. Lets code that keeps results derived from the
    // transform (a collider's world box) tell whether they still hold without redoing them.
    std::uint64_t WorldStamp() const { return worldDirty_ ? 0 : worldStamp_; }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Turns by `degrees` about the node's own axes, after its current rotation.
    void Rotate(Vec3 degrees);
    // Moves by `delta` in world space.
    void Translate(Vec3 delta) { SetPosition(Position() + delta); }

    // Constructs T(args...), attaches it, runs Awake and, when the node is active, OnEnable. Start runs
    // before the component's first Update.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // This node first, then its descendants depth first; inactive nodes only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This node first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t index) const;

  private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    Node(Scene& scene, Node* parent, std::string name);

    Component& Attach(std::unique_ptr<Component> component);
    // Brings activeInHierarchy_ and the components' enable state in line after a change above.
    void RefreshActive();
    void RefreshComponent(Component& component);
    void MarkDestroyed();
    void StopRoutinesOfSubtree() const;
    void MarkWorldDirty();
    void SetSceneRecursive(Scene& scene);
    // The vector that owns this node: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<Node>>& OwningList() const;
    std::unique_ptr<Node> DetachFromOwner();
    // Appends the node, detached before, to the list of its parent_ (or of its scene_ for a root).
    void JoinOwningList(std::unique_ptr<Node> self);
    void UpdateWorld() const;
    // localRotation_, worked out from localEuler_ first if an angle was set since.
    const Quat& LocalQuat() const {
        if (rotationStale_) {
            localRotation_ = Quat::FromEuler(localEuler_);
            rotationStale_ = false;
        }
        return localRotation_;
    }
    // The inverse of LocalToWorld(); false, leaving `out` untouched, when it has none (a zero scale).
    bool WorldToLocal(Matrix4& out) const;
    // The scene's two walks over the tree; each has its own live bookkeeping (see live_).
    enum Walk : std::size_t { kUpdateWalk = 0, kLateWalk = 1, kWalkCount = 2 };
    // Adds `delta` to the walk's live-component count of this node and its ancestors, keeping every
    // parent's list of live children in step.
    void AddLive(std::size_t walk, std::ptrdiff_t delta);
    // One of this node's own components became live for the walk (+1) or stopped being live (-1).
    void AddOwnLive(std::size_t walk, std::ptrdiff_t delta);
    // The walk's live list this node belongs in: its parent's, or its scene's for a root.
    std::vector<Node*>& LiveList(std::size_t walk) const;
    void LinkLive(std::size_t walk);
    void UnlinkLive(std::size_t walk);
    // Sets siblingIndex_ of the owning list's entries from `from` on.
    void Renumber(std::size_t from) const;

    // Calls f(node) on this node and below, depth first; f answers whether to go below that node.
    template <class F>
    void VisitSubtree(bool includeInactive, F&& f) const;

    // First and in one cache line: what animators and the transform code read and write every frame
    // for thousands of nodes (see the class's alignment).
    Vec3 localPosition_;
    Vec3 localEuler_;
    // Set angles are turned into the quaternion only when something needs it (the world transform,
    // LocalRotation()): animators turn thousands of parts a frame, and the transform of most of them
    // is not asked for before they are drawn, if at all (never in a headless run).
    mutable Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    mutable bool worldDirty_ = true;
    // localRotation_ is behind localEuler_.
    mutable bool rotationStale_ = false;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    Node* parent_ = nullptr;

    // The second cache line holds what the Update walk reads of every node it passes (Scene::Collect
    // and Scene::UpdateNode), up to the Update walk's live children.
    std::vector<std::unique_ptr<Component>> components_;
    // Bit i clear: component i is known to have no Update to call and no Start to run, so the Update
    // walk passes it without reading it (most components only draw). Components past the 64th have no
    // bit and are always read.
    std::uint64_t mayUpdate_ = 0;
    // The last walk that included this node.
    std::uint64_t walkMark_ = 0;
    // What the scene's walks need to know (see Scene::CollectWalk), one set per walk. For the Update
    // walk a live component is one not yet started, or with an Update or LateUpdate that may do
    // something: the walk also passes nodes that have only LateUpdate work, so a component added to one
    // of them during the walk is met where the node stood when the walk began, like on any other node.
    // For the LateUpdate walk it is one whose LateUpdate may do something, which few components have.
    struct WalkLinks {
        // The children with live components, in sibling order.
        std::vector<Node*> children;
        // Live components of the active nodes of this subtree (so an inactive node has none).
        std::size_t subtree = 0;
        // This node's own, active or not.
        std::size_t own = 0;
    };
    WalkLinks live_[kWalkCount];
    // The walk during which activeInHierarchy_ first changed, and what it was before, and the node's
    // own active flag: next to what RefreshActive reads anyway.
    std::uint64_t activeChangeWalk_ = 0;
    bool activeAtWalkStart_ = false;
    bool activeSelf_ = true;

    std::vector<std::unique_ptr<Node>> children_;
    // Counts the times the world transform was worked out; see WorldStamp().
    mutable std::uint64_t worldStamp_ = 0;

    OwnerId id_ = 0;
    Scene* scene_ = nullptr;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::size_t siblingIndex_ = 0;
    // The walk during which the node was made or moved.
    std::uint64_t placedWalk_ = 0;

    mutable Matrix4 localToWorld_;
    mutable Quat worldRotation_;
};

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& component : components_)
        if (auto* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
}

template <class F>
void Node::VisitSubtree(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!f(*this)) return;
    for (const auto& child : children_) child->VisitSubtree(includeInactive, f);
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    T* result = nullptr;
    VisitSubtree(includeInactive, [&result](const Node& node) {
        if (result) return false;
        result = node.GetComponent<T>();
        return result == nullptr;
    });
    return result;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    VisitSubtree(includeInactive, [&result](const Node& node) {
        for (const auto& component : node.components_)
            if (auto* found = dynamic_cast<T*>(component.get())) result.push_back(found);
        return true;
    });
    return result;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* node = this; node; node = node->parent_)
        if (T* found = node->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace engine
