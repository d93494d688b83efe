/*
 * Turns key presses into calls on the battle's controls once per update. Summon, skill and
 * recharge keys go straight to the components the manager lists, while pause, resume and speed go
 * through ClickNamed, which searches the scene for a button by its handler name.
 */
#include "app/BattleKeys.h"

#include "battle/BattleManager.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSkill.h"
#include "battle/BtnSummon.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace {

constexpr int kClick = engine::Button::kClick;

}  // namespace

bool BattleKeys::ClickNamed(std::string_view handlerName) {
    const engine::Scene& scene = Owner().GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        for (engine::Button* button : scene.Root(i)->GetComponentsInChildren<engine::Button>()) {
            // A button that matches by name but cannot be pressed is passed over, and the search
            // goes on to the next one.
            if (button->HandlerName() != handlerName || !button->Interactable() || !button->HasHandler())
                continue;
            button->Press(kClick);
            return true;
        }
    }
    return false;
}

void BattleKeys::Update() {
    const engine::Input& input = engine::Input::Instance();
    BattleManager* manager = Owner().GetComponent<BattleManager>();
    if (!manager) return;
    for (int slot = 0; slot < 6; ++slot) {
        // Slot 5 tests '6' and, if the list is that long, presses its sixth entry.
        if (!input.GetKeyDown('1' + slot)) continue;
        if (static_cast<std::size_t>(slot) < manager->listScBtnSummon.size())
            manager->listScBtnSummon[static_cast<std::size_t>(slot)]->OnBtnSummon(kClick);
    }
    const char skillKeys[] = {'q', 'w'};
    for (std::size_t slot = 0; slot < 2; ++slot)
        if (input.GetKeyDown(skillKeys[slot]) && slot < manager->listScBtnSkill.size())
            manager->listScBtnSkill[slot]->OnBtnSkill(kClick);
    if (input.GetKeyDown('r') && manager->scBtnReCharge) manager->scBtnReCharge->OnBtnRecharge(kClick);
    // One press takes one branch, so it cannot pause and resume at once; in other states Space
    // does nothing.
    if (input.GetKeyDown(' ')) {
        // The screen's own pause and resume buttons, so that their panels open and close as on a click.
        if (manager->battleState == eBattleState::PAUSE) {
            if (!ClickNamed("OnBtnResume")) manager->SetBattleState(eBattleState::RESUME);
        } else if (manager->battleState == eBattleState::PLAY) {
            if (!ClickNamed("OnBtnPause")) manager->RequestPause();
        }
    }
    if (input.GetKeyDown('d')) ClickNamed("OnBtnSpeed");
}
