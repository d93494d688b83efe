/*
 * Keeps the list of colliders taking part, answers line casts from it and turns overlaps into
 * enter and exit reports. A step sorts the colliders by id, copies them into entries, sweeps these
 * along x and collects the overlapping pairs in a bit matrix, which yields them in pair order.
 * Merging them with the last step's contacts tells which pairs begin and end. Reports run last,
 * because listeners may disable or destroy colliders; from then on contacts are checked by
 * generation and pointer before each use.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

bool Finite(const Bounds2D& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y);
}

// Where the segment p + t d (t in 0..1) enters `box`: the slab method, one axis at a time. A segment
// that starts inside (or on the edge) enters at t = 0 with no face.
bool EnterBox(Vec2 p, Vec2 d, const Bounds2D& box, float& tEnter, Vec2& normal) {
    // The interval of t inside all slabs so far. It starts as the whole segment and each axis
    // narrows it; once it is empty the segment misses.
    float tMin = 0.0f;
    float tMax = 1.0f;
    Vec2 face;
    const float start[2] = {p.x, p.y};
    const float dir[2] = {d.x, d.y};
    const float lo[2] = {box.min.x, box.min.y};
    const float hi[2] = {box.max.x, box.max.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this slab: the segment is within it for every t or for none. Dividing here
        // would give infinities, and NaN for a start exactly on an edge.
        if (dir[axis] == 0.0f) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return false;
            continue;
        }
        const float inv = 1.0f / dir[axis];
        float t1 = (lo[axis] - start[axis]) * inv;
        float t2 = (hi[axis] - start[axis]) * inv;
        // Moving up an axis enters through the low face, whose normal is negative. From (0, 0) to
        // (10, 0) with a box spanning x 4 to 6, t1 is 0.4, t2 is 0.6 and the normal is (-1, 0).
        // From (10, 0) back to (0, 0), t1 is 0.6 and t2 is 0.4, so they swap and the normal
        // becomes (1, 0).
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // Strict, so a segment entering exactly at a corner keeps the x face, and a start on the
        // edge leaves `face` unset.
        if (t1 > tMin) {
            tMin = t1;
            face = axis == 0 ? Vec2{sign, 0.0f} : Vec2{0.0f, sign};
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    // No face was crossed, so the normal points back along the segment. A segment of zero length
    // has no direction and gets a zero normal.
    if (face == Vec2{}) {
        const float length = d.Length();
        face = length > 0.0f ? d * (-1.0f / length) : Vec2{};
    }
    tEnter = tMin;
    normal = face;
    return true;
}

// Pair order: by the lower id, then by the higher.
bool Before(std::uint64_t aLow, std::uint64_t aHigh, std::uint64_t bLow, std::uint64_t bHigh) {
    return aLow < bLow || (aLow == bLow && aHigh < bHigh);
}

}  // namespace

Physics2D& Physics2D::Instance() {
    // Never freed: colliders removed while the program exits still reach it.
    static Physics2D* instance = new Physics2D();
    return *instance;
}

void Physics2D::ResetForTests() {
    Physics2D& physics = Instance();
    // Survivors must lose their slots before the list is emptied: with an old slot_ Register()
    // would return early and Unregister() would index into an empty list.
    for (const Slot& slot : physics.colliders_) slot.collider->slot_ = BoxCollider2D::kNoSlot;
    physics.colliders_.clear();
    physics.contacts_.clear();
    physics.entries_.clear();
    physics.sweep_.clear();
    physics.lastSweep_.clear();
    physics.listenSweep_.clear();
    std::fill(physics.pairBits_.begin(), physics.pairBits_.end(), std::uint64_t{0});
    std::fill(physics.pairRows_.begin(), physics.pairRows_.end(), std::uint64_t{0});
    physics.found_.clear();
    physics.next_.clear();
    physics.exits_.clear();
    physics.enters_.clear();
    physics.stepping_ = false;
}

void Physics2D::Reserve(std::size_t colliders, std::size_t contacts) {
    colliders_.reserve(colliders);
    entries_.reserve(colliders);
    sweep_.reserve(colliders);
    lastSweep_.reserve(colliders);
    listenSweep_.reserve(colliders);
    // One matrix row holds a bit per collider, rounded up to whole words: 100 colliders need 2
    // words a row and 200 words in all.
    const std::size_t words = (colliders + 63) / 64;
    if (pairBits_.size() < colliders * words) pairBits_.resize(colliders * words, 0);
    if (pairRows_.size() < words) pairRows_.resize(words, 0);
    contacts_.reserve(contacts);
    found_.reserve(contacts);
    next_.reserve(contacts);
    exits_.reserve(contacts);
    enters_.reserve(contacts);
}

// ---- Colliders taking part ----

void Physics2D::Register(BoxCollider2D& collider) {
    if (collider.slot_ != BoxCollider2D::kNoSlot) return;
    collider.slot_ = colliders_.size();
    // A new generation on each joining lets Step() tell a collider that left and came back from
    // one that stayed.
    ++collider.generation_;
    const Node& node = collider.Owner();
    // The copy starts with stamp 0, so the first BoundsOf() fetches the box.
    colliders_.push_back({{}, 0, &collider, &node, collider.id_, PhysicsLayers::MaskOf(node.Layer())});
}

void Physics2D::Reshaped(const BoxCollider2D& collider) {
    if (collider.slot_ != BoxCollider2D::kNoSlot) colliders_[collider.slot_].stamp = 0;
}

void Physics2D::Unregister(BoxCollider2D& collider) {
    if (collider.slot_ == BoxCollider2D::kNoSlot) return;
    // Swapping in the last collider keeps removal constant in time but breaks id order until the
    // next SortColliders(). When the collider is itself the last, it is copied onto itself, so its
    // own slot_ must be cleared after the moved one's is set.
    colliders_[collider.slot_] = colliders_.back();
    colliders_[collider.slot_].collider->slot_ = collider.slot_;
    colliders_.pop_back();
    collider.slot_ = BoxCollider2D::kNoSlot;
}

// Runs from both OnDestroy() and the destructor; a second call finds no slot and no pointers left.
// exits_ is cleared too because a report may destroy a collider whose end is still waiting in that
// list. A contact with one side left stays, so that the other side can still hear its end, with a
// null collider.
void Physics2D::Forget(BoxCollider2D& collider) {
    Unregister(collider);
    bool emptied = false;
    auto drop = [&](Contact& c) {
        if (c.a == &collider) c.a = nullptr;
        if (c.b == &collider) c.b = nullptr;
        emptied = emptied || (!c.a && !c.b);
    };
    for (Contact& c : contacts_) drop(c);
    for (Contact& c : exits_) drop(c);
    // While a step reports, its indices into contacts_ must hold; it tidies up when it ends.
    if (emptied && !stepping_)
        contacts_.erase(
            std::remove_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return !c.a && !c.b; }),
            contacts_.end());
}

// ---- Line casts ----

RaycastHit2D Physics2D::LineCast(Vec2 from, Vec2 to, int layerMask) {
    return Instance().Cast(from, to, layerMask, nullptr);
}

std::size_t Physics2D::LineCastAll(Vec2 from, Vec2 to, int layerMask, std::vector<RaycastHit2D>& hits) {
    hits.clear();
    Instance().Cast(from, to, layerMask, &hits);
    return hits.size();
}

inline Bounds2D Physics2D::BoundsOf(Slot& slot, const Node& node) {
    const std::uint64_t stamp = node.WorldStamp();
    if (stamp == 0 || stamp != slot.stamp) {
        slot.bounds = slot.collider->WorldBounds();
        // Fetched again after WorldBounds(), so the copy is filed under the stamp in force once
        // the box was worked out.
        slot.stamp = node.WorldStamp();
    }
    return slot.bounds;
}

RaycastHit2D Physics2D::Cast(Vec2 from, Vec2 to, int layerMask, std::vector<RaycastHit2D>* all) {
    // Not normalized, so the t from EnterBox() is directly the fraction of the segment, and the
    // distance is t times its length.
    const Vec2 d = to - from;
    const float length = d.Length();
    auto makeHit = [&](BoxCollider2D* collider, float t, Vec2 normal) {
        RaycastHit2D hit;
        hit.collider = ComponentRef<BoxCollider2D>(collider);
        hit.node = NodeHandle(collider->Owner());
        hit.point = from + d * t;
        hit.normal = normal;
        hit.fraction = t;
        hit.distance = t * length;
        return hit;
    };
    BoxCollider2D* best = nullptr;
    float bestT = 0.0f;
    Vec2 bestNormal;
    const float lowX = std::min(from.x, to.x);
    const float highX = std::max(from.x, to.x);
    for (Slot& slot : colliders_) {
        if ((slot.layerBit & layerMask) == 0) continue;
        const Node& node = *slot.node;
        // A collider can still be listed while its node waits for removal.
        if (node.IsDestroyed()) continue;
        const Bounds2D box = BoundsOf(slot, node);
        // Most bodies lie wholly before or after a short forward check.
        if (box.max.x < lowX || box.min.x > highX) continue;
        BoxCollider2D* collider = slot.collider;
        float t = 0.0f;
        Vec2 normal;
        if (!EnterBox(from, d, box, t, normal)) continue;
        if (all) {
            all->push_back(makeHit(collider, t, normal));
        } else if (!best || t < bestT || (t == bestT && collider->id_ < best->id_)) {
            // The list is not in id order between steps, so the comparison of ids, not the order
            // of the walk, settles equal entry points.
            best = collider;
            bestT = t;
            bestNormal = normal;
        }
    }
    if (all) {
        std::sort(all->begin(), all->end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
            if (a.fraction != b.fraction) return a.fraction < b.fraction;
            return a.collider.Get()->Id() < b.collider.Get()->Id();
        });
        return {};
    }
    return best ? makeHit(best, bestT, bestNormal) : RaycastHit2D{};
}

// ---- Trigger contacts ----

// Colliders join at the end and leave by swapping the last into their place, so between two steps only
// a few are out of order and an insertion sort puts them back in about one pass.
void Physics2D::SortColliders() {
    // With ids 1 to 5, removing 2 leaves 1, 5, 3, 4; the pass moves 3 and then 4 in front of 5.
    // Each slot that moves writes its new index back to its collider, since Unregister() and
    // Reshaped() find the slot through it.
    for (std::size_t k = 1; k < colliders_.size(); ++k) {
        if (colliders_[k - 1].id < colliders_[k].id) continue;
        const Slot moving = colliders_[k];
        std::size_t to = k;
        for (; to > 0 && colliders_[to - 1].id > moving.id; --to) {
            colliders_[to] = colliders_[to - 1];
            colliders_[to].collider->slot_ = to;
        }
        colliders_[to] = moving;
        moving.collider->slot_ = to;
    }
}

// The bodies move a little each frame, so the last step's sweep order is nearly this one's: start from
// it, put the newcomers at the end, and an insertion sort has little left to do.
void Physics2D::SortSweep() {
    constexpr std::uint32_t kNoEntry = static_cast<std::uint32_t>(-1);
    const auto count = static_cast<std::uint32_t>(entries_.size());
    // lastSweep_ still has one element per entry of the last step. Places whose collider is gone
    // keep kNoEntry and are skipped below.
    std::fill(lastSweep_.begin(), lastSweep_.end(), kNoEntry);
    // A rank counts only if the collider was in the last step's sweep; one that missed a step
    // carries an older sweepStep_. The size check also rejects ranks after a reset has emptied
    // lastSweep_.
    auto ranked = [this](const BoxCollider2D& collider) {
        return collider.sweepStep_ == step_ && collider.sweepRank_ < lastSweep_.size();
    };
    for (std::uint32_t k = 0; k < count; ++k) {
        const BoxCollider2D& collider = *entries_[k].collider;
        if (ranked(collider)) lastSweep_[collider.sweepRank_] = k;
    }
    sweep_.clear();
    for (std::uint32_t k : lastSweep_)
        if (k != kNoEntry) sweep_.push_back(k);
    for (std::uint32_t k = 0; k < count; ++k) {
        const BoxCollider2D& collider = *entries_[k].collider;
        // An entry is a newcomer if it has no current rank or does not hold the place its rank
        // names, so each entry is added exactly once.
        if (!ranked(collider) || lastSweep_[collider.sweepRank_] != k) sweep_.push_back(k);
    }
    // Equal left edges fall back to the entry index, which follows the id. The order is therefore
    // total, and the result does not depend on the order the sort started from.
    auto before = [this](std::uint32_t a, std::uint32_t b) {
        const float ax = entries_[a].bounds.min.x;
        const float bx = entries_[b].bounds.min.x;
        return ax < bx || (ax == bx && a < b);
    };
    for (std::size_t k = 1; k < count; ++k) {
        if (before(sweep_[k - 1], sweep_[k])) continue;
        const std::uint32_t moving = sweep_[k];
        std::size_t to = k;
        for (; to > 0 && before(moving, sweep_[to - 1]); --to) sweep_[to] = sweep_[to - 1];
        sweep_[to] = moving;
    }
    // Must come after the last use of ranked(), which compares with the last step's number, and
    // before the new ranks are stamped.
    ++step_;
    lastSweep_.resize(count);
    for (std::uint32_t rank = 0; rank < count; ++rank) {
        BoxCollider2D& collider = *entries_[sweep_[rank]].collider;
        collider.sweepRank_ = rank;
        collider.sweepStep_ = step_;
    }
}

// Every step can find hundreds of pairs when a listener sweeps through the armies, and they must come
// out in pair order. With entries numbered in id order a pair is two small numbers, a bit in a matrix
// of them; reading the matrix row by row sorts the pairs in time linear in the pairs and the rows that
// have any.
void Physics2D::FindContacts() {
    // Entries are built in list order, so sorting first makes a lower entry index mean a lower id.
    // The bit matrix and the merge in Step() both depend on that.
    SortColliders();
    entries_.clear();
    for (Slot& slot : colliders_) {
        const Node& node = *slot.node;
        if (node.IsDestroyed()) continue;
        slot.layerBit = PhysicsLayers::MaskOf(node.Layer());
        BoxCollider2D* collider = slot.collider;
        const Bounds2D bounds = BoundsOf(slot, node);
        // A node sent to infinity cannot touch anything, and NaN would break the sort.
        if (!Finite(bounds)) continue;
        entries_.push_back({bounds, collider, &node, slot.id, collider->generation_, collider->isTrigger_,
                            Listens(*collider)});
    }
    SortSweep();
    const auto count = static_cast<std::uint32_t>(entries_.size());

    const std::size_t words = (static_cast<std::size_t>(count) + 63) / 64;
    // The row width may differ from the last step's. That is harmless because the matrix is all
    // zero between steps, so no old bit can be read under a new layout. The data pointers are
    // taken only after the resizes, which may move the buffers.
    if (pairBits_.size() < count * words) pairBits_.resize(count * words, 0);
    if (pairRows_.size() < words) pairRows_.resize(words, 0);
    std::uint64_t* bits = pairBits_.data();
    std::uint64_t* rows = pairRows_.data();
    // Takes sweep positions whose x ranges the callers have compared, and checks the rest: a
    // trigger on at least one side, overlap in y and different nodes.
    auto pair = [&](std::uint32_t i, std::uint32_t j) {
        const Entry& a = entries_[sweep_[i]];
        const Entry& b = entries_[sweep_[j]];
        if (!a.trigger && !b.trigger) return;
        if (!(a.bounds.min.y < b.bounds.max.y && b.bounds.min.y < a.bounds.max.y)) return;
        if (a.node == b.node) return;
        const std::size_t low = std::min(sweep_[i], sweep_[j]);
        const std::size_t high = std::max(sweep_[i], sweep_[j]);
        // Entries 3 and 70 with 2 words a row set bit 6 of word 3 * 2 + 1 = 7, and bit 3 of the
        // first word of pairRows_.
        bits[low * words + high / 64] |= std::uint64_t{1} << (high % 64);
        rows[low / 64] |= std::uint64_t{1} << (low % 64);
    };
    listenSweep_.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        if (entries_[sweep_[i]].listens) listenSweep_.push_back(i);
    const std::size_t listening = listenSweep_.size();
    // The first listening entry after sweep position i.
    std::size_t nextListening = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Moves past i itself, so that listenSweep_ from nextListening on holds only later
        // positions.
        if (nextListening < listening && listenSweep_[nextListening] == i) ++nextListening;
        const Entry& a = entries_[sweep_[i]];
        if (a.listens) {
            // Left edges rise along the sweep, so the first box starting at or beyond this right
            // edge ends the search. A listening entry looks at all later entries and another only
            // at later listening ones, so each pair is tried once, from its earlier member.
            for (std::uint32_t j = i + 1; j < count && entries_[sweep_[j]].bounds.min.x < a.bounds.max.x; ++j)
                pair(i, j);
        } else {
            // Its pairs with listening entries before it were found from their side.
            for (std::size_t k = nextListening; k < listening; ++k) {
                const std::uint32_t j = listenSweep_[k];
                if (!(entries_[sweep_[j]].bounds.min.x < a.bounds.max.x)) break;
                pair(i, j);
            }
        }
    }

    found_.clear();
    for (std::size_t rw = 0; rw < words; ++rw) {
        // Clearing the lowest set bit each round visits only rows that have pairs, in rising
        // order.
        for (std::uint64_t rowMask = rows[rw]; rowMask != 0; rowMask &= rowMask - 1) {
            const std::size_t low = rw * 64 + static_cast<std::size_t>(std::countr_zero(rowMask));
            std::uint64_t* row = bits + low * words;
            // The higher index is always above the lower, so the words before low / 64 hold no
            // bits.
            for (std::size_t w = low / 64; w < words; ++w) {
                for (std::uint64_t mask = row[w]; mask != 0; mask &= mask - 1) {
                    const std::uint64_t high = w * 64 + static_cast<std::size_t>(std::countr_zero(mask));
                    found_.push_back(std::uint64_t{low} << 32 | high);
                }
                row[w] = 0;
            }
        }
        rows[rw] = 0;
    }
}

Physics2D::Contact Physics2D::FoundContact(std::size_t k) const {
    const Entry& low = entries_[static_cast<std::size_t>(found_[k] >> 32)];
    const Entry& high = entries_[static_cast<std::size_t>(found_[k] & 0xffffffffu)];
    return {low.id, high.id, low.generation, high.generation, low.collider, high.collider, false, false};
}

void Physics2D::Step() {
    // Keeps Forget() from erasing contacts while indices into contacts_ are in use.
    stepping_ = true;
    FindContacts();
    next_.clear();
    exits_.clear();
    enters_.clear();
    // Both lists are sorted by pair, so one merge walk tells the pairs that stay, end and begin.
    std::size_t i = 0;
    std::size_t j = 0;
    // If the last step had (1, 2) and (1, 5) and this one finds (1, 2) and (3, 4), then (1, 2)
    // stays, (1, 5) sorts before (3, 4) and ends, and (3, 4) begins at index 1 of next_.
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size()) {
            exits_.push_back(contacts_[i++]);
            continue;
        }
        const Entry& low = entries_[static_cast<std::size_t>(found_[j] >> 32)];
        const Entry& high = entries_[static_cast<std::size_t>(found_[j] & 0xffffffffu)];
        if (i < contacts_.size() && Before(contacts_[i].idA, contacts_[i].idB, low.id, high.id)) {
            exits_.push_back(contacts_[i++]);
            continue;
        }
        if (i == contacts_.size() || Before(low.id, high.id, contacts_[i].idA, contacts_[i].idB)) {
            enters_.push_back(next_.size());
            next_.push_back(FoundContact(j++));
            continue;
        }
        // The old record is carried over whole, because its entered flags decide who hears the end
        // later. A changed generation means a collider left and rejoined between steps, so the
        // same pair both ends and begins.
        if (contacts_[i].generationA == low.generation && contacts_[i].generationB == high.generation) {
            next_.push_back(contacts_[i]);
        } else {
            exits_.push_back(contacts_[i]);
            enters_.push_back(next_.size());
            next_.push_back(FoundContact(j));
        }
        ++i;
        ++j;
    }
    // Swapped before the reports: the indices in enters_ now refer to contacts_, and Forget()
    // clears pointers in the new list when a listener destroys a collider.
    contacts_.swap(next_);

    for (const Contact& contact : exits_) ReportExit(contact);
    for (std::size_t index : enters_) ReportEnter(index);

    stepping_ = false;
    contacts_.erase(
        std::remove_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return !c.a && !c.b; }),
        contacts_.end());
}

// The generation matters besides the slot: a collider disabled and enabled again during the
// reports has a slot but is no longer the one the contact was found with.
bool Physics2D::Current(const BoxCollider2D* collider, std::uint32_t generation) {
    return collider && collider->slot_ != BoxCollider2D::kNoSlot && collider->generation_ == generation &&
           !collider->Owner().IsDestroyed();
}

// Asks only about the node, not whether the collider takes part, so a node whose collider was
// disabled still hears the contact end.
bool Physics2D::Hears(const BoxCollider2D* collider) {
    if (!collider) return false;
    const Node& node = collider->Owner();
    return !node.IsDestroyed() && node.ActiveInHierarchy();
}

void Physics2D::ReportEnter(std::size_t index) {
    // contacts_ keeps its size while a step reports, so the element stays where it is.
    Contact& c = contacts_[index];
    auto intact = [&c] { return Current(c.a, c.generationA) && Current(c.b, c.generationB); };
    if (!intact()) return;
    if (Hears(c.a)) {
        // Set before the call, so if a listener breaks up the pair, this side is still due its end
        // at the next step. When the report stops here, enteredB stays false and the other side
        // gets neither beginning nor end.
        c.enteredA = true;
        if (!Notify(*c.a, c.b, true, &c)) return;
        if (!intact()) return;
    }
    if (Hears(c.b)) {
        c.enteredB = true;
        Notify(*c.b, c.a, true, &c);
    }
}

// The other collider may be null here if it has been freed. No pair is passed, since an end must
// not stop merely because the colliders no longer take part.
void Physics2D::ReportExit(const Contact& c) {
    if (c.enteredA && Hears(c.a)) Notify(*c.a, c.b, false, nullptr);
    if (c.enteredB && Hears(c.b)) Notify(*c.b, c.a, false, nullptr);
}

// Resumes where the last call stopped, so a node with no new components costs one comparison.
bool Physics2D::Listens(BoxCollider2D& collider) {
    const Node& node = collider.Owner();
    const std::size_t count = node.ComponentCount();
    for (; collider.listenersChecked_ < count; ++collider.listenersChecked_) {
        Component* component = node.ComponentAt(collider.listenersChecked_);
        auto* listener = dynamic_cast<TriggerListener*>(component);
        if (!listener) continue;
        if (collider.listenerCount_ < BoxCollider2D::kKeptListeners)
            collider.keptListeners_[collider.listenerCount_] = {component, listener};
        // Counts listeners beyond the kept ones too; a count above kKeptListeners is what sends
        // Notify() to the full search.
        ++collider.listenerCount_;
    }
    return collider.listenerCount_ > 0;
}

bool Physics2D::Notify(BoxCollider2D& self, BoxCollider2D* other, bool enter, const Contact* pair) {
    // Listeners added by a report hear from the next one on: they are counted at the next Listens().
    if (!Listens(self)) return true;
    Node& node = self.Owner();
    // Returns whether to go on to the next listener. The state is checked after each call because
    // the listener may have deactivated the node or, for a beginning, taken either collider out. A
    // disabled listener is passed over without stopping the rest.
    auto report = [&](Component& component, TriggerListener& listener) {
        if (!component.IsActiveAndEnabled()) return true;
        if (enter)
            listener.OnTriggerEnter2D(*other);
        else
            listener.OnTriggerExit2D(other);
        if (node.IsDestroyed() || !node.ActiveInHierarchy()) return false;
        return !pair || (Current(pair->a, pair->generationA) && Current(pair->b, pair->generationB));
    };
    if (self.listenerCount_ <= BoxCollider2D::kKeptListeners) {
        const std::size_t listeners = self.listenerCount_;
        for (std::size_t k = 0; k < listeners; ++k) {
            const BoxCollider2D::KeptListener kept = self.keptListeners_[k];
            if (!report(*kept.component, *kept.listener)) return false;
        }
        return true;
    }
    // Fixed before the first call and limited to components already checked, so listeners added by
    // a report are not called in this loop.
    const std::size_t count = self.listenersChecked_;
    for (std::size_t k = 0; k < count; ++k) {
        Component* component = node.ComponentAt(k);
        auto* listener = dynamic_cast<TriggerListener*>(component);
        if (listener && !report(*component, *listener)) return false;
    }
    return true;
}

}  // namespace engine
