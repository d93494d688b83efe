#pragma once
#include <array>
#include <cstddef>

#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/UIBase.h"

namespace engine {
class Text;
}

// The intro story on a first start (main state INTRO): the lines of the intro dialogue over four
// illustrated panels (the keep, the horde in the valley, the muster, the bridge). A tap anywhere shows
// the next line; the skip button ends it at once. Ending it, either way, stores "PlayIntro" = 1, closes
// the screen and hands back to the main state machine (EndTitleUI), which goes on to the lobby.
//
// Layout: "Panel0".."Panel3" (the pictures), "m_tSpeaker" (the speaker's name), "m_tTalk" (the line),
// "m_tNext" (the continue prompt), "m_tSkip" (the skip label); buttons with the handlers "TouchNext"
// (the whole screen) and "OnBtnSkip".
class IntroTalkUI : public UIBase {
  public:
    static constexpr std::size_t kPanelCount = 4;

    engine::ComponentRef<engine::Text> m_tSpeaker;
    engine::ComponentRef<engine::Text> m_tTalk;
    engine::ComponentRef<engine::Text> m_tNext;
    engine::ComponentRef<engine::Text> m_tSkip;
    std::array<engine::NodeHandle, kPanelCount> m_objPanel;

    void BringIn() override;

    // The next line, or the end after the last.
    void TouchNext();
    void OnBtnSkip();

    std::size_t CurrentLine() const { return m_nLine; }
    std::size_t LineCount() const;
    // The picture shown with a line of the dialogue.
    static std::size_t PanelOfLine(std::size_t line);
    bool Finished() const { return m_bFinished; }

  protected:
    void Awake() override;

  private:
    void ShowLine();
    void Finish();

    std::size_t m_nLine = 0;
    bool m_bFinished = false;
};
