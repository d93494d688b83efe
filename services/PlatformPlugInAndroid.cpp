/*
 * Carries out the game service commands: request sends each one to the local profile or to a cloud
 * backup step, and each outcome goes back through the caller's delegate. Backup and restore both
 * enter through OpenSavedGame, which checks the record and the sign-in, raises the loading
 * indicator and opens the saved game; they then commit or apply the data, show a notice and
 * answer. The date check opens the store by itself and shows no notice. The store and the screens
 * are created on first use unless others were set before.
 */
#include "services/PlatformPlugInAndroid.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "data/TextData.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "services/CloudBlob.h"
#include "services/LocalProfile.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIBase.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

// Texts of the notices.
constexpr int kExNoConnectionTitle = 4;
constexpr int kExNoConnectionBody = 5;
constexpr int kExCloudTitle = 6;
constexpr int kExSaveFailed = 9;
// The kOpt entries are looked up with OptionText and the kEx ones with ExText, so a constant
// passed to the other lookup would fetch an unrelated text.
constexpr int kOptRestored = 21;
constexpr int kOptSaved = 24;
constexpr int kOptNoBackupTitle = 25;
constexpr int kOptNoBackupBody = 26;
constexpr int kLoadingText = 1;

// Holds no state and asks the singletons anew on each call, so it always acts on the current
// screen.
class GameCloudUi final : public PlatformPlugInAndroid::CloudUi {
  public:
    void ShowLoading(bool show) override {
        UIManager::Instance().showLoading(show);
        if (show) UIManager::Instance().showLoadingText(kLoadingText);
    }
    void ShowNotice(const std::string& title, const std::string& body,
                    std::function<void()> closed) override {
        // The popup's result is ignored, so `closed` runs whichever way the popup reports back;
        // notices with nothing to do afterwards pass an empty function.
        PopupData notice(PopupType::NOTICE, title, body, [closed = std::move(closed)](PopResult, std::any) {
            if (closed) closed();
        });
        notice.m_OkTextName = TextData::Instance().CommonUIText(1);
        PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(notice));
    }
    void RefreshOptions() override {
        UIBase* screen = UIManager::Instance().NowUiBase();
        if (screen != nullptr && screen->m_uiInfoType == eUI_InfoType::OPTIONUI) screen->BringIn();
    }
    void RestartGame() override {
        if (const auto& main = UIHooks::Instance().mainControl) main->restartGame();
    }
    std::string ExText(int entry) override { return TextData::Instance().ExText(entry); }
    std::string OptionText(int entry) override { return TextData::Instance().OptionText(entry); }
};

// The instance sits behind a pointer so that ResetForTests can replace it whole, with its record,
// screens, store and connection check.
struct Holder {
    std::unique_ptr<PlatformPlugInAndroid> plugIn = std::make_unique<PlatformPlugInAndroid>();
};

Holder& TheHolder() {
    static Holder holder;
    return holder;
}

}  // namespace

PlatformPlugInAndroid& PlatformPlugInAndroid::Instance() {
    return *TheHolder().plugIn;
}

void PlatformPlugInAndroid::ResetForTests() {
    // This destroys the old plug-in, so a reference taken from Instance() earlier must not be used
    // afterwards.
    TheHolder().plugIn = std::make_unique<PlatformPlugInAndroid>();
}

// Until SetConnectionCheck replaces it, the check reports a connection every time.
PlatformPlugInAndroid::PlatformPlugInAndroid() : m_Connected([] { return true; }) {}

SavedGames& PlatformPlugInAndroid::savedGames() {
    if (!m_pStore) m_pStore = std::make_shared<SavedGames>();
    return *m_pStore;
}

PlatformPlugInAndroid::CloudUi& PlatformPlugInAndroid::ui() {
    if (!m_pUi) m_pUi = std::make_shared<GameCloudUi>();
    return *m_pUi;
}

bool PlatformPlugInAndroid::isAuthorized() const {
    return LocalProfile::Instance().IsSignedIn();
}

