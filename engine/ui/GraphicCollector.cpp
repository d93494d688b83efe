/*
 * Gathers the active graphics of the scenes into one list and sorts it by key. Each scene is laid
 * out first, then a depth-first walk keys every graphic by its enclosing sorting canvas and a
 * running counter.
 */
#include "engine/ui/GraphicCollector.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void GraphicCollector::Collect() {
    SceneManager& scenes = SceneManager::Instance();
    Collect(scenes.Persistent(), true);
    Collect(scenes.Current(), false);
}

// With `clear` false the entries and the counter carry on, so the current scene's numbers follow
// the persistent scene's.
void GraphicCollector::Collect(Scene& scene, bool clear) {
    if (clear) {
        entries_.clear();
        sequence_ = 0;
    }
    Canvas::UpdateLayouts(scene);
    for (std::size_t i = 0; i < scene.RootCount(); ++i) Walk(*scene.Root(i), nullptr, 0);
    Sort();
}

void GraphicCollector::Walk(const Node& node, const Canvas* group, std::uint32_t groupSequence) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) return;
    // A disabled canvas starts no group: its graphics join the enclosing group, or are left out
    // when there is none.
    if (const auto* canvas = node.GetComponent<Canvas>();
        canvas && canvas->Enabled() && canvas->StartsSortingGroup()) {
        group = canvas;
        groupSequence = sequence_++;
    }
    if (group) {
        for (std::size_t c = 0; c < node.ComponentCount(); ++c) {
            const auto* graphic = dynamic_cast<const Graphic*>(node.ComponentAt(c));
            if (!graphic || !graphic->IsActiveAndEnabled()) continue;
            Entry& entry = entries_.emplace_back();
            entry.graphic = graphic;
            entry.key.space = 1;
            entry.key.layer = group->SortingOrder();
            // From a fresh counter, a canvas takes 0 and its two graphics 1 and 2; a sorting
            // canvas nested after them takes 3 and its first graphic 4.
            entry.key.sequence = groupSequence;
            entry.key.innerSequence = sequence_++;
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), group, groupSequence);
}

void GraphicCollector::Sort() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

}  // namespace engine
