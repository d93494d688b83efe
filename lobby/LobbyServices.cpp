#include "lobby/LobbyServices.h"

#include <memory>

#include "data/TextData.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"

namespace {

constexpr const char* kLinksPath = "Settings/LobbyLinks";

LobbyServices* s_registered = nullptr;
std::unique_ptr<LocalLobbyServices> s_local;

void OpenPage(const std::string& url, const char* what) {
    if (url.empty()) return;
    if (!engine::Platform::Instance().OpenUrl(url))
        engine::Log::Warning(std::string("Settings/LobbyLinks: the ") + what +
                             " address is not a web address");
}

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
    s_local.reset();
}

LocalLobbyServices::LocalLobbyServices() {
    const engine::Resources& resources = engine::Resources::Instance();
    if (!resources.Exists(kLinksPath)) return;
    try {
        const auto links = resources.LoadJson(kLinksPath);
        developerPageUrl = links.value("developerPage", "");
        socialPageUrl = links.value("socialPage", "");
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string(kLinksPath) + ": " + error.what());
    }
}

void LocalLobbyServices::ShowNetworkNotice() {
    const TextData& text = TextData::Instance();
    auto data = std::make_shared<PopupData>(PopupType::NOTICE, text.ExText(4), text.ExText(5));
    data->m_OkTextName = text.CommonUIText(1);
    PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, data);
}

void LocalLobbyServices::SocialLogin(std::function<void(bool signedIn)> done) {
    // There is no service to sign in to: the answer is a refusal, at once.
    if (done) done(false);
}

void LocalLobbyServices::ShowLeaderboards() {
    ShowNetworkNotice();
}

void LocalLobbyServices::ShowAchievements() {
    ShowNetworkNotice();
}

void LocalLobbyServices::showRewardAd(RewardType) {
    ShowNetworkNotice();
}

void LocalLobbyServices::bannerOnlyView(bool show) {
    ++bannerRequests;
    bannerShown = show;
}

void LocalLobbyServices::OpenDeveloperPage() {
    OpenPage(developerPageUrl, "developer page");
}

void LocalLobbyServices::OpenSocialPage() {
    OpenPage(socialPageUrl, "social page");
}