void PlatformPlugInAndroid::ShowNetworkNotice() {
    ui().ShowNotice(ui().ExText(kExNoConnectionTitle), ui().ExText(kExNoConnectionBody), {});
}

void PlatformPlugInAndroid::request(PlatformAction cmd, const std::string& param, Delegate del) {
    (void)param;
    // An empty delegate becomes one that does nothing, so the steps below can call `del` without
    // testing it.
    if (!del) del = [](bool, const std::string&) {};
    switch (cmd) {
        case PlatformAction::LogIn: {
            // An explicit sign-in without a connection only answers false; the network notice
            // belongs to EnsureSignedIn, used by backup and restore.
            if (!m_Connected()) {
                del(false, "");
                return;
            }
            del(true, LocalProfile::Instance().SignIn());
            return;
        }
        case PlatformAction::LogOut:
            LocalProfile::Instance().SignOut();
            del(true, "LogOut Success!");
            return;
        case PlatformAction::GuestLogin: {
            std::string id = engine::Platform::Instance().DeviceId();
            // Guest login signs nobody in: it answers the device's identifier or, where there is
            // none, the id of the local profile.
            if (id.empty()) id = LocalProfile::Instance().UserId();
            del(true, id);
            return;
        }
        case PlatformAction::SaveGameData:
            SaveGameData(del);
            return;
        case PlatformAction::LoadGameData:
            LoadGameData(del);
            return;
        case PlatformAction::CheckSaveDate:
            CheckSaveDate(del);
            return;
    }
}

bool PlatformPlugInAndroid::EnsureSignedIn() {
    if (isAuthorized()) return true;
    if (!m_Connected()) {
        ShowNetworkNotice();
        return false;
    }
    LocalProfile::Instance().SignIn();
    // The result is read back from the profile, so a sign-in that did not take hold is not
    // reported as one.
    return isAuthorized();
}

std::optional<SavedGames::Snapshot> PlatformPlugInAndroid::OpenSavedGame(const char* what, bool replacing,
                                                                         const Delegate& del) {
    // Tested before the sign-in, so a call without a record signs nobody in. SaveGameData and
    // LoadGameData use m_pData unchecked because a returned snapshot implies that it is set.
    if (!m_pData) {
        engine::Log::Warning(std::string(what) + ": there is no player record");
        ShowNetworkNotice();
        del(false, "no record");
        return std::nullopt;
    }
    if (!EnsureSignedIn()) {
        del(false, "not signed in");
        return std::nullopt;
    }
    // On success the indicator stays up and the caller must take it down on each of its paths; on
    // failure it is lowered here.
    ui().ShowLoading(true);
    try {
        // The inner handler deals only with SavedGames::Error. Whatever it rethrows, and whatever
        // SetAside or the second Open throws, reaches the outer one, so a failed open ends in one
        // place.
        try {
            return savedGames().Open(CloudBlob::CloudFileName);
        } catch (const SavedGames::Error& e) {
            // A damaged saved game cannot be restored, but it must not stop every later backup: the
            // backup moves it aside (kept for a person to look at) and writes anew.
            if (!replacing) throw;
            engine::Log::Warning(std::string(what) + ": " + e.what() + "; it is moved aside");
            savedGames().SetAside(CloudBlob::CloudFileName);
            return savedGames().Open(CloudBlob::CloudFileName);
        }
    } catch (const std::exception& e) {
        // A saved game that cannot be opened is the service failing: the network notice, as for any
        // store failure; the log says what was wrong.
        engine::Log::Warning(std::string(what) + ": " + e.what());
        ShowNetworkNotice();
        ui().ShowLoading(false);
        del(false, e.what());
        return std::nullopt;
    }
}

