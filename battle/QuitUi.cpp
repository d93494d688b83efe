/*
 * Fills the four captions of the quit confirmation, taking three entry numbers from CaptionEntries
 * so that a subclass can change the wording alone.
 */
#include "battle/QuitUi.h"

#include "battle/BattleLabel.h"
#include "data/TextData.h"

namespace {

// Indexes the common UI texts, not the battle texts.
constexpr int kNoEntry = 2;

}  // namespace

void QuitUi::SetCaptions() {
    const TextData& texts = TextData::Instance();
    const Captions entries = CaptionEntries();
    BattleLabel::SetText(m_tTitle, texts.BattleText(entries.title));
    BattleLabel::SetText(m_tInfo, texts.BattleText(entries.info));
    BattleLabel::SetText(m_tYes, texts.BattleText(entries.yes));
    BattleLabel::SetText(m_tNo, texts.CommonUIText(kNoEntry));
}
