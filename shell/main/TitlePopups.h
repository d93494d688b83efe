#pragma once
#include "engine/core/Routine.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/NormalPopControl.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The popups of the title: consent, game agreement, the logo, and the quit confirmation.
namespace TitlePopups {
// Registers their classes with the popup manager.
void Register();
}  // namespace TitlePopups

// The full-screen logo: the same fade as the logo scene (3 s, then 1 s to black); then it answers OK
// and releases itself. It comes in without the pop-in; the back key leaves it alone.
class LogoPopControl : public PopupControl {
  public:
    void initPopUp(std::shared_ptr<PopupData> data) override;
    void TouchBackButton() override {}
    float FadeAlpha() const;

  protected:
    void Awake() override;

  private:
    engine::Routine IE_Fade();

    engine::ComponentRef<engine::Image> m_iFade;
    engine::RoutineHandle ien_Fade;
};

// The consent notice: OK settles it; the close button, like the back key, quits during the title.
// Its "Privacy Policy" link opens the consent page.
class GDPRPopControl : public NormalPopControl {
  public:
    void TouchBackButton() override;

  protected:
    void Awake() override;
};

// The Korean game agreement: the terms, the privacy notice and the reminders choice. Agreeing stores
// "PushKey" (the choice) and "GameAgreeKey" and answers OK.
class AgreePopControl : public NormalPopControl {
  public:
    void initPopUp(std::shared_ptr<PopupData> data) override;
    void TouchOkButton() override;
    void TogglePush();
    bool PushChosen() const { return m_bPush; }

  protected:
    void Awake() override;

  private:
    void ShowPush();

    engine::NodeHandle m_objPushCheck;
    bool m_bPush = true;
};

// The quit confirmation: Yes quits, No stays, and its third button ("MORE\nGAME") answers OK. Outside
// the title it shows the middle banner while it is open (the top banner hidden): the house card
// "Panel/m_objHouseCard", a tip of the game, once the banner has loaded.
class ApplicationQuitPopControl : public NormalPopControl {
  public:
    static constexpr const char* kMoreGameLabel = "MORE\nGAME";
    // The panel's height without and with the card.
    static constexpr float kPanelHeight = 330.0f;
    static constexpr float kPanelHeightWithCard = 500.0f;

    void initPopUp(std::shared_ptr<PopupData> data) override;
    void Release() override;
    bool HouseCardShown() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void HideMiddleBanner();

    bool m_bMiddleBanner = false;
};
