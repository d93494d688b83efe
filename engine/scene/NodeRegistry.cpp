/*
 * Ids map straight to table slots: Register fills the next one, Unregister empties it and frees
 * pages that can gain no more nodes.
 */
#include "engine/scene/NodeRegistry.h"

namespace engine {

OwnerId NodeRegistry::Register(Node* node) {
    const OwnerId id = nextId_++;
    // Id 1030 goes to page 1, slot 6.
    const auto page = static_cast<std::size_t>(id >> kPageBits);
    if (page >= pages_.size()) pages_.resize(page + 1);
    if (!pages_[page]) pages_[page] = std::make_unique<Page>();
    Page& p = *pages_[page];
    p.nodes[static_cast<std::size_t>(id & kPageMask)] = node;
    ++p.live;
    ++count_;
    return id;
}

void NodeRegistry::Unregister(OwnerId id) {
    const auto page = static_cast<std::size_t>(id >> kPageBits);
    if (page >= pages_.size() || !pages_[page]) return;
    Page& p = *pages_[page];
    Node*& slot = p.nodes[static_cast<std::size_t>(id & kPageMask)];
    // A repeated call stops here, so live and count_ drop once per node.
    if (!slot) return;
    slot = nullptr;
    ++losses_;
    --p.live;
    --count_;
    // A page still dealing out ids stays, empty or not.
    if (p.live == 0 && page < static_cast<std::size_t>(nextId_ >> kPageBits)) pages_[page].reset();
}

}  // namespace engine
