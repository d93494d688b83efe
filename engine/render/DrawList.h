#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

class Node;
class Scene;

// The frame's draw commands in paint order. A backend paints Commands() front to back of the vector;
// tests read it to see what a frame shows. The list is cleared and refilled every frame and keeps its
// storage, so a steady scene adds no allocations.
class DrawList {
  public:
    void Clear();
    // A new command at the end, with the next walk sequence already in its key.
    DrawCommand& Add();
    // Sequence numbers run in walk order across everything added since Clear.
    std::uint32_t NextSequence() { return nextSequence_++; }
    // Paint order (DrawSortKey); commands with equal keys cannot occur, as sequences differ.
    void Sort();

    // Adds a command for every enabled sprite renderer with a sprite on an active node of `scene`,
    // depth first in sibling order (the walk sequence), honouring sorting groups.
    void AddSpriteRenderers(const Scene& scene);

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    std::size_t Size() const { return commands_.size(); }
    void Reserve(std::size_t count) { commands_.reserve(count); }

  private:
    struct GroupKey {
        int layer = 0;
        int order = 0;
        std::uint32_t sequence = 0;
    };
    void Walk(const Node& node, const GroupKey* group);

    std::vector<DrawCommand> commands_;
    std::uint32_t nextSequence_ = 0;
};

}  // namespace engine
