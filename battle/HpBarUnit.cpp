/*
 * Lends a health bar to one unit at a time and frees it again. Showing claims the bar by clearing
 * isUseAble and draws at once; later steps look the unit up through its handle and write place and
 * fill only where they changed. A step that finds the unit gone or without hit points hands the
 * bar back by itself. Prepare comes first, as it supplies the node and the full fill size.
 */
#include "battle/HpBarUnit.h"

#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

void HpBarUnit::Prepare() {
    engine::Node& node = Owner();
    tr = &node;
    sortGroup = node.GetComponent<engine::SortingGroup>();
    if (engine::Node* fill = node.Child(0)) sprFill = fill->GetComponent<engine::SpriteRenderer>();
    if (sprFill) {
        baseSizeWidth = sprFill->Size().x;
        baseSizeHeight = sprFill->Size().y;
    }
    StartRoutineDriver(node.Id());
}

void HpBarUnit::ShowHpBar(Unit& _scUnit) {
    scUnit = UnitHandle(&_scUnit);
    isUseAble = false;
    if (sprFill) sprFill->SetSprite(spriteFill[static_cast<std::size_t>(EnumToInt(_scUnit.unitTeam))]);
    if (sortGroup && _scUnit.sortGroup) sortGroup->SetSortingLayer(_scUnit.sortGroup->SortingLayerName());
    Owner().SetActive(true);
    // Dropping both flags makes the first draw check the node and renderer themselves instead of
    // values kept from an earlier showing.
    placed_ = false;
    sized_ = false;
    ien_DrawHpBar.Start();
    StepDraw();
}

void HpBarUnit::HideHpBar() {
    ien_DrawHpBar.Stop();
    scUnit.Reset();
    if (const BattleManager* manager = BattleManager::Instance()) tr->SetPosition(manager->resetPos);
    // Parking moved the node without updating placedAt_, so the remembered place no longer holds.
    placed_ = false;
    Owner().SetActive(false);
    isUseAble = true;
}

bool HpBarUnit::StepDraw() {
    Unit* unit = scUnit.Get();
    if (!unit || unit->iHp <= 0 || unit->hpMax <= 0) {
        HideHpBar();
        return false;
    }
    const engine::Node* anchor = unit->trHpBarPos ? unit->trHpBarPos : unit->tr;
    // Most bars are over units that neither move nor lose hit points in a given frame: a bar already in
    // place keeps its transforms, which a write would mark for recomputing.
    if (anchor && tr) {
        const engine::Vec3 at = anchor->Position();
        if (!placed_ || at != placedAt_) {
            if (tr->Position() != at) tr->SetPosition(at);
            placedAt_ = at;
            placed_ = true;
        }
    }
    if (sprFill) {
        const engine::Vec2 size{
            baseSizeWidth * static_cast<float>(unit->iHp) / static_cast<float>(unit->hpMax), baseSizeHeight};
        if (!sized_ || size != fillSize_) {
            // A matching size is still written when the renderer has no custom size yet.
            if (!sprFill->HasCustomSize() || sprFill->Size() != size) sprFill->SetSize(size);
            fillSize_ = size;
            sized_ = true;
        }
    }
    return true;
}

void HpBarUnit::StepRoutines() {
    if (ien_DrawHpBar.Due()) StepDraw();
}
