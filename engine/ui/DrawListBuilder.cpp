/*
 * Rebuilds the frame's draw list from nothing: sprite renderers of both scenes go in first, then
 * one screen-space command for each collected graphic, and a closing sort puts the list in order.
 */
#include "engine/ui/DrawListBuilder.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

namespace engine {

void DrawListBuilder::Build(DrawList& list) {
    SceneManager& scenes = SceneManager::Instance();
    list.Clear();
    list.AddSpriteRenderers(scenes.Persistent());
    list.AddSpriteRenderers(scenes.Current());
    // Collecting also lays out the canvases, so it must come before the transforms are read.
    graphics_.Collect();
    for (const GraphicCollector::Entry& entry : graphics_.Entries()) {
        DrawCommand& command = list.Add();
        command.key = entry.key;
        command.space = DrawSpace::Screen;
        command.node = entry.graphic->Owner().Id();
        command.transform = Affine2::FromMatrix(entry.graphic->Owner().LocalToWorld());
        entry.graphic->Fill(command);
    }
    list.Sort();
}

}  // namespace engine
