#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class BattleManager;

// The lose screen of a story battle: continue for jewels (the price rises with every continue of the
// battle), retry the stage from the start, or quit to the lobby with nothing recorded. Its buttons act
// only while the battle is lost.
class LoseUi : public engine::Component {
  public:
    static constexpr float kBannerDepth = 99.8f;
    // Where the banner waits while the screen is hidden, outside the view.
    static constexpr engine::Vec3 kParkedPos{-11.0f, 15.0f, 0.0f};

    engine::Node* trLose = nullptr;
    engine::Node* trLosePos = nullptr;
    engine::Node* trBtnContinue = nullptr;
    engine::Node* trBtnRetry = nullptr;
    engine::Node* trBtnQuit = nullptr;
    engine::Text* m_tContinue = nullptr;
    engine::Text* m_tRetry = nullptr;
    engine::Text* m_tQuit = nullptr;
    engine::Text* m_tContinueJewelNum = nullptr;
    // The title and why the battle was lost: the base fell, or the time ran out.
    engine::Text* m_tTitle = nullptr;
    engine::Text* m_tReason = nullptr;

    void ShowLoseUi();
    void HideLoseUi();
    void OnBtnContinue(int type);
    void OnBtnRetry(int type);
    void OnBtnQuit(int type);

  protected:
    void Awake() override;

  private:
    static BattleManager* Lost();
};
