/*
 * Keeps the scene tree consistent while nodes are made, moved, switched and destroyed, and works
 * out world transforms on demand. Changing a local value marks the subtree dirty; the next world
 * getter, though const, recomputes and stores the result, ancestors first. Activity flows down
 * from parent to child and ends in OnEnable and OnDisable, while counts of live components flow
 * up, so that a parent can list the children a scene walk must visit. Those lists are sorted by
 * sibling index, which fixes the order of steps when a node moves.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/NodeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// Divides component-wise where the divisor has a size; a zero axis keeps `keep`'s value, because no
// value on that axis could give the asked-for result.
Vec3 SafeDivide(Vec3 value, Vec3 divisor, Vec3 keep) {
    // With value (6, 5, 4), divisor (2, 0, 4) and keep (1, 1, 1) the result is (3, 1, 1).
    return {divisor.x != 0.0f ? value.x / divisor.x : keep.x,
            divisor.y != 0.0f ? value.y / divisor.y : keep.y,
            divisor.z != 0.0f ? value.z / divisor.z : keep.z};
}

// The scale that `linear` (a world matrix) applies along the axes of `rotation`.
Vec3 ScaleAlongAxes(const Matrix4& linear, const Quat& rotation) {
    // Column i is the image of local axis i, so turning it back and reading component i gives that
    // axis's scale with its sign. After a quarter turn about z with x scale 2, column 0 is (0, 2,
    // 0), which turns back to (2, 0, 0).
    Quat inv = rotation.Inverse();
    return {inv.Rotate(linear.Column(0)).x, inv.Rotate(linear.Column(1)).y, inv.Rotate(linear.Column(2)).z};
}

// The inverses of the world transforms last asked for, by node id and world stamp (together they name
// one transform for good: ids are never reused). Objects that place themselves in world space every
// frame mostly sit under a few parents that seldom move, so most of them find the inverse here.
struct InverseEntry {
    OwnerId node = 0;
    std::uint64_t stamp = 0;
    bool invertible = false;
    Matrix4 inverse;
};
// One slot per id modulo 16: ids 5 and 21 evict each other, which costs a new inversion but never
// gives a wrong result.
InverseEntry inverseCache[16];

}  // namespace

// Puts the node in no owning list: the caller must store it there and set siblingIndex_, as
// CreateChild does.
Node::Node(Scene& scene, Node* parent, std::string name)
    : parent_(parent),
      id_(NodeRegistry::Instance().Register(this)),
      scene_(&scene),
      name_(std::move(name)),
      placedWalk_(Scene::walkSerial_) {
    if (parent_) {
        activeInHierarchy_ = parent_->activeInHierarchy_;
        // A child made under a dying node goes with it.
        destroyed_ = parent_->destroyed_;
    }
}

Node::~Node() {
    // Cleared by hand so that components go before children, and both while this id is still
    // registered; left to the members' own destruction, they would go after Unregister.
    components_.clear();
    children_.clear();
    NodeRegistry::Instance().Unregister(id_);
}

// ---- Activity and destruction ----

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

// Recomputes the flag from the node and its parent, and stops where nothing changes, so a child
// that is inactive itself shields its whole subtree from the callbacks.
void Node::RefreshActive() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    // Only the first change under a walk serial is recorded: a node switched off and on again
    // still shows the state it had before both.
    if (activeChangeWalk_ != Scene::walkSerial_) {
        activeChangeWalk_ = Scene::walkSerial_;
        activeAtWalkStart_ = activeInHierarchy_;
    }
    activeInHierarchy_ = now;
    for (std::size_t walk = 0; walk < kWalkCount; ++walk) {
        // `own` is kept while the node is inactive, so the same number can be taken from the
        // ancestors' counts now and given back later. Children do the same for theirs in the
        // recursion below.
        const auto own = static_cast<std::ptrdiff_t>(live_[walk].own);
        if (own > 0) AddLive(walk, now ? own : -own);
    }
    // Index loops: a callback may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) RefreshComponent(*components_[i]);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

void Node::RefreshComponent(Component& component) {
    bool wanted = component.enabled_ && activeInHierarchy_ && !component.destroyed_;
    if (wanted == component.enableInEffect_) return;
    // Set before the callback, so that an OnEnable which disables its own component comes back
    // here, sees the change and gets its OnDisable.
    component.enableInEffect_ = wanted;
    if (wanted)
        component.OnEnable();
    else
        component.OnDisable();
}

void Node::Destroy() {
    if (destroyed_) return;
    MarkDestroyed();
    // Routines resume later in this same step; the owner is gone for them already.
    StopRoutinesOfSubtree();
    // Just the top node is queued, since its descendants are owned by it and go with it. The id,
    // unlike a pointer, stays harmless if the node is gone by then.
    SceneManager::Instance().QueueDestroy(id_);
}

// Goes through the whole subtree even where a node is marked already, but reports each node's loss
// once.
void Node::MarkDestroyed() {
    if (!destroyed_) NodeRegistry::Instance().NoteLoss();
    destroyed_ = true;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->MarkDestroyed();
}

// Routines are owned by the id of their own node, so stopping the top node's alone would leave the
// descendants' running.
void Node::StopRoutinesOfSubtree() const {
    Scheduler::Instance().StopOwner(id_);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->StopRoutinesOfSubtree();
}

// ---- Hierarchy ----

std::vector<std::unique_ptr<Node>>& Node::OwningList() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

// Takes the node out of its list and its live counts out of the ancestors, but leaves its own
// counts, parent_ and scene_ as they were. The caller sets the new parent and then calls
// JoinOwningList, which adds the same counts there.
std::unique_ptr<Node> Node::DetachFromOwner() {
    auto& list = OwningList();
    const std::size_t at = siblingIndex_;
    // Unlinking searches by sibling index, so it comes before the list is renumbered.
    for (std::size_t walk = 0; walk < kWalkCount; ++walk)
        if (live_[walk].subtree > 0) UnlinkLive(walk);
    std::unique_ptr<Node> self = std::move(list[at]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    Renumber(at);
    if (parent_)
        for (std::size_t walk = 0; walk < kWalkCount; ++walk)
            parent_->AddLive(walk, -static_cast<std::ptrdiff_t>(live_[walk].subtree));
    return self;
}

void Node::JoinOwningList(std::unique_ptr<Node> self) {
    auto& list = OwningList();
    // The index must be set before LinkLive, which sorts by it.
    siblingIndex_ = list.size();
    list.push_back(std::move(self));
    for (std::size_t walk = 0; walk < kWalkCount; ++walk) {
        if (live_[walk].subtree > 0) LinkLive(walk);
        if (parent_) parent_->AddLive(walk, static_cast<std::ptrdiff_t>(live_[walk].subtree));
    }
}

void Node::Renumber(std::size_t from) const {
    auto& list = OwningList();
    for (std::size_t i = from; i < list.size(); ++i) list[i]->siblingIndex_ = i;
}

// A node stands in its parent's live list exactly while its subtree count is above zero, so the
// lists change only when a count leaves or reaches zero. Going from 1 to 0 unlinks the node; going
// from 3 to 2 touches no list.
void Node::AddLive(std::size_t walk, std::ptrdiff_t delta) {
    for (Node* node = this; node; node = node->parent_) {
        std::size_t& subtree = node->live_[walk].subtree;
        const std::size_t before = subtree;
        subtree = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(before) + delta);
        if (before == 0 && subtree > 0)
            node->LinkLive(walk);
        else if (before > 0 && subtree == 0)
            node->UnlinkLive(walk);
    }
}

// An inactive node changes just its own count; RefreshActive passes it up once the node becomes
// active.
void Node::AddOwnLive(std::size_t walk, std::ptrdiff_t delta) {
    std::size_t& own = live_[walk].own;
    own = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(own) + delta);
    if (activeInHierarchy_) AddLive(walk, delta);
}

std::vector<Node*>& Node::LiveList(std::size_t walk) const {
    return parent_ ? parent_->live_[walk].children : scene_->liveRoots_[walk];
}

void Node::LinkLive(std::size_t walk) {
    std::vector<Node*>& live = LiveList(walk);
    // Nodes mostly come to life in turn, so the place is most often the end.
    if (live.empty() || live.back()->siblingIndex_ < siblingIndex_) {
        live.push_back(this);
        return;
    }
    auto at =
        std::upper_bound(live.begin(), live.end(), siblingIndex_,
                         [](std::size_t index, const Node* node) { return index < node->siblingIndex_; });
    live.insert(at, this);
}

void Node::UnlinkLive(std::size_t walk) {
    std::vector<Node*>& live = LiveList(walk);
    auto at =
        std::lower_bound(live.begin(), live.end(), siblingIndex_,
                         [](const Node* node, std::size_t index) { return node->siblingIndex_ < index; });
    // If the binary search does not land on this node, the whole list is searched; a node that is
    // not in it is left alone.
    if (at == live.end() || *at != this) at = std::find(live.begin(), live.end(), this);
    if (at != live.end()) live.erase(at);
}

Node* Node::Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::size_t Node::SiblingIndex() const {
    return siblingIndex_;
}

// Moves the node so that it ends at `index`, clamped to the last place. In A B C D, moving B from
// 1 to 3 gives A C D B, and entries from 1 on are renumbered.
void Node::SetSiblingIndex(std::size_t index) {
    auto& list = OwningList();
    std::size_t from = SiblingIndex();
    std::size_t to = std::min(index, list.size() - 1);
    if (from == to) return;
    // Remembers which lists held the node: it leaves them under its old index and rejoins after
    // Renumber, so that they stay sorted.
    bool live[kWalkCount];
    for (std::size_t walk = 0; walk < kWalkCount; ++walk) {
        live[walk] = live_[walk].subtree > 0;
        if (live[walk]) UnlinkLive(walk);
    }
    std::unique_ptr<Node> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
    Renumber(std::min(from, to));
    for (std::size_t walk = 0; walk < kWalkCount; ++walk)
        if (live[walk]) LinkLive(walk);
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(OwningList().size() - 1);
}

void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Needs no live link yet: a new node has no components, and Attach links it when the first one
// arrives.
Node& Node::CreateChild(std::string name) {
    children_.push_back(std::unique_ptr<Node>(new Node(*scene_, this, std::move(name))));
    children_.back()->siblingIndex_ = children_.size() - 1;
    return *children_.back();
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void Node::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (destroyed_) {
        Log::Debug("Node::SetParent: '" + Path() + "' is destroyed; not moved");
        return;
    }
    // Such a move would make the subtree own itself and cut it off from the scene.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Debug("Node::SetParent: '" + newParent->Path() + "' is '" + Path() + "' or below it; not moved");
        return;
    }
    Vec3 worldPosition;
    Quat worldRotation;
    Vec3 worldScale;
    // Read while the old parent still applies; after the move the same getters would answer for
    // the new one.
    if (worldPositionStays) {
        worldPosition = Position();
        worldRotation = Rotation();
        worldScale = LossyScale();
    }

    std::unique_ptr<Node> self = DetachFromOwner();
    parent_ = newParent;
    placedWalk_ = Scene::walkSerial_;
    // Comes after the detach, because a root is found through the root list of its old scene.
    if (newParent && newParent->scene_ != scene_) SetSceneRecursive(*newParent->scene_);
    JoinOwningList(std::move(self));
    MarkWorldDirty();

    if (worldPositionStays) {
        // Rotation goes before scale, since SetLossyScale measures the parent's effect along the
        // node's rotated axes.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        SetLossyScale(worldScale);
    }
    if (newParent && newParent->destroyed_) MarkDestroyed();
    // The counts were carried over with the old activity; this corrects them, and runs the
    // callbacks, if the new parent's activity differs.
    RefreshActive();
}

// For "Panel/BtnOk" the first pass takes "Panel" and cuts six characters, the second takes "BtnOk"
// and ends. An empty step, as in "", "/A" or "A/", gives nullptr. There is no backtracking: if the
// first "Panel" lacks the child, a second "Panel" is not tried.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (node) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part.empty()) return nullptr;
        const Node* next = nullptr;
        for (const auto& child : node->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        node = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(node);
}

// A child's whole subtree is searched before its next sibling: with children A and X, an X below A
// wins. The node itself is not tested.
Node* Node::FindDeep(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (Node* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

std::string Node::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

// ---- Transform ----

void Node::MarkWorldDirty() {
    // A dirty node's descendants are dirty already.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (auto& child : children_) child->MarkWorldDirty();
}

// Asking the parent first cleans all ancestors, which upholds the rule MarkWorldDirty relies on:
// below a dirty node nothing is clean.
void Node::UpdateWorld() const {
    if (!worldDirty_) return;
    Matrix4 local = Matrix4::TRS(localPosition_, LocalQuat(), localScale_);
    if (parent_) {
        localToWorld_ = parent_->LocalToWorld() * local;
        // Rotation is chained separately because it cannot be read straight from a matrix that
        // also holds scale.
        worldRotation_ = parent_->Rotation() * LocalQuat();
    } else {
        localToWorld_ = local;
        worldRotation_ = LocalQuat();
    }
    // The first result gets stamp 1, so 0 stays free to mean "not worked out".
    ++worldStamp_;
    worldDirty_ = false;
}

const Matrix4& Node::LocalToWorld() const {
    UpdateWorld();
    return localToWorld_;
}

void Node::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    MarkWorldDirty();
}

void Node::SetLocalEulerAngles(Vec3 degrees) {
    localEuler_ = degrees;
    rotationStale_ = true;
    MarkWorldDirty();
}

// The angles are derived here, so a turn of -30 degrees set this way reads back as 330.
void Node::SetLocalRotation(const Quat& rotation) {
    localRotation_ = rotation.Normalized();
    rotationStale_ = false;
    localEuler_ = localRotation_.ToEuler();
    MarkWorldDirty();
}

void Node::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    MarkWorldDirty();
}

Vec3 Node::Position() const {
    return LocalToWorld().Translation();
}

void Node::SetPosition(Vec3 position) {
    if (!parent_) {
        SetLocalPosition(position);
        return;
    }
    Matrix4 inverse;
    if (parent_->WorldToLocal(inverse)) {
        SetLocalPosition(inverse.MultiplyPoint(position));
        return;
    }
    // A zero scale above: only the axes that still have a size can be placed.
    Vec3 relative = parent_->Rotation().Inverse().Rotate(position - parent_->Position());
    SetLocalPosition(SafeDivide(relative, parent_->LossyScale(), localPosition_));
}

Quat Node::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Node::SetRotation(const Quat& rotation) {
    // World rotation is parent * local, so local is the parent's inverse * world.
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * rotation : rotation);
}

Vec3 Node::EulerAngles() const {
    return parent_ ? Rotation().ToEuler() : localEuler_;
}

// A root takes the angles as given, so -30 reads back as -30; below a parent they pass through a
// quaternion.
void Node::SetEulerAngles(Vec3 degrees) {
    if (!parent_)
        SetLocalEulerAngles(degrees);
    else
        SetRotation(Quat::FromEuler(degrees));
}

Vec3 Node::LossyScale() const {
    return ScaleAlongAxes(LocalToWorld(), Rotation());
}

void Node::SetLossyScale(Vec3 scale) {
    if (!parent_) {
        SetLocalScale(scale);
        return;
    }
    // What the parent chain alone makes of a unit scale on this node's axes.
    Matrix4 unit = parent_->LocalToWorld() * Matrix4::TRS(localPosition_, LocalQuat(), Vec3::One());
    Vec3 factor = ScaleAlongAxes(unit, parent_->Rotation() * LocalQuat());
    SetLocalScale(SafeDivide(scale, factor, localScale_));
}

Vec3 Node::Forward() const {
    return Rotation().Rotate({0.0f, 0.0f, 1.0f});
}

Vec3 Node::Right() const {
    return Rotation().Rotate({1.0f, 0.0f, 0.0f});
}

Vec3 Node::Up() const {
    return Rotation().Rotate({0.0f, 1.0f, 0.0f});
}

bool Node::WorldToLocal(Matrix4& out) const {
    // Must come first: it brings worldStamp_ up to date for the comparison below.
    const Matrix4& world = LocalToWorld();
    InverseEntry& entry = inverseCache[id_ % std::size(inverseCache)];
    if (entry.node != id_ || entry.stamp != worldStamp_) {
        entry.node = id_;
        entry.stamp = worldStamp_;
        // A failed inversion is cached too. It leaves the slot's older matrix in place, so
        // `invertible` has to be checked before `inverse` is used.
        entry.invertible = world.InverseAffine(entry.inverse);
    }
    if (entry.invertible) out = entry.inverse;
    return entry.invertible;
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    Matrix4 inverse;
    if (WorldToLocal(inverse)) return inverse.MultiplyPoint(world);
    // Without an inverse, the rotation and scale are undone separately, and an axis of zero scale
    // answers 0.
    Vec3 relative = Rotation().Inverse().Rotate(world - Position());
    return SafeDivide(relative, LossyScale(), Vec3::Zero());
}

void Node::Rotate(Vec3 degrees) {
    // Multiplying on the right applies the new turn in the node's own frame; on the left it would
    // turn about the parent's axes.
    SetLocalRotation(LocalQuat() * Quat::FromEuler(degrees));
}

// ---- Components ----

Component& Node::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Set before any callback, since Owner() dereferences it. `ref` stays valid if Awake adds more
    // components, because the vector moves pointers and not the objects.
    ref.owner_ = this;
    const std::size_t index = components_.size();
    components_.push_back(std::move(component));
    // A shift by 64 or more would be undefined, so later components get no bit.
    if (index < 64) mayUpdate_ |= std::uint64_t{1} << index;
    // A new component counts as live for both walks, because it is not yet known whether it
    // overrides Update or LateUpdate.
    AddOwnLive(kUpdateWalk, 1);
    AddOwnLive(kLateWalk, 1);
    // The walk under way may have left this node out for having nothing to call.
    if (scene_->walking_) scene_->AdmitDuringWalk(*this);
    // Awake runs even on an inactive node. If it disables the component, the refresh after it
    // finds nothing to change and OnEnable is not called.
    ref.Awake();
    RefreshComponent(ref);
    return ref;
}

Component* Node::ComponentAt(std::size_t index) const {
    return index < components_.size() ? components_[index].get() : nullptr;
}

}  // namespace engine
