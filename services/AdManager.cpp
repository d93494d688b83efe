/*
 * Runs four advert slots on top of HouseAdService: it requests them, reacts to their callbacks,
 * and passes the loading indicator, audio pauses and rewards on to the Ui. initAds has to come
 * first, because the slots are created only when the service reports its adapters; until then a
 * request to show an advert shows nothing. A closed full-screen advert requests its successor from
 * its own callback, while a failed load waits in m_Retry. Update has to run every frame, since it
 * drives the service, those waits and the time limit on a requested video.
 */
#include "services/AdManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"

namespace {

constexpr int kLoadingText = 1;
AdManager* g_pLive = nullptr;

}  // namespace

AdManager* AdManager::Instance() {
    return g_pLive;
}

// The pointer is borrowed: registering a manager does not keep it alive, and passing nullptr
// unregisters it.
void AdManager::SetInstance(AdManager* manager) {
    g_pLive = manager;
}

// The service is built from m_Settings, not from the parameter, which has been moved from by then.
// This relies on m_Settings being declared before m_Service in the class.
AdManager::AdManager(Settings settings, std::shared_ptr<Ui> ui)
    : m_Settings(std::move(settings)), m_pUi(std::move(ui)), m_Service(m_Settings.service) {}

// Unregisters only itself, so destroying a replaced manager leaves its successor registered.
AdManager::~AdManager() {
    // The audio is not touched here: the manager may outlive the sound at the end of the program, and
    // muting never changed the stored switches.
    if (g_pLive == this) g_pLive = nullptr;
}

// Every member read here is required; a missing, mistyped or out-of-range one throws, and no
// default stands in for it. isAndroid is not read, so it stays false unless the caller sets it.
AdManager::Settings AdManager::LoadSettings() {
    const auto json = engine::Resources::Instance().LoadJson(kSettingsPath);
    // Builds the exception without throwing it; each check throws the result itself.
    const auto fail = [](const std::string& message) {
        return engine::ResourceError(kSettingsPath, {}, std::string(kSettingsPath) + ": " + message);
    };
    if (!json.is_object()) throw fail("expected an object");
    Settings settings;
    // `where` is the prefix of the parent object, so a bad banner id under "android" is reported
    // as "android.banner".
    const auto text = [&](const nlohmann::ordered_json& from, const char* key, const std::string& where) {
        const auto found = from.find(key);
        if (found == from.end() || !found->is_string()) throw fail("\"" + where + key + "\" must be a text");
        return found->get<std::string>();
    };
    const auto ids = [&](const char* key, Settings::UnitIds& out) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_object())
            throw fail(std::string("\"") + key + "\" must be an object");
        const std::string where = std::string(key) + ".";
        // The values are matched to UnitIds by position. All five are strings, so reordering the
        // members there without reordering them here would still compile and swap the ids.
        out = {text(*found, "appId", where), text(*found, "banner", where),
               text(*found, "middleBanner", where), text(*found, "interstitial", where),
               text(*found, "reward", where)};
    };
    // Both bounds are inclusive, and a number written as text is refused.
    const auto number = [&](const char* key, double low, double high) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_number() || found->get<double>() < low ||
            found->get<double>() > high)
            throw fail("\"" + std::string(key) + "\" must be a number from " + std::to_string(low) + " to " +
                       std::to_string(high));
        return found->get<double>();
    };
    ids("android", settings.android);
    ids("other", settings.other);
    settings.altInterstitial = text(json, "altInterstitial", "");
    settings.altReward = text(json, "altReward", "");
    settings.service.loadSeconds = static_cast<float>(number("loadSeconds", 0.0, 60.0));
    settings.service.failureRate = number("failureRate", 0.0, 1.0);
    // The upper bound is the largest 32-bit unsigned value, which keeps the cast in range; a
    // fraction is cut off, so 7.9 becomes 7.
    settings.service.seed = static_cast<std::uint32_t>(number("seed", 0.0, 4294967295.0));
    // The countdown of a rewarded video is at least 5 s: a reward is never a single tap away.
    settings.service.rewardCountdownSeconds = static_cast<float>(number("rewardCountdownSeconds", 5.0, 60.0));
    settings.service.interstitialCountdownSeconds =
        static_cast<float>(number("interstitialCountdownSeconds", 0.0, 60.0));
    // Has to stay above zero: a first delay of 0 would never grow by doubling, and a failing slot
    // would be requested again on almost every frame.
    settings.retryFirstSeconds = static_cast<float>(number("retryFirstSeconds", 0.1, 60.0));
    // Uses the first delay as its lower bound, so it must be read after it; the cap can then never
    // undercut the first wait.
    settings.retryMaxSeconds =
        static_cast<float>(number("retryMaxSeconds", settings.retryFirstSeconds, 600.0));
    settings.showTimeoutSeconds = static_cast<float>(number("showTimeoutSeconds", 1.0, 120.0));
    return settings;
}

void AdManager::log(std::string_view message) {
    engine::Log::Debug("AdManager - " + std::string(message));
}

