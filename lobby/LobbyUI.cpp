/*
 * Runs the lobby screen's start. The first bring-in starts a routine that polls the services until
 * the cross-promotion data is loaded, then check_FirstPopup decides between promotion and the
 * advert banner. Saved popups are opened on every bring-in and do not wait for that routine.
 */
#include "lobby/LobbyUI.h"

#include <memory>

#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "lobby/LobbyBars.h"
#include "lobby/LobbyServices.h"
#include "lobby/TopUIControl.h"
#include "lobby/UIEffectControl.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"

namespace {

constexpr std::size_t kMoreGamePopupKeys = 12;

}  // namespace

void LobbyUI::Awake() {
    UIBase::Awake();
    LobbyBars::Attach();
}

void LobbyUI::BringIn() {
    UIBase::BringIn();
    // Later returns to the lobby skip this block, so the start-of-game popups and the effect
    // scaling happen once per screen object.
    if (!m_bInit) {
        m_bInit = true;
        engine::Scheduler& scheduler = engine::Scheduler::Instance();
        scheduler.Stop(ien_LoadingEnd);
        ien_LoadingEnd = scheduler.Start(Owner().Id(), IE_LoadingEnd());
        if (TopUIControl* top = LobbyBars::Top())
            if (UIEffectControl* effects = top->UIEffectCont.Get()) effects->ScaleEffects();
    }
    PopUpManager::Instance().OpenLobbySavedPopups();
}

engine::Routine LobbyUI::IE_LoadingEnd() {
    for (;;) {
        // The wait comes before the test, so even data that is ready at once leads to the popups
        // only after kWatchSeconds.
        co_await engine::WaitSeconds(kWatchSeconds);
        if (LobbyServices::Instance().crossImgComplete()) break;
    }
    check_FirstPopup();
}

void LobbyUI::check_FirstPopup() {
    UserMain& user = UserMain::Instance();
    if (!user.hasStore()) return;
    engine::KeyValueStore& store = user.store();
    // Read before the key is written below; otherwise a first run would count as a later one and
    // get the promotion.
    const bool startedBefore = store.HasKey(kFirstRunAppKey);
    if (!startedBefore) {
        store.SetInt(kFirstRunAppKey, 1);
        store.Save();
    }
    LobbyServices& services = LobbyServices::Instance();
    if (startedBefore) {
        services.ShowLocalCrossBannerPop();
        if (services.moreGameKeyList().size() >= kMoreGamePopupKeys) {
            std::vector<std::string>& games = services.moreGameList();
            if (!games.empty()) {
                PopUpManager::Instance().addPopDialog(PopUpUI::MOREGAMEPOPUP, std::make_shared<PopupData>());
                games.erase(games.begin());
            }
            // With 12 or more keys the banner is not requested, even when the list of games to
            // show is already empty; 11 keys fall through to it.
            return;
        }
    }
    services.bannerOnlyView(true);
}
