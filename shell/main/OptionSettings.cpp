/*
 * Reads and changes the settings behind the options screen and passes its cloud requests on.
 * Store() picks where the flags live, while the reminder switch goes through ThirdPartyManager
 * once that has been created and straight to the store before. Both cloud requests run through
 * Answer, which calls the plugged-in layer or else shows the network notice, so SetCloudLayer or
 * UsePlatformServices must have run before a request can reach a service.
 */
#include "shell/main/OptionSettings.h"

#include <utility>

#include "data/TextData.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "lobby/PlatformLobbyServices.h"
#include "progress/CloudSave.h"
#include "progress/PlatformServices.h"
#include "progress/UserMain.h"
#include "services/ThirdPartyManager.h"
#include "shell/ui/GameLinks.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/SoundManager.h"

namespace OptionSettings {
namespace {

struct CloudLayer {
    CloudRequest backup;
    CloudRequest restore;
};

// Built on first use and kept for the whole run, so a layer set once serves the requests that
// follow.
CloudLayer& Cloud() {
    static CloudLayer layer;
    return layer;
}

// An empty `done` becomes a no-op, so the layer and the fallback can call it unchecked; calling an
// empty std::function would throw.
void Answer(const CloudRequest& request, std::function<void(bool)> done) {
    if (!done) done = [](bool) {};
    if (request) {
        request(std::move(done));
        return;
    }
    ShowNetworkNotice();
    done(false);
}

}  // namespace

engine::KeyValueStore& Store() {
    UserMain& user = UserMain::Instance();
    if (user.hasStore()) return user.store();
    return SoundManager::Instance().Store();
}

bool PushOn() {
    if (ThirdPartyManager::Created()) return ThirdPartyManager::Instance().pushOn();
    return Store().GetInt(TextData::PushKey, 1) == 1;
}

bool ChangePushKey() {
    if (ThirdPartyManager::Created()) {
        ThirdPartyManager::Instance().changePushKey();
        return ThirdPartyManager::Instance().pushOn();
    }
    engine::KeyValueStore& store = Store();
    // With no key stored PushOn gives true, so the first change writes 0 and the read below
    // returns false.
    store.SetInt(TextData::PushKey, PushOn() ? 0 : 1);
    const bool on = PushOn();
    engine::Log::Debug(std::string("PushKey ") + (on ? "on" : "off"));
    return on;
}

bool ConsentButtonShown() {
    return Store().GetInt(TextData::GDPRBtnKey, 0) == 1;
}

void StoreConsent() {
    Store().SetInt(TextData::GDPRAgreeKey, 1);
}

std::string LinkUrl(std::string_view key) {
    return GameLinks::Url(key);
}

bool OpenLink(std::string_view key) {
    return GameLinks::OpenKey(key);
}

void SetCloudLayer(CloudRequest backup, CloudRequest restore) {
    // Replaces both requests at once; an empty one brings back the network notice for that
    // request.
    Cloud() = {std::move(backup), std::move(restore)};
}

void UsePlatformServices(eLanguage language) {
    PlatformServices::Install(language);
    // The lobby's adverts (the house panel, the advert button, the double reward) on these services.
    HouseAds::Install();
    SetCloudLayer([](std::function<void(bool)> done) { CloudSave::Backup(std::move(done)); },
                  [](std::function<void(bool)> done) { CloudSave::Restore(std::move(done)); });
}

void RequestBackup(std::function<void(bool ok)> done) {
    Answer(Cloud().backup, std::move(done));
}

void RequestRestore(std::function<void(bool ok)> done) {
    Answer(Cloud().restore, std::move(done));
}

void ShowNetworkNotice() {
    const TextData& texts = TextData::Instance();
    PopupData notice(PopupType::NOTICE, texts.ExText(4), texts.ExText(5));
    notice.m_OkTextName = texts.CommonUIText(1);
    PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(notice));
}

}  // namespace OptionSettings