void AdManager::initAds() {
    m_Service.Initialize([this](const std::vector<HouseAdService::AdapterStatus>& adapters) {
        for (const auto& a : adapters)
            log("ADS initialize adapter : " + a.name + ", desc : " + a.description +
                " latency : " + std::to_string(a.latencyMs) + " statue : " + a.state);
        CreateSlots();
        m_pUi->ShowLoading(false, 0);
    });
}

// A negative handle means the slot has no advert yet. Later calls keep the same handle, so the
// stored slot numbers stay valid across retries.
int AdManager::Build(int handle, const std::string& unitId) {
    if (handle < 0) return m_Service.Create(unitId);
    m_Service.Rebuild(handle, unitId);
    return handle;
}

void AdManager::CreateSlots() {
    CreateBanner(BANNER);
    CreateBanner(MIDDLE);
    LoadInterstitial();
    CreateRewarded();
}

// Also serves as its own retry: a failed load comes back here, rebuilds the advert and sets its
// callbacks again. They are set before the request so that no result can arrive without a
// receiver.
void AdManager::CreateBanner(Slot slot) {
    const bool middle = slot == MIDDLE;
    int& handle = middle ? m_nMiddle : m_nBanner;
    handle = Build(handle, middle ? ids().middleBanner : ids().banner);
    HouseAdService::Advert& advert = m_Service.Get(handle);
    advert.onLoaded = [this, slot, middle] {
        Loaded(slot);
        if (middle) mbMiddleLoaded = true;
    };
    advert.onFailed = [this, slot] {
        m_pUi->ShowLoading(false, 0);
        RetryLater(slot, [this, slot] { CreateBanner(slot); });
    };
    m_Service.Request(handle);
    // A banner is shown only when a screen asks for it.
    (middle ? m_bMiddleVisible : m_bBannerVisible) = false;
}

void AdManager::LoadInterstitial() {
    bInterAdReady = false;
    m_nFull = Build(m_nFull, ids().interstitial);
    HouseAdService::Advert& advert = m_Service.Get(m_nFull);
    advert.onOpening = [this] { SetAudioPaused(true); };
    // Closing starts the next load at once, so that another interstitial can be ready by the next
    // request.
    advert.onClosed = [this] {
        SetAudioPaused(false);
        bInterAdReady = false;
        LoadInterstitial();
    };
    advert.onLoaded = [this] {
        Loaded(FULL);
        bInterAdReady = true;
    };
    advert.onFailed = [this] { RetryLater(FULL, [this] { LoadInterstitial(); }); };
    m_Service.Request(m_nFull);
}

void AdManager::LoadInterstitialAlt() {
    bInterAdReady = false;
    m_nFull = Build(m_nFull, m_Settings.altInterstitial);
    HouseAdService::Advert& advert = m_Service.Get(m_nFull);
    advert.onOpening = [this] { SetAudioPaused(true); };
    advert.onClosed = [this] {
        SetAudioPaused(false);
        bInterAdReady = false;
        LoadInterstitialAlt();
    };
    advert.onLoaded = [this] {
        Loaded(FULL);
        bInterAdReady = true;
    };
    advert.onFailed = [this] {
        m_pUi->ShowLoading(false, 0);
        LoadInterstitial();
    };
    m_Service.Request(m_nFull);
}

void AdManager::CreateRewarded() {
    bRewardDone = false;
    m_nReward = Build(m_nReward, ids().reward);
    HouseAdService::Advert& advert = m_Service.Get(m_nReward);
    advert.onLoaded = [this] {
        m_pUi->ShowLoading(false, 0);
        Loaded(REWARD);
        isRewardReady = true;
        // A tap is still waiting for this video. The flag is cleared before showing, so one tap
        // opens at most one video.
        if (isShow) {
            isShow = false;
            if (m_Service.Get(m_nReward).loaded) ShowReward();
        }
    };
    advert.onOpening = [this] {
        m_pUi->ShowLoading(false, 0);
        SetAudioPaused(true);
        isShow = false;
    };
    // Closing drops the caller's callback, so a payout has to be reported before the close to
    // reach it. The next video is requested here.
    advert.onClosed = [this] {
        m_pUi->ShowLoading(false, 0);
        SetAudioPaused(false);
        isShow = false;
        m_OnEarned = {};
        RequestReward();
        bRewardDone = false;
    };
    advert.onEarned = [this] { OnRewardEarned(); };
    advert.onFailed = [this] {
        m_pUi->ShowLoading(false, 0);
        bRewardDone = false;
        // Only requests again, without a rebuild, so the callbacks set above stay in use.
        RetryLater(REWARD, [this] { RequestReward(); });
    };
    RequestReward();
}

void AdManager::RequestReward() {
    if (m_nReward < 0) return;
    // A request made while one is loading or waiting to retry joins it.
    m_Retry[REWARD].left = -1.0f;
    if (!m_Service.IsLoading(m_nReward)) m_Service.Request(m_nReward);
}

