#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"

namespace engine {
class Text;
}

// The bottom bar of the lobby screen: play, endless mode (behind its lock until the last story stage
// has a NORMAL star), army, shop, daily bonus, options, more games and the maker's social page. It sits
// on the "BotUI" node of the shared interface; the buttons are nodes named by their handlers.
class BotUIControl : public engine::Component {
  public:
    engine::NodeHandle m_objEndlessLock;
    engine::ComponentRef<engine::Text> m_tDailyText;
    engine::ComponentRef<engine::Text> m_tArmy;
    engine::ComponentRef<engine::Text> m_tUpgrade;
    engine::ComponentRef<engine::Text> m_tStageMode;
    engine::ComponentRef<engine::Text> m_tEndlessMode;
    engine::ComponentRef<engine::Text> m_tCompleteStage;
    engine::ComponentRef<engine::Text> m_tOption;

    void setUiText();
    // Opens the endless button once the last story stage has a NORMAL star; it never closes it again.
    void checkEndlssMode();

    void OnButtonClickPlay();
    void OnButtonClickEndless();
    void OnButtonClickArmy();
    void OnButtonClickShop();
    void OnButtonClickDaily();
    void OnButtonOption();
    void OnButtonClickMoreGame();
    void OnButtonClickSocial();
    void OnButtonDown(engine::Node& transform);
    void OnButtonUp(engine::Node& transform);

  protected:
    void Awake() override;
    void Start() override { setUiText(); }

  private:
    void Bind(const char* handler, std::function<void()> onClick);
};
