#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class BoxCollider2D;
class Node;

// The 2D physics of the scene: line casts against the colliders taking part (enabled, on active nodes
// not waiting for removal), and trigger contacts found once per frame by Step().
//
// Line casts see colliders where they are at the moment of the call, so a unit that has just moved
// casts from its new place. Colliders overlapping the segment's start are hit at fraction 0; trigger
// colliders are hit like any other. The layer a cast masks by is the node's layer when its collider
// started taking part or at the last step, whichever came later: a node whose layer changes while its
// collider takes part is masked by its new layer from the next step on.
//
// Contacts: Step() (the frame loop calls it after the routines and before the late updates) finds every
// pair of overlapping colliders on different nodes of which at least one is a trigger and at least one
// is on a listening node, one with a TriggerListener component (enabled or not). Pairs that neither side
// could hear are not tracked: a pile of units does not cost a contact per pair. A node that gets its
// first listener while overlapping nodes without one begins those contacts at the next step; a listener
// added to a node of a contact already tracked hears only its end. A pair that was not in contact at the
// last step begins (OnTriggerEnter2D), one that no longer is ends (OnTriggerExit2D); each is reported
// once. A collider that is disabled, deactivated or destroyed ends its contacts at the next step; one
// enabled inside another begins its contact at the next step; one disabled and enabled again between two
// steps ends the old contact and begins a new one. Ends are reported before beginnings, each sorted by
// the pair's collider ids (lower first), and within a pair the node of the lower id hears first; the
// same scene therefore reports the same contacts in the same order on every run. Reports go to the
// enabled TriggerListener components of each node that is still active then; a beginning is no longer
// reported once one of its colliders stopped taking part during the reports (a projectile that hit one
// unit and went back to its pool does not go on to hit a second), and an end only to a side that heard
// the beginning.
//
// The broad phase sorts the boxes along x (the battlefield is a long strip) and sweeps, pairing a box
// of a node that does not listen only with the listening ones; with the buffers reserved a steady frame
// allocates nothing.
class Physics2D {
  public:
    static Physics2D& Instance();
    // Forgets every collider and contact (colliders still alive stop taking part until enabled again).
    static void ResetForTests();

    // The first collider on the segment whose node's layer (see above) is in `layerMask`: the nearest
    // entry point, ties going to the lower collider id. No hit (false) when nothing is on it.
    static RaycastHit2D LineCast(Vec2 from, Vec2 to, int layerMask = PhysicsLayers::kAllLayers);
    // Every collider on the segment, nearest first (ties by id), into `hits` (cleared first; reuse it to
    // avoid allocations). Returns the number of hits.
    static std::size_t LineCastAll(Vec2 from, Vec2 to, int layerMask, std::vector<RaycastHit2D>& hits);

    // Finds this frame's trigger contacts and reports their beginnings and ends.
    void Step();

    // Room for this many colliders and contacts before the buffers grow.
    void Reserve(std::size_t colliders, std::size_t contacts);
    // Colliders taking part now.
    std::size_t ColliderCount() const { return colliders_.size(); }
    // Pairs in contact at the last step (only those a listener could hear).
    std::size_t ContactCount() const { return contacts_.size(); }

  private:
    friend class BoxCollider2D;

    struct Entry {
        Bounds2D bounds;
        BoxCollider2D* collider = nullptr;
        const Node* node = nullptr;
        std::uint64_t id = 0;
        std::uint32_t generation = 0;
        bool trigger = false;
        bool listens = false;
    };
    struct Contact {
        std::uint64_t idA = 0;  // idA < idB
        std::uint64_t idB = 0;
        std::uint32_t generationA = 0;
        std::uint32_t generationB = 0;
        // nullptr once that collider has been freed.
        BoxCollider2D* a = nullptr;
        BoxCollider2D* b = nullptr;
        // Whether that side heard the beginning.
        bool enteredA = false;
        bool enteredB = false;
    };

    Physics2D() = default;

    std::uint64_t NextColliderId() { return ++lastColliderId_; }
    void Register(BoxCollider2D& collider);
    void Unregister(BoxCollider2D& collider);
    // The collider is going away: it stops taking part and its contacts forget it.
    void Forget(BoxCollider2D& collider);

    struct Slot;
    // The collider's WorldBounds(), from the slot's copy while the node's world stamp is the copy's.
    static Bounds2D BoundsOf(Slot& slot, const Node& node);
    // The collider's box changed size or place on its node: its slot's copy no longer holds.
    void Reshaped(const BoxCollider2D& collider);
    RaycastHit2D Cast(Vec2 from, Vec2 to, int layerMask, std::vector<RaycastHit2D>* all);
    // Puts colliders_ back in id order.
    void SortColliders();
    // Fills sweep_ for this step's entries.
    void SortSweep();
    void FindContacts();
    // The contact record of found_[k], not yet heard by either side.
    Contact FoundContact(std::size_t k) const;
    // Still taking part with the generation the contact was found with.
    static bool Current(const BoxCollider2D* collider, std::uint32_t generation);
    static bool Hears(const BoxCollider2D* collider);
    // Whether the collider's node has a TriggerListener component.
    static bool Listens(BoxCollider2D& collider);
    void ReportEnter(std::size_t contact);
    void ReportExit(const Contact& contact);
    // Calls the listeners of `self`'s node; false when the report should stop (a beginning whose pair
    // broke up meanwhile).
    bool Notify(BoxCollider2D& self, BoxCollider2D* other, bool enter, const Contact* pair);

    std::uint64_t lastColliderId_ = 0;
    // Colliders taking part, with what a cast or step reads of most of them kept here rather than in the
    // collider and its node: a line cast tests every collider, and reading three or four cache lines of
    // each was most of its cost. The layer is read from the node when the collider joins and at every
    // step; the box is a copy of WorldBounds() named by the node's world stamp it was worked out under.
    struct Slot {
        Bounds2D bounds;
        // The node's WorldStamp() that `bounds` holds for; 0 when it holds for none.
        std::uint64_t stamp = 0;
        BoxCollider2D* collider = nullptr;
        const Node* node = nullptr;
        std::uint64_t id = 0;
        // PhysicsLayers::MaskOf(node->Layer()).
        int layerBit = 0;
    };
    // In id order after each step; joining appends and leaving swaps in the last.
    std::vector<Slot> colliders_;
    std::vector<Contact> contacts_;
    // Buffers of one step, kept for their capacity.
    // Taking part this step, by id.
    std::vector<Entry> entries_;
    // Indices into entries_ in sweep order (left edge, then id).
    std::vector<std::uint32_t> sweep_;
    // Counts the steps, for BoxCollider2D::sweepStep_; never reset, so a rank kept from before a reset
    // cannot pass for a current one.
    std::uint64_t step_ = 0;
    // SortSweep's scratch: for each place in the last step's sweep, the entry its collider has now.
    std::vector<std::uint32_t> lastSweep_;
    // The positions in sweep_ of the entries whose node listens, in sweep order.
    std::vector<std::uint32_t> listenSweep_;
    // The overlapping pairs as a bit matrix, row the lower entry index, column the higher; reading it
    // row by row gives them in pair order. pairRows_ marks the rows with bits. Both are all zero
    // between steps: reading a row clears it.
    std::vector<std::uint64_t> pairBits_;
    std::vector<std::uint64_t> pairRows_;
    // This step's pairs as (lower index << 32 | higher index), in pair order.
    std::vector<std::uint64_t> found_;
    std::vector<Contact> next_;
    std::vector<Contact> exits_;
    std::vector<std::size_t> enters_;
    bool stepping_ = false;
};

}  // namespace engine
