/*
 * Scales a base's health bar to the hit points it has left. Prepare has to run first, since it
 * records the full size that later draws scale from. Showing the bar for a base binds it, then
 * starts a routine that redraws whenever it falls due; the draw itself stops that routine and
 * hides the bar once no hit points remain.
 */
#include "battle/HpBarBase.h"

#include "battle/Base.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

void HpBarBase::Prepare() {
    engine::Node& node = Owner();
    tr = &node;
    if (engine::Node* fill = node.Child(0)) sprFill = fill->GetComponent<engine::SpriteRenderer>();
    if (sprFill) {
        baseSizeWidth = sprFill->Size().x;
        baseSizeHeight = sprFill->Size().y;
    }
    StartRoutineDriver(node.Id());
}

void HpBarBase::ShowHpBar(Base& _scBase, eUnitTeam _team) {
    scBase = &_scBase;
    if (tr) {
        const engine::Node* anchor = _scBase.trHpBarPos ? _scBase.trHpBarPos : _scBase.tr;
        if (anchor) tr->SetPosition(anchor->Position());
    }
    if (sprFill) sprFill->SetSprite(spriteFill[static_cast<std::size_t>(EnumToInt(_team))]);
    ShowHpBar();
}

void HpBarBase::ShowHpBar() {
    Owner().SetActive(true);
    StartDraw();
}

void HpBarBase::HideHpBar() {
    ien_DrawHpBar.Stop();
    Owner().SetActive(false);
}

// The routine starts before the first draw because that draw may hide the bar, and hiding must
// find the routine running to stop it.
void HpBarBase::StartDraw() {
    ien_DrawHpBar.Start();
    StepDraw();
}

bool HpBarBase::StepDraw() {
    if (!scBase || scBase->hpMax <= 0) {
        HideHpBar();
        return false;
    }
    const std::int32_t hp = scBase->hp();
    // With a full width of 2.0, 30 of 120 hit points give a width of 0.5.
    if (sprFill)
        sprFill->SetSize(
            {baseSizeWidth * static_cast<float>(hp) / static_cast<float>(scBase->hpMax), baseSizeHeight});
    if (hp > 0) return true;
    HideHpBar();
    return false;
}

void HpBarBase::StepRoutines() {
    if (ien_DrawHpBar.Due()) StepDraw();
}
