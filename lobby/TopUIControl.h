#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "data/Enums.h"
#include "engine/core/Routine.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"

namespace engine {
class Text;
class Image;
class Animator;
}  // namespace engine
class UserMain;
class UIEffectControl;

// The top bar over every lobby screen: the two balances, the back button, the daily gift box with its
// countdown, the rewarded-advert button, the coin and jewel shop buttons, the game service buttons and
// the version. It sits on the "TopUI" node of the shared interface; its controls are found by their
// field names and its buttons by their handler names.
class TopUIControl : public engine::Component {
  public:
    struct Gift {
        ePointType currency = ePointType::NONE;
        int amount = 0;
    };
    // The gift for a draw of 0 to 99.
    static Gift GiftForDraw(int r);

    UserMain* m_pUser = nullptr;
    engine::ComponentRef<engine::Text> m_tGameVersion;
    engine::NodeHandle m_objLeft;
    engine::NodeHandle m_objRight;
    // 0 the jewel balance, 1 the coin balance.
    std::array<engine::ComponentRef<engine::Text>, 2> TopGoodUIList;
    engine::ComponentRef<engine::Text> m_tWatchAds;
    bool m_bRewardActive = true;
    engine::NodeHandle m_iAchivement;
    engine::NodeHandle m_iLeaderBoard;
    // The game service's sign-in button, shown with the two above, and the mark of a signed-in player on
    // the game service button.
    engine::NodeHandle m_iSignIn;
    engine::ComponentRef<engine::Text> m_tSignIn;
    engine::NodeHandle m_objSignedIn;
    bool m_bGameCenter = false;
    engine::ComponentRef<engine::Text> m_tJewelShop;
    engine::ComponentRef<engine::Image> m_iGiftBox;
    engine::ComponentRef<engine::Text> m_tGiftBox;
    engine::ComponentRef<engine::Animator> m_animGiftBox;
    // The glow behind the box while the gift can be taken (scaled with the interface).
    engine::NodeHandle m_objGiftGlow;
    bool m_bGiftBoxActive = false;
    eTopUIType m_TopKind = eTopUIType::NONE;
    engine::ComponentRef<UIEffectControl> UIEffectCont;
    // Draws the gift (0 to 99, equal chances); tests replace it.
    std::function<int()> m_DrawGift;

    void setUIText();
    void SetTopUIType(eTopUIType type);
    void UserInfoUpdate();
    // A game restart: the player data is fetched again and the layout chosen again.
    void Init();
    // One step of the gift box countdown (the routine runs it every second while the bar is enabled).
    void UpdateGiftBox();

    void OnButtonBack();
    void OnButtonShop(int idx);
    void OnButtonAD();
    void TouchBtnGiftBox();
    void TouchBtnGameCenter();
    void TouchBtnLeaderBoard();
    void TouchBtnAchivement();
    // Signs in when signed out, out when signed in.
    void TouchBtnSignIn();
    void OnButtonDown(engine::Node& transform);
    void OnButtonUp(engine::Node& transform);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine IE_GiftBoxTime();
    void Bind(const char* handler, std::function<void()> onClick);
    void ShowGameCenterButtons();
    void ShowSignIn();
    UserMain& User();

    int m_nGiftState = -1;
    bool m_bGiftWhite = false;
    bool m_bGiftColorSet = false;
    int m_nShownSeconds = -1;
    // The stored moment the box opens, read when the bar is enabled and after each claim, so the
    // countdown's steps only read the clock.
    std::optional<engine::DateTime> m_GiftOpens;
    engine::RoutineHandle ien_GiftBox;
};
