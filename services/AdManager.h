#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/Enums.h"
#include "services/HouseAdService.h"

// The game's one gateway to adverts: a top banner, a larger middle banner, a full-screen interstitial
// and a rewarded video, each kept loaded; shown or hidden on request; the game's audio paused exactly
// while a full-screen advert is open; a finished rewarded video turned into its reward.
//
// A failed load is retried after a delay that doubles from 1 s up to 30 s (not at once and without
// end, which would spin while the loading indicator blocks the back key), and a rewarded video asked
// for that has not loaded within 10 s ends the wait with the network notice and the indicator hidden,
// so no advert opens later without a new tap.
class AdManager {
  public:
    // The screens' side: the loading indicator, the notices, the audio, and the rewards of the rules.
    class Ui {
      public:
        virtual ~Ui() = default;
        virtual void ShowLoading(bool show, int text) = 0;
        virtual void ShowNetworkNotice() = 0;
        virtual void PauseAudio(bool paused) = 0;
        // The reward of a finished video (the double stage reward, the advert jewels).
        virtual void GrantReward(RewardType type) = 0;
    };
    struct Settings {
        struct UnitIds {
            std::string appId, banner, middleBanner, interstitial, reward;
        };
        UnitIds android;
        UnitIds other;
        std::string altInterstitial;
        std::string altReward;
        bool isAndroid = false;
        float retryFirstSeconds = 1.0f;
        float retryMaxSeconds = 30.0f;
        float showTimeoutSeconds = 10.0f;
        HouseAdService::Settings service;
    };

    static constexpr const char* kSettingsPath = "Settings/Ads";
    // Reads the setting; throws engine::ResourceError naming the file and the member at fault.
    static Settings LoadSettings();

    // The live manager, or nullptr: callers tolerate none.
    static AdManager* Instance();
    static void SetInstance(AdManager* manager);

    AdManager(Settings settings, std::shared_ptr<Ui> ui);
    ~AdManager();

    void initAds();
    void adsView(bool bBanner, bool bMiddle, bool bFull);
    void bannerOnlyView(bool isVisible);
    void middleOnlyView(bool isVisible);
    void fullOnlyView();
    // `onEarned`, when given, is the reward instead of the Ui's: it runs once if this video pays out,
    // and is dropped when the video closes early or never comes.
    void showRewardAd(RewardType rewardType, std::function<void()> onEarned = {});
    // Once a frame, with the frame's real seconds.
    void Update(float seconds);

    static void log(std::string_view message);

    // What the screens and the house panel read.
    HouseAdService& service() { return m_Service; }
    const HouseAdService& service() const { return m_Service; }
    bool bannerVisible() const { return m_bBannerVisible; }
    bool middleVisible() const { return m_bMiddleVisible; }
    bool middleLoaded() const { return mbMiddleLoaded; }
    bool interstitialReady() const { return bInterAdReady; }
    bool rewardReady() const { return isRewardReady; }
    bool showPending() const { return isShow; }
    // A rewarded video asked for is still waiting or open: the tap that asked has no answer yet.
    bool rewardBusy() const { return isShow || (m_nReward >= 0 && m_Service.IsOpen()); }
    bool slotsCreated() const { return m_nReward >= 0; }
    // Seconds until the next retry of a slot's failed load (0 when none is waiting), for tests and logs.
    float retryDelay(int slot) const;

    enum Slot { BANNER = 0, MIDDLE = 1, FULL = 2, REWARD = 3, SLOT_COUNT = 4 };

  private:
    const Settings::UnitIds& ids() const {
        return m_Settings.isAndroid ? m_Settings.android : m_Settings.other;
    }
    // The slot's view made (again) for `unitId`: a new one the first time, the same one rebuilt after.
    int Build(int handle, const std::string& unitId);
    void CreateSlots();
    void CreateBanner(Slot slot);
    void LoadInterstitial();
    void LoadInterstitialAlt();
    void CreateRewarded();
    void RequestReward();
    void ShowReward();
    void OnRewardEarned();
    // A failed load of `slot`: `again` runs after the slot's growing delay.
    void RetryLater(Slot slot, std::function<void()> again);
    void Loaded(Slot slot) { m_Retry[slot].delay = 0.0f; }
    void SetAudioPaused(bool paused);

    Settings m_Settings;
    std::shared_ptr<Ui> m_pUi;
    HouseAdService m_Service;

    int m_nBanner = -1;
    int m_nMiddle = -1;
    int m_nFull = -1;
    int m_nReward = -1;
    bool m_bBannerVisible = false;
    bool m_bMiddleVisible = false;
    bool mbMiddleLoaded = false;
    int mRequestCount = 0;
    bool bInterAdReady = false;
    bool isRewardReady = false;
    bool isShow = false;
    bool bRewardDone = false;
    RewardType m_eRewardType = RewardType::GetDia;
    std::function<void()> m_OnEarned;
    float m_fShowWaited = 0.0f;
    bool m_bAudioPaused = false;

    struct Retry {
        float delay = 0.0f;  // the last delay used; 0 after a success
        float left = -1.0f;  // seconds until `again`, negative when none waits
        std::function<void()> again;
    };
    Retry m_Retry[SLOT_COUNT];
};