void PlatformPlugInAndroid::SaveGameData(const Delegate& del) {
    const std::optional<SavedGames::Snapshot> snapshot = OpenSavedGame("cloud backup", true, del);
    if (!snapshot) return;
    CloudUi& screens = ui();
    const engine::DateTime now = engine::Platform::Instance().Now();
    bool written = false;
    std::string why;
    try {
        // Building, encoding and committing share one try block, so a failure in any of them
        // leaves `written` false and leads to the same notice.
        const std::string blob = CloudBlob::Encode(m_pData->BuildJson());
        const SavedGames::CommitResult result =
            savedGames().Commit(*snapshot, blob, SavedGames::BackupMetadata(now));
        // Only ConflictKeptStored means that this backup was not stored; every other result counts
        // as written.
        written = result != SavedGames::CommitResult::ConflictKeptStored;
        if (!written) why = "a more recent backup was kept";
    } catch (const std::exception& e) {
        why = e.what();
        engine::Log::Warning("cloud backup: " + why);
    }
    if (written) {
        // The backup date is set only after the commit succeeded, and before the options are
        // refreshed, so that the screen shows the new date.
        m_pData->SetSaveCloudDate(now.DateString());
        screens.RefreshOptions();
        screens.ShowNotice(screens.ExText(kExCloudTitle), screens.OptionText(kOptSaved), {});
    } else {
        screens.ShowNotice(screens.ExText(kExCloudTitle), screens.ExText(kExSaveFailed), {});
    }
    screens.ShowLoading(false);
    // On success the text is the backup's date, otherwise the reason for the failure.
    del(written, written ? now.DateString() : why);
}

void PlatformPlugInAndroid::LoadGameData(const Delegate& del) {
    const std::optional<SavedGames::Snapshot> opened = OpenSavedGame("cloud restore", false, del);
    if (!opened) return;
    const SavedGames::Snapshot& snapshot = *opened;
    CloudUi& screens = ui();
    // Opening succeeds even where no backup was ever made, so a missing or empty saved game has to
    // be told apart here.
    if (!snapshot.exists || snapshot.data.empty()) {
        screens.ShowNotice(screens.OptionText(kOptNoBackupTitle), screens.OptionText(kOptNoBackupBody), {});
        screens.ShowLoading(false);
        del(false, "there is no backup");
        return;
    }
    try {
        // Decoding finishes before the record is touched, and ApplyJson promises to change nothing
        // when it throws, so a refused restore leaves the player's record as it was.
        m_pData->ApplyJson(CloudBlob::Decode(snapshot.data));
    } catch (const std::exception& e) {
        // A backup that does not decode or does not have the record's shapes restores nothing; the
        // player sees the notice of a missing backup, the log says why.
        engine::Log::Warning(std::string("cloud restore refused: ") + e.what());
        screens.ShowNotice(screens.OptionText(kOptNoBackupTitle), screens.OptionText(kOptNoBackupBody), {});
        screens.ShowLoading(false);
        del(false, e.what());
        return;
    }
    // The restart waits until the player closes the notice, while `del` is answered without
    // waiting for that. The callback holds `this`, so the plug-in must still exist when the notice
    // closes.
    screens.ShowNotice(screens.ExText(kExCloudTitle), screens.OptionText(kOptRestored),
                       [this] { ui().RestartGame(); });
    screens.ShowLoading(false);
    del(true, "");
}

void PlatformPlugInAndroid::CheckSaveDate(const Delegate& del) {
    // This check stays quiet: it neither signs in nor raises the loading indicator, and failures
    // get a debug line at most.
    if (!isAuthorized() || !m_pData) {
        del(false, "");
        return;
    }
    try {
        const SavedGames::Snapshot snapshot = savedGames().Open(CloudBlob::CloudFileName);
        if (!snapshot.exists || snapshot.data.empty()) {
            del(false, "");
            return;
        }
        const auto json = nlohmann::json::parse(CloudBlob::Decode(snapshot.data), nullptr, false);
        // Text that does not parse is no object, and `find` is called on objects only. A backup
        // holding {"SaveCloudDate": 5} is found but is not a string, so it ends in the false
        // answer at the bottom.
        const auto date = json.is_object() ? json.find("SaveCloudDate") : json.end();
        if (json.is_object() && date != json.end() && date->is_string()) {
            m_pData->SetSaveCloudDate(date->get<std::string>());
            ui().RefreshOptions();
            del(true, date->get<std::string>());
            return;
        }
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("cloud backup date: ") + e.what());
    }
    del(false, "");
}
