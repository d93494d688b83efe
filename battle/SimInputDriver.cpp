/*
 * Feeds the attached SimInput to the battle manager at each update, provided both exist.
 */
#include "battle/SimInputDriver.h"

#include "battle/BattleManager.h"
#include "battle/SimInput.h"

void SimInputDriver::Update() {
    if (!input_) return;
    if (BattleManager* manager = BattleManager::Instance()) input_->Apply(*manager);
}
