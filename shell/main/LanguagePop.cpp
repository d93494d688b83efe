/*
 * Lists the languages as buttons and turns a press into a language change. The link between a
 * button and its language is the node name: initPopUp builds the name from the enum to fill in the
 * labels, and the press handler cuts the enum name back out of it. OnBtnLanguage then answers the
 * popup and, for a different language, has the main controller store it and restart.
 */
#include "shell/main/LanguagePop.h"

#include <memory>
#include <string>

#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/ui/UIHooks.h"

namespace {

// OptionText 14: "Select Language".
constexpr int kTitleText = 14;

// Must match the node names in the layout exactly; a language whose button is not found is skipped
// when the popup is filled.
std::string ButtonName(eLanguage language) {
    return std::string(LanguagePop::kButtonPrefix) + std::string(EnumName(language));
}

}  // namespace

void LanguagePop::Awake() {
    PopupControl::Awake();
    // One handler serves the whole set of buttons, so it has to read the language from the button
    // that was pressed.
    engine::Button::Bind(Owner(), "OnBtnLanguage", [this](engine::Button& button, int pressType) {
        if (pressType == engine::Button::kPressDown) {
            TouchBtnDown(button.Owner());
        } else if (pressType == engine::Button::kPressUp) {
            TouchBtnUp(button.Owner());
        } else {
            // A press type other than down or up counts as the choice. "OnBtnLanguage_pt_br"
            // leaves "pt_br" after the prefix; a name without the prefix, or with an unknown code,
            // gives MAX, which OnBtnLanguage refuses with a sound.
            const std::string& name = button.Owner().Name();
            eLanguage language = eLanguage::MAX;
            if (name.starts_with(kButtonPrefix))
                language = EnumFromName<eLanguage>(name.substr(std::string_view(kButtonPrefix).size()))
                               .value_or(eLanguage::MAX);
            OnBtnLanguage(language);
        }
    });
}

eLanguage LanguagePop::CurrentLanguage() {
    // Without a main controller English counts as the current language, so the marker still has a
    // place.
    const auto& main = UIHooks::Instance().mainControl;
    return main ? main->language() : eLanguage::en;
}

void LanguagePop::initPopUp(std::shared_ptr<PopupData> data) {
    PopupControl::initPopUp(std::move(data));
    engine::Node& root = Owner();
    if (engine::Node* title = root.FindDeep("m_tTitle"))
        if (auto* text = title->GetComponent<engine::Text>())
            text->SetText(TextData::Instance().OptionText(kTitleText));
    const eLanguage current = CurrentLanguage();
    for (int i = 0; i < EnumToInt(eLanguage::MAX); ++i) {
        const auto language = static_cast<eLanguage>(i);
        engine::Node* button = root.FindDeep(ButtonName(language));
        if (!button) continue;
        if (engine::Node* label = button->FindDeep("Label"))
            if (auto* text = label->GetComponent<engine::Text>())
                text->SetText(std::string(TextData::supportLanguage(language)));
        // The marker sits under the current language's button, behind its label.
        if (language == current)
            if (engine::Node* marker = root.FindDeep("Selected")) {
                // Copying the anchored position lines the two up only while marker and button
                // share the same parent and anchors.
                if (auto* markRect = marker->GetComponent<engine::RectTransform>())
                    if (auto* buttonRect = button->GetComponent<engine::RectTransform>())
                        markRect->SetAnchoredPosition(buttonRect->AnchoredPosition());
                marker->SetActive(true);
            }
    }
    BringIn();
}

void LanguagePop::OnBtnLanguage(eLanguage language) {
    if (language == eLanguage::MAX) {
        UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
        return;
    }
    UIHooks::Instance().PlaySound(eSound::Common_select);
    const std::shared_ptr<IMainControl> main = UIHooks::Instance().mainControl;
    // Compared before setLanguage runs, because afterwards the new language would already be the
    // current one.
    const bool change = language != CurrentLanguage();
    // The popup answers first: the restart below releases every popup and screen.
    sendPopResult(PopResult::OK, language);
    if (change && main) {
        main->setLanguage(language);
        main->restartGame();
    }
}
