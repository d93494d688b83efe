#pragma once
#include <string>

#include "data/Enums.h"
#include "engine/scene/Component.h"
#include "services/HouseAdService.h"

namespace engine {
class Node;
}

// The game's own adverts on screen.
//
// HouseAdPanel is the full-screen advert: a tip about a unit or a battle skill (its face or icon, its
// name and a line about it) over a painted backdrop, a countdown and a close button. It is made on top of
// the whole interface when the advert service opens an advert, and it goes when the advert closes.
// While a rewarded video counts down, the close button says plainly that closing earns nothing; once
// the countdown has run out it collects the reward. An interstitial may be closed at any time. The back
// key is the close button. The countdown is the service's: it follows the frames and any jump of the
// platform clock.
class HouseAdPanel final : public engine::Component {
  public:
    static constexpr const char* kTemplatePath = "UI/HouseAd/HOUSEADPANEL";
    static constexpr const char* kNodeName = "HOUSEADPANEL";
    static constexpr const char* kSheet = "MultipleSprite/HouseAd/HouseAd";

    // One tip: a unit's face or a skill's icon, with its name, and the line about it (ExText entry).
    struct Tip {
        eUnitName unit = eUnitName::NONE;
        eSkillName skill = eSkillName::NONE;
        int text = 0;
    };
    static const Tip& TipAt(int index);
    // The tip's heading: the unit's or the skill's name.
    static std::string TipTitle(const Tip& tip);
    // Fills a tip's picture (the node's image) with the face or icon.
    static void SetTipPicture(engine::Node* node, const Tip& tip);

    // The service's panel: shows the advert it has just opened.
    static void Open(const HouseAdService::Showing& showing);
    // The open panel, or nullptr.
    static HouseAdPanel* Current();
    // The back key: closes an open panel as its close button does; false when none is open.
    static bool HandleBackKey();

    // The close button.
    void Close();
    int tip() const { return m_nTip; }
    bool rewarded() const { return m_bRewarded; }

    void Update() override;

  protected:
    void Awake() override;

  private:
    void Show(const HouseAdService::Showing& showing);
    void Refresh(float countdown);

    int m_nAdvert = -1;
    int m_nTip = 0;
    bool m_bRewarded = false;
    float m_fTotal = 1.0f;
    int m_nShownSeconds = -1;
};

// The house card of the quit question: one tip on a small strip, in place of the middle banner of an
// advert network. Fills the card at or below `card` with the tip that comes next.
namespace HouseCard {
void Fill(engine::Node& card);
}  // namespace HouseCard
