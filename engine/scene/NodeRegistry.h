#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Node;

// Every living node by id, so that handles can check on use whether their node still exists. Ids count
// up from 1 for the whole run and are never given out twice; 0 names no node.
//
// Handles look their node up many times a frame, so the table is indexed by id directly: ids are dealt
// out in pages, and a page is freed once every id in it has been given out and its last node is gone,
// which keeps a long run that makes and frees many nodes from holding on to memory.
class NodeRegistry {
  public:
    static NodeRegistry& Instance() {
        static NodeRegistry instance;
        return instance;
    }

    // The node with this id while it exists (also while it waits for removal); nullptr otherwise.
    Node* Find(OwnerId id) const {
        const OwnerId page = id >> kPageBits;
        if (page >= pages_.size()) return nullptr;
        const Page* p = pages_[static_cast<std::size_t>(page)].get();
        return p ? p->nodes[static_cast<std::size_t>(id & kPageMask)] : nullptr;
    }
    std::size_t Count() const { return count_; }
    // The id the next node will get.
    OwnerId NextId() const { return nextId_; }
    // Rises whenever a node is marked for removal or freed. Code that keeps raw node pointers for speed
    // (checked through a handle when they were taken) may go on using them while this stays the same.
    std::uint64_t Losses() const { return losses_; }

  private:
    friend class Node;

    static constexpr unsigned kPageBits = 10;
    static constexpr OwnerId kPageMask = (OwnerId{1} << kPageBits) - 1;

    struct Page {
        std::array<Node*, std::size_t{1} << kPageBits> nodes{};
        std::size_t live = 0;
    };

    OwnerId Register(Node* node);
    void Unregister(OwnerId id);
    void NoteLoss() { ++losses_; }

    std::vector<std::unique_ptr<Page>> pages_;
    std::size_t count_ = 0;
    OwnerId nextId_ = 1;
    std::uint64_t losses_ = 0;
};

}  // namespace engine
