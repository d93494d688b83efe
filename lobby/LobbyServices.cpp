/*
 * Chooses which LobbyServices answers the lobby and supplies the local answers. A registered
 * implementation wins; otherwise one local object is made on first use and kept. Its game-service
 * requests go to LobbyGameService while that is available, and otherwise end in a refusal, the
 * network notice or nothing.
 */
#include "lobby/LobbyServices.h"

#include <memory>

#include "data/TextData.h"
#include "lobby/LobbyGameService.h"
#include "shell/ui/GameLinks.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"

namespace {

// Not owned: whoever registers the object keeps it alive. Only the local fallback below is owned
// here.
LobbyServices* s_registered = nullptr;
std::unique_ptr<LocalLobbyServices> s_local;

}  // namespace

LobbyServices& LobbyServices::Instance() {
    if (s_registered) return *s_registered;
    if (!s_local) s_local = std::make_unique<LocalLobbyServices>();
    return *s_local;
}

void LobbyServices::Register(LobbyServices* services) {
    s_registered = services;
}

void LobbyServices::ResetForTests() {
    s_registered = nullptr;
    // Destroys the local object, so a reference taken earlier from Instance must not be used after
    // this.
    s_local.reset();
}

void LocalLobbyServices::ShowNetworkNotice() {
    const TextData& text = TextData::Instance();
    auto data = std::make_shared<PopupData>(PopupType::NOTICE, text.ExText(4), text.ExText(5));
    data->m_OkTextName = text.CommonUIText(1);
    PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, data);
}

void LocalLobbyServices::CheckSaveDate() {
    // Without the services nobody is signed in, so there is no backup date to learn.
    if (LobbyGameService::Available()) LobbyGameService::Instance().CheckSaveDate();
}

void LocalLobbyServices::SocialLogin(std::function<void(bool signedIn)> done) {
    if (LobbyGameService::Available()) {
        // The callback is moved away here, so this branch must return before the refusal below
        // could use it.
        LobbyGameService::Instance().SocialLogin(std::move(done));
        return;
    }
    // There is no service to sign in to: the answer is a refusal, at once.
    if (done) done(false);
}

bool LocalLobbyServices::isAuthorized() const {
    // Availability is tested first, so without the services the answer is false and
    // LobbyGameService is not asked.
    return LobbyGameService::Available() && LobbyGameService::Instance().isAuthorized();
}

void LocalLobbyServices::ShowLeaderboards() {
    if (LobbyGameService::Available()) {
        LobbyGameService::Instance().ShowLeaderboards();
        return;
    }
    ShowNetworkNotice();
}

void LocalLobbyServices::ShowAchievements() {
    if (LobbyGameService::Available()) {
        LobbyGameService::Instance().ShowAchievements();
        return;
    }
    ShowNetworkNotice();
}

void LocalLobbyServices::showRewardAd(RewardType) {
    ShowNetworkNotice();
}

void LocalLobbyServices::bannerOnlyView(bool show) {
    // Counts requests, not changes: true, true, false leaves a count three higher and bannerShown
    // false.
    ++bannerRequests;
    bannerShown = show;
}

void LocalLobbyServices::OpenDeveloperPage() {
    GameLinks::OpenKey("storePage");
}

void LocalLobbyServices::OpenSocialPage() {
    GameLinks::OpenKey("socialPage");
}
