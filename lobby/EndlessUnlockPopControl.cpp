/*
 * Fills the endless unlock notice with the picture and texts of the difficulty named in the popup
 * data, then brings it in.
 */
#include "lobby/EndlessUnlockPopControl.h"

#include "data/TextData.h"
#include "lobby/StageInfoIcons.h"
#include "shell/ui/PopupData.h"

void EndlessUnlockPopControl::initPopUp(std::shared_ptr<PopupData> data) {
    PopupControl::initPopUp(data);
    const TextData& texts = TextData::Instance();
    // Without data the difficulty is NONE, and the notice is still filled.
    const eDungeonType difficulty = data ? data->m_eDungeonType : eDungeonType::NONE;
    // Difficulty value 2 asks for the sprite "c_2_rs".
    entryui::SetImage(entryui::Part(Owner(), "Panel/Picture/Base"),
                      entryui::SheetSprite(TextData::Format("c_{0}_rs", EnumToInt(difficulty))));
    Fill(texts.EtcPopupText(0), TextData::Format(texts.EtcPopupText(1), texts.set_DiffiText(difficulty)),
         false);
    entryui::SetText(Owner(), "Panel/btn_OK", texts.CommonUIText(1));
    BringIn();
}
