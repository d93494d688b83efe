/*
 * Walks the scene tree depth first and appends one draw command for each active sprite renderer
 * that has a sprite. Each command takes a number from a running counter, so renderers with equal
 * layer and order draw in walk order, parents before children. Sort then puts the commands in key
 * order. Adding neither clears nor sorts, so a new frame needs Clear first and Sort last.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

void DrawList::Clear() {
    commands_.clear();
    nextSequence_ = 0;
}

DrawCommand& DrawList::Add() {
    // The reference points into the vector, so it must not be used after another command is added.
    DrawCommand& command = commands_.emplace_back();
    command.key.sequence = NextSequence();
    return command;
}

void DrawList::Sort() {
    // Keys are unique, so the unstable sort (which needs no buffer) gives one fixed order.
    std::sort(commands_.begin(), commands_.end(),
              [](const DrawCommand& a, const DrawCommand& b) { return a.key < b.key; });
}

void DrawList::AddSpriteRenderers(const Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) Walk(*scene.Root(i), nullptr);
}

void DrawList::Walk(const Node& node, const GroupKey* group) {
    // Returning here skips the whole subtree, not just this node.
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) return;
    GroupKey own;
    // Only the outermost sorting group on a path counts; groups nested inside it are ignored.
    if (!group) {
        if (const auto* sortingGroup = node.GetComponent<SortingGroup>();
            sortingGroup && sortingGroup->IsActiveAndEnabled()) {
            // The group takes its number before its renderers do, and they all share it, so that
            // other commands cannot sort in between them.
            own = {sortingGroup->SortingLayerIndex(), sortingGroup->SortingOrder(), NextSequence()};
            group = &own;
        }
    }
    for (std::size_t c = 0; c < node.ComponentCount(); ++c) {
        const auto* renderer = dynamic_cast<const SpriteRenderer*>(node.ComponentAt(c));
        if (!renderer || !renderer->IsActiveAndEnabled() || !renderer->GetSprite()) continue;
        const Sprite& sprite = *renderer->GetSprite();
        DrawCommand& command = Add();
        command.kind = DrawKind::Sprite;
        command.space = DrawSpace::World;
        switch (renderer->GetDrawMode()) {
            case SpriteRenderer::DrawMode::Simple:
                command.mode = ImageMode::Simple;
                break;
            case SpriteRenderer::DrawMode::Sliced:
                command.mode = ImageMode::Sliced;
                break;
            case SpriteRenderer::DrawMode::Tiled:
                command.mode = ImageMode::Tiled;
                break;
        }
        command.transform = Affine2::FromMatrix(node.LocalToWorld());
        Vec2 size = renderer->Size();
        // Places the pivot at the local origin: a 2 by 4 sprite with pivot (0.5, 0) gets the
        // rectangle (-1, 0, 2, 4).
        command.rect = {-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
        command.sprite = &sprite;
        command.color = renderer->GetColor();
        command.flipX = renderer->FlipX();
        command.flipY = renderer->FlipY();
        command.node = node.Id();
        // Saved first because a group's number replaces it below; it then orders renderers within
        // the group.
        const std::uint32_t sequence = command.key.sequence;
        command.key.space = 0;
        if (group) {
            command.key.layer = group->layer;
            command.key.order = group->order;
            command.key.sequence = group->sequence;
            command.key.innerLayer = renderer->SortingLayerIndex();
            command.key.innerOrder = renderer->SortingOrder();
            command.key.innerSequence = sequence;
        } else {
            command.key.layer = renderer->SortingLayerIndex();
            command.key.order = renderer->SortingOrder();
        }
    }
    // May pass a pointer to this call's own key, which outlives the recursion into the children.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), group);
}

}  // namespace engine
