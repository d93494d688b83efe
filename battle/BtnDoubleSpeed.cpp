/*
 * Flips GameData::DoubleSpeed on a click, then brings the clock's time scale, the label and the
 * icon in line with it. The flag in GameData is the state: ShowSpeed reads it afresh, and the
 * button keeps just a copy of the label text. Awake has to find the two sprites before Start draws
 * the button for the first time.
 */
#include "battle/BtnDoubleSpeed.h"

#include <string>

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "battle/BattleMenus.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

void BtnDoubleSpeed::Awake() {
    if (!tr) tr = &Owner();
    BattleMenus::Bind(Owner(), "OnBtnSpeed", [this] { OnBtnSpeed(2); });
    const std::string sheet(TextData::MultiSpriteUiMainPath);
    // The click is bound before this check, so without the sheet the button still switches the
    // speed, with both sprite pointers left empty.
    if (!engine::Resources::Instance().Exists(sheet)) {
        engine::Log::Debug("BtnDoubleSpeed: the sheet " + sheet + " is missing; the button shows no icon");
        return;
    }
    engine::SpriteSheetCache& sheets = engine::SpriteSheetCache::Instance();
    sp_BaseSpeed = sheets.FindSprite(sheet, kSpriteBaseSpeed);
    sp_DoubleSpeed = sheets.FindSprite(sheet, kSpriteDoubleSpeed);
}

void BtnDoubleSpeed::Start() {
    ShowSpeed();
}

void BtnDoubleSpeed::ShowSpeed() {
    const bool isDouble = GameData::Instance().DoubleSpeed;
    textTimeScale = isDouble ? kTextDoubleSpeed : kTextBaseSpeed;
    BattleLabel::SetText(m_tSpeed, textTimeScale);
    if (m_iSpeed) m_iSpeed->SetSprite(isDouble ? sp_DoubleSpeed : sp_BaseSpeed);
}

void BtnDoubleSpeed::OnBtnSpeed(int type) {
    if (!BattleMenus::Clicked(tr, type)) return;
    BattleMenus::PlaySelect();
    GameData& game = GameData::Instance();
    game.DoubleSpeed = !game.DoubleSpeed;
    // A paused battle stays frozen: resuming takes the new speed from GameData.
    const BattleManager* manager = BattleManager::Instance();
    // PAUSE is the one state that holds the new scale back; with no battle manager it is applied
    // at once.
    if (!manager || manager->battleState != eBattleState::PAUSE)
        engine::FrameClock::Instance().SetTimeScale(game.DoubleSpeed ? DefineClass::DOUBLE_GAME_SPEED
                                                                     : DefineClass::BASE_GAME_SPEED);
    ShowSpeed();
}
