#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class QuitUi;

// The pause panel, shown while the battle is in PAUSE: resume, or quit through a confirmation (the
// endless one in an endless battle, where quitting is a retreat that records the score). The back key
// closes an open confirmation, else resumes. Its buttons act only while the battle is paused.
class PauseUi : public engine::Component {
  public:
    static constexpr const char* kSpriteQuitEndless = "CommonIcon_52";

    engine::Node* trBtnResume = nullptr;
    engine::Node* trBtnQuit = nullptr;
    engine::Node* objQuitPopup = nullptr;
    engine::Node* objQuitEndlessPopup = nullptr;
    engine::Node* trQuitPopupBtnClose = nullptr;
    engine::Node* trQuitPopupBtnQuit = nullptr;
    engine::Node* trQuitPopupBtnCancle = nullptr;
    engine::Text* m_tRetreatInfo = nullptr;
    engine::Text* m_tResume = nullptr;
    engine::Text* m_tQuit = nullptr;
    engine::Text* m_tTitle = nullptr;
    engine::Image* m_iQuit = nullptr;

    void OnBtnResume(int type);
    void OnBtnQuit(int type);
    void OnBtnQuitPopupClose(int type);
    void OnBtnQuitPopupQuit(int type);
    void OnBtnQuitPopupCancle(int type);

    bool IsQuitPopupOpen() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void CloseQuitPopups();
    static bool Paused();

    // Paused at the previous frame too: the back key that paused the battle must not also resume it.
    bool pausedBefore_ = false;
};
