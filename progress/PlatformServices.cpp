/*
 * Starts and stops the services that work on the player's record, and gives the advert manager its
 * way into the game's screens. Install hands the record's store to each service, then creates the
 * adverts and the driver. Release goes the other way: the upper layer's hook first, then the
 * adverts, the game service registration and the store pointers. The advert manager is owned here
 * while AdManager holds a raw pointer to it, so the two must change together.
 */
#include "progress/PlatformServices.h"

#include "progress/GameAdUi.h"

#include <memory>

#include "data/TextData.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceError.h"
#include "progress/CloudSave.h"
#include "progress/StageManager.h"
#include "progress/TimeManager.h"
#include "progress/UserMain.h"
#include "services/AdManager.h"
#include "services/GameService.h"
#include "services/LocalGameCenter.h"
#include "services/LocalNotifications.h"
#include "services/LocalProfile.h"
#include "services/PlatformPlugInAndroid.h"
#include "services/ThirdPartyDriver.h"
#include "services/ThirdPartyManager.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/SoundManager.h"
#include "shell/ui/UIBase.h"
#include "shell/ui/UIManager.h"

namespace {

// Battle-result texts of the double-reward notice.
constexpr int kDoubleRewardTitle = 18;
constexpr int kDoubleRewardBody = 19;

// Held in a function-local static, so it exists from the first call whatever the order of static
// initialisation.
std::function<void()>& ReleaseHook() {
    static std::function<void()> hook;
    return hook;
}

// The owner of the advert manager. Empty means none was made, and the next Install tries again.
std::unique_ptr<AdManager>& Ads() {
    static std::unique_ptr<AdManager> ads;
    return ads;
}

void InstallAds() {
    AdManager::Settings settings;
    try {
        settings = AdManager::LoadSettings();
    } catch (const engine::ResourceError& e) {
        // Without the setting there are no adverts: the advert buttons answer with the network notice.
        engine::Log::Error(e.what());
        return;
    }
    Ads() = std::make_unique<AdManager>(std::move(settings), std::make_shared<GameAdUi>());
    AdManager::SetInstance(Ads().get());
    // Runs after SetInstance, so whatever it reaches through the shared instance finds the manager
    // in place.
    Ads()->initAds();
}

}  // namespace

void PlatformServices::Install(eLanguage language) {
    CloudSave::Install();
    UserMain& user = UserMain::Instance();
    // CloudSave::Install copes with a missing store by attaching null to the local profile;
    // everything below needs a real one.
    if (!user.hasStore()) return;
    engine::KeyValueStore& store = user.store();
    LocalGameCenter& center = LocalGameCenter::Instance();
    try {
        center.LoadDefinitions();
    } catch (const engine::ResourceError& e) {
        // Without definitions every report is refused and waits in the queue; the game plays on.
        engine::Log::Error(e.what());
    }
    center.Attach(&store);
    LocalNotifications::Instance().Attach(&store);
    ThirdPartyManager& manager = ThirdPartyManager::Instance();
    manager.Create(store, language);
    manager.Start();
    // Passed as a function, so the gift time is read from TimeManager when asked for and is not
    // fixed at install.
    manager.SetGiftTime([] { return TimeManager::Instance().get_GiftBoxSaveTime(); });
    GameService::Register(&manager);
    // A repeated Install keeps the existing manager; replacing it would destroy the object the
    // registered pointer names.
    if (!Ads()) InstallAds();
    ThirdPartyDriver::Ensure();
}

void GameAdUi::ShowLoading(bool show, int text) {
    UIManager::Instance().showLoading(show);
    if (show) UIManager::Instance().showLoadingText(text);
}

void GameAdUi::ShowNetworkNotice() {
    PlatformPlugInAndroid::Instance().ShowNetworkNotice();
}

void GameAdUi::PauseAudio(bool paused) {
    // Music and effects off while an advert covers the game; back as the player's switches say after.
    if (paused) {
        SoundManager::Instance().MuteAll();
    } else {
        SoundManager::Instance().setSoundAll();
    }
}

// Only GetRewardDouble takes the stage path; every other reward type falls through to the advert
// points of the record.
void GameAdUi::GrantReward(RewardType type) {
    if (type == RewardType::GetRewardDouble) {
        const TextData& texts = TextData::Instance();
        PopupData notice(PopupType::NOTICE, texts.BattleResultText(kDoubleRewardTitle),
                         texts.BattleResultText(kDoubleRewardBody));
        notice.m_OkTextName = texts.CommonUIText(1);
        PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(notice));
        // There may be no current screen, hence the null test.
        if (UIBase* screen = UIManager::Instance().NowUiBase()) screen->refreshValue();
        StageManager::Instance().setDoubleReward();
        return;
    }
    UserMain::Instance().update_RewardAdPoint();
}

void PlatformServices::SetReleaseHook(std::function<void()> hook) {
    ReleaseHook() = std::move(hook);
}

void PlatformServices::Release() {
    // The hook is moved out and its slot emptied before the call. A nested Release therefore
    // cannot run it twice, and a hook set during the call is kept for the next Release.
    if (std::function<void()> hook = std::move(ReleaseHook())) {
        ReleaseHook() = {};
        hook();
    }
    // The shared pointer is cleared before the manager is destroyed, so nobody can fetch a
    // dangling one.
    AdManager::SetInstance(nullptr);
    Ads().reset();
    GameService::Register(nullptr);
    // Nothing may keep the record's store once it is released: the store can close before these
    // process-long objects do.
    ThirdPartyManager::Release();
    LocalGameCenter::Instance().Attach(nullptr);
    LocalNotifications::Instance().Attach(nullptr);
    LocalProfile::Instance().Attach(nullptr);
}
