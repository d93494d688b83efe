/*
 * Signs the player in and out of the game service and opens its screens. Every question goes
 * through Available and isAuthorized first, so without the third-party services the answer is
 * simply not signed in. After a sign-in attempt or a sign-out, Changed brings the parts of the
 * interface that show the state up to date.
 */
#include "lobby/LobbyGameService.h"

#include <utility>

#include "engine/core/Log.h"
#include "lobby/GameServiceScreen.h"
#include "progress/CloudSave.h"
#include "services/PlatformPlugInAndroid.h"
#include "services/ThirdPartyManager.h"
#include "shell/ui/UIBase.h"
#include "shell/ui/UIManager.h"

LobbyGameService& LobbyGameService::Instance() {
    static LobbyGameService service;
    return service;
}

void LobbyGameService::ResetForTests() {
    GameServiceScreen::Close();
}

bool LobbyGameService::Available() {
    return ThirdPartyManager::Created();
}

bool LobbyGameService::isAuthorized() const {
    // Availability is tested first, so the plug-in is not touched while the services do not exist.
    return Available() && PlatformPlugInAndroid::Instance().isAuthorized();
}

void LobbyGameService::SocialLogin(std::function<void(bool signedIn)> done) {
    // An empty callback becomes one that does nothing, so the paths below can call it untested.
    // With no services, or when already signed in, it runs before this method returns.
    if (!done) done = [](bool) {};
    if (!Available()) {
        done(false);
        return;
    }
    if (isAuthorized()) {
        done(true);
        return;
    }
    using Action = PlatformPlugInAndroid::PlatformAction;
    PlatformPlugInAndroid::Instance().request(Action::LogIn, {},
                                              [this, done = std::move(done)](bool ok, const std::string& id) {
                                                  if (ok) {
                                                      engine::Log::Info("game service: signed in as " + id);
                                                      // A backup made on another device under this profile
                                                      // shows its date now.
                                                      CheckSaveDate();
                                                  } else {
                                                      engine::Log::Info("game service: sign-in refused");
                                                  }
                                                  Changed();
                                                  // The caller hears last, when the interface is
                                                  // already refreshed, and gets true only if the
                                                  // plug-in also reports the player as signed in.
                                                  done(ok && isAuthorized());
                                              });
}

void LobbyGameService::SignOut() {
    if (!Available() || !isAuthorized()) return;
    PlatformPlugInAndroid::Instance().request(
        PlatformPlugInAndroid::PlatformAction::LogOut, {},
        [](bool, const std::string&) { engine::Log::Info("game service: signed out"); });
    Changed();
}

void LobbyGameService::ToggleSignIn() {
    if (isAuthorized())
        SignOut();
    else
        SocialLogin({});
}

void LobbyGameService::ShowLeaderboards() {
    GameServiceScreen::Open(GameServiceScreen::Kind::Leaderboards);
}

void LobbyGameService::ShowAchievements() {
    GameServiceScreen::Open(GameServiceScreen::Kind::Achievements);
}

void LobbyGameService::CheckSaveDate() {
    if (isAuthorized()) CloudSave::CheckSaveDate();
}

void LobbyGameService::Restart() {
    GameServiceScreen::Close();
}

void LobbyGameService::Changed() {
    UIManager& ui = UIManager::Instance();
    ui.update_TopText();
    // The options screen is refreshed only while it is the current one.
    if (UIBase* screen = ui.NowUiBase(); screen && screen->m_uiInfoType == eUI_InfoType::OPTIONUI)
        screen->refreshValue();
    if (GameServiceScreen* screen = GameServiceScreen::Current()) screen->Refresh();
}