void AdManager::ShowReward() {
    m_Service.Show(m_nReward, true);
}

void AdManager::OnRewardEarned() {
    m_pUi->ShowLoading(false, 0);
    bRewardDone = true;
    if (m_OnEarned) {
        // The callback is moved out and the member cleared before the call, so it runs once even
        // if it leads back into this class. With no callback, the Ui grants the reward by its
        // type.
        const std::function<void()> earned = std::move(m_OnEarned);
        m_OnEarned = {};
        earned();
        return;
    }
    m_pUi->GrantReward(m_eRewardType);
}

void AdManager::adsView(bool bBanner, bool bMiddle, bool bFull) {
    bannerOnlyView(bBanner);
    middleOnlyView(bMiddle);
    // False does not close an interstitial that is already open; it only asks for none.
    if (bFull) fullOnlyView();
}

void AdManager::bannerOnlyView(bool isVisible) {
    // The top banner stays hidden whatever is asked: no screen of the game shows it.
    log(std::string("bannerOnlyView ") + (isVisible ? "true" : "false") + ": hidden");
    m_bBannerVisible = false;
}

void AdManager::middleOnlyView(bool isVisible) {
    if (m_nMiddle < 0) return;
    if (!isVisible) {
        m_bMiddleVisible = false;
        return;
    }
    // Screens can trigger at most one extra request in the manager's lifetime; after that, a
    // banner that fails to load depends on RetryLater.
    if (!mbMiddleLoaded && mRequestCount == 0) {
        if (!m_Service.IsLoading(m_nMiddle)) m_Service.Request(m_nMiddle);
        mRequestCount = 1;
    }
    m_bMiddleVisible = true;
}

// Shows an interstitial only if one is ready now. Otherwise it makes sure one is loading, and that
// one waits for a later call instead of popping up by itself.
void AdManager::fullOnlyView() {
    if (m_nFull < 0) return;
    if (bInterAdReady) {
        m_Service.Show(m_nFull, false);
    } else if (!m_Service.IsLoading(m_nFull)) {
        LoadInterstitial();
    }
}

void AdManager::showRewardAd(RewardType rewardType, std::function<void()> onEarned) {
    // One video at a time: the open one keeps its own kind and reward.
    if (m_nReward >= 0 && m_Service.IsOpen()) return;
    m_eRewardType = rewardType;
    isRewardReady = false;
    m_OnEarned = std::move(onEarned);
    if (m_nReward < 0) {
        m_OnEarned = {};
        return;
    }
    if (!m_Service.HasPanel()) {
        // Nothing could show the video: the answer a device without adverts gives.
        m_OnEarned = {};
        log("no house panel to show a video on");
        m_pUi->ShowNetworkNotice();
        return;
    }
    m_pUi->ShowLoading(true, kLoadingText);
    if (m_Service.Get(m_nReward).loaded) {
        ShowReward();
        return;
    }
    // Leaves the request open: onLoaded shows the video, or Update gives up after
    // showTimeoutSeconds. A failed load does not end the wait, so a retry that succeeds in time
    // still plays.
    isShow = true;
    m_fShowWaited = 0.0f;
    RequestReward();
}

// With a first delay of 1 s and a cap of 30 s, repeated failures wait 1, 2, 4, 8, 16, 30 and 30 s.
// Loaded sets the delay back to 0, which restarts the series.
void AdManager::RetryLater(Slot slot, std::function<void()> again) {
    Retry& retry = m_Retry[slot];
    retry.delay = retry.delay <= 0.0f ? m_Settings.retryFirstSeconds
                                      : std::min(retry.delay * 2.0f, m_Settings.retryMaxSeconds);
    retry.left = retry.delay;
    retry.again = std::move(again);
}

float AdManager::retryDelay(int slot) const {
    const Retry& retry = m_Retry[slot];
    return retry.left >= 0.0f ? retry.delay : 0.0f;
}

// Passes on changes only, so repeated open or close reports reach the Ui once.
void AdManager::SetAudioPaused(bool paused) {
    if (paused == m_bAudioPaused) return;
    m_bAudioPaused = paused;
    if (m_pUi) m_pUi->PauseAudio(paused);
}

void AdManager::Update(float seconds) {
    m_Service.Update(seconds);
    for (Retry& retry : m_Retry) {
        if (retry.left < 0.0f) continue;
        retry.left -= seconds;
        if (retry.left >= 0.0f) continue;
        retry.left = -1.0f;
        // The entry is emptied before the call because `again` may fail at once and store a new
        // wait in this same entry; clearing it afterwards would lose that retry.
        const std::function<void()> again = std::move(retry.again);
        retry.again = {};
        if (again) again();
    }
    if (isShow) {
        m_fShowWaited += seconds;
        if (m_fShowWaited > m_Settings.showTimeoutSeconds) {
            // The tap that asked for the video is too long ago to open one now.
            isShow = false;
            m_OnEarned = {};
            m_pUi->ShowLoading(false, 0);
            m_pUi->ShowNetworkNotice();
        }
    }
}
