#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

class Canvas;
class Graphic;
class Node;
class Scene;

// The graphics of every canvas in paint order, shared by drawing and pointer routing so that what is
// drawn on top is also what a pointer reaches first. Collecting lays the canvases out first. The
// entries' storage is kept between frames.
class GraphicCollector {
  public:
    struct Entry {
        const Graphic* graphic = nullptr;
        DrawSortKey key;
    };

    // The persistent scene, then the current one (the SceneManager's).
    void Collect();
    void Collect(Scene& scene, bool clear = true);
    // In paint order: the last entry is drawn last (on top).
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    void Walk(const Node& node, const Canvas* group, std::uint32_t groupSequence);
    void Sort();

    std::vector<Entry> entries_;
    std::uint32_t sequence_ = 0;
};

}  // namespace engine
