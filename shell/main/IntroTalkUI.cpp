#include "shell/main/IntroTalkUI.h"

#include <memory>

#include "data/TextData.h"
#include "data/TextRequirements.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "shell/main/OptionLayout.h"
#include "shell/main/OptionSettings.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

// IntroText 0 and 1: the skip label and the continue prompt.
constexpr int kSkipText = 0;
constexpr int kNextText = 1;

// Which picture goes with each line: the keep (the narrator), the horde (the scout's warning and the
// lord and captain answering), the muster (the plan), the bridge (the first attack).
constexpr std::size_t kPanelOfLine[] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3};

}  // namespace

using OptionLayout::TextAt;

void IntroTalkUI::Awake() {
    engine::Node& root = Owner();
    m_tSpeaker = TextAt(root, "m_tSpeaker");
    m_tTalk = TextAt(root, "m_tTalk");
    m_tNext = TextAt(root, "m_tNext");
    m_tSkip = TextAt(root, "m_tSkip");
    for (std::size_t i = 0; i < kPanelCount; ++i)
        m_objPanel[i] = engine::NodeHandle(root.FindDeep("Panel" + std::to_string(i)));
    BindButton("TouchNext", [this] { TouchNext(); });
    BindButton("OnBtnSkip", [this] { OnBtnSkip(); });
}

std::size_t IntroTalkUI::LineCount() const {
    return TextRequirements::IntroScript().size();
}

std::size_t IntroTalkUI::PanelOfLine(std::size_t line) {
    constexpr std::size_t known = std::size(kPanelOfLine);
    return kPanelOfLine[line < known ? line : known - 1];
}

void IntroTalkUI::BringIn() {
    UIBase::BringIn();
    const TextData& texts = TextData::Instance();
    if (auto* skip = m_tSkip.Get()) skip->SetText(texts.IntroText(kSkipText));
    if (auto* next = m_tNext.Get()) next->SetText(texts.IntroText(kNextText));
    ShowLine();
}

void IntroTalkUI::ShowLine() {
    const auto script = TextRequirements::IntroScript();
    if (script.empty()) return;
    const std::size_t line = m_nLine < script.size() ? m_nLine : script.size() - 1;
    const TextData& texts = TextData::Instance();
    if (auto* speaker = m_tSpeaker.Get()) speaker->SetText(texts.IntroText(script[line].speakerEntry));
    if (auto* talk = m_tTalk.Get()) talk->SetText(texts.IntroText(script[line].lineEntry));
    const std::size_t panel = PanelOfLine(line);
    for (std::size_t i = 0; i < kPanelCount; ++i)
        if (engine::Node* node = m_objPanel[i].Get()) node->SetActive(i == panel);
}

void IntroTalkUI::TouchNext() {
    if (m_bFinished) return;
    UIHooks::Instance().PlaySound(eSound::Common_select);
    if (m_nLine + 1 >= LineCount()) {
        Finish();
        return;
    }
    ++m_nLine;
    ShowLine();
}

void IntroTalkUI::OnBtnSkip() {
    if (m_bFinished) return;
    UIHooks::Instance().PlaySound(eSound::Common_button);
    Finish();
}

void IntroTalkUI::Finish() {
    // A second tap in the frame the intro ends must not hand over twice.
    m_bFinished = true;
    OptionSettings::Store().SetInt(TextData::PlayIntro, 1);
    // The screen goes first: the lobby that EndTitleUI opens must not find the intro on the stack.
    std::shared_ptr<IMainControl> main = UIHooks::Instance().mainControl;
    UIManager& screens = UIManager::Instance();
    if (screens.NowUiBase() == this) screens.release_UI();
    if (main) main->EndTitleUI();
}
