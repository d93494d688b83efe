#pragma once
#include "engine/scene/Component.h"

// Carries the platform services through the frames: the persistent object "ThirdPartyManager" the game
// makes at start-up has this component, which hands each frame's real (unscaled) time to
// ThirdPartyManager and to the advert manager, and schedules the reminders when the game ends and
// whenever it goes to the background (the window loses focus or is minimised): the same hook as the
// pause of a battle, which passes on changes only, so a second loss of focus schedules nothing twice.
class ThirdPartyDriver final : public engine::Component {
  public:
    static constexpr const char* kNodeName = "ThirdPartyManager";
    // Made once as a persistent object; later calls find it.
    static ThirdPartyDriver& Ensure();

    void Update() override;
    void OnDestroy() override;

  protected:
    void Awake() override;

  private:
    int m_nPauseListener = 0;
};
