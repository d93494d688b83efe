/*
 * Ties two screen classes to their UIManager ids and two popup classes to their PopUpManager ids;
 * a further screen or popup of this group needs its own line in Register.
 */
#include "shell/main/ShellScreens.h"

#include "shell/main/HowToPlayPop.h"
#include "shell/main/IntroTalkUI.h"
#include "shell/main/LanguagePop.h"
#include "shell/main/OptionUI.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/UIManager.h"

namespace ShellScreens {

void Register() {
    UIManager::RegisterScreen<IntroTalkUI>(eUI_InfoType::INTROTALKUI);
    UIManager::RegisterScreen<OptionUI>(eUI_InfoType::OPTIONUI);
    PopUpManager::RegisterPopup<LanguagePop>(PopUpUI::LANGUAGEPOP);
    PopUpManager::RegisterPopup<HowToPlayPop>(PopUpUI::HOWTOPLAYPOP);
}

}  // namespace ShellScreens
