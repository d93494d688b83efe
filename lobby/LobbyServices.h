#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/Enums.h"

// What the lobby asks of the platform's services: cross promotion and its more-games lists, the
// advert network, the game service (sign-in, achievements, leaderboards), the cloud backup date and
// the maker's pages. A platform build registers its own; without one the lobby talks to the local
// answers below, which behave as a device without those services: the lists are empty, the
// cross-promotion load is done at once, and every request that needs a service shows the network
// notice instead.
class LobbyServices {
  public:
    virtual ~LobbyServices() = default;

    static LobbyServices& Instance();
    // `services` must outlive its registration; nullptr returns to the local answers.
    static void Register(LobbyServices* services);
    // Back to fresh local answers.
    static void ResetForTests();

    // Cross promotion: whether its (possibly empty) data has been loaded, the keys of the maker's other
    // games and the entries still to be shown in the more-games popup.
    virtual bool crossImgComplete() const = 0;
    virtual const std::vector<std::string>& moreGameKeyList() const = 0;
    virtual std::vector<std::string>& moreGameList() = 0;
    virtual void ShowLocalCrossBannerPop() = 0;
    // Asks for the date of the last cloud backup.
    virtual void CheckSaveDate() = 0;
    // Game service sign-in; `done` runs with the answer.
    virtual void SocialLogin(std::function<void(bool signedIn)> done) = 0;
    virtual bool isAuthorized() const = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void ShowAchievements() = 0;
    // Adverts: a rewarded video granting the advert's jewels, and the banner.
    virtual void showRewardAd(RewardType kind) = 0;
    virtual void bannerOnlyView(bool show) = 0;
    // The maker's store page and social page ("storePage" and "socialPage" of Settings/Links, opened
    // through the safe web link).
    virtual void OpenDeveloperPage() = 0;
    virtual void OpenSocialPage() = 0;
};

// The answers of a device without the platform's services. Once the local platform services are
// installed (the record is read), the game service's part is LobbyGameService's: sign-in, the
// achievements and leaderboards screens and the backup date.
class LocalLobbyServices : public LobbyServices {
  public:
    bool bannerShown = false;
    int bannerRequests = 0;

    bool crossImgComplete() const override { return true; }
    const std::vector<std::string>& moreGameKeyList() const override { return m_MoreGameKeys; }
    std::vector<std::string>& moreGameList() override { return m_MoreGames; }
    void ShowLocalCrossBannerPop() override {}
    void CheckSaveDate() override;
    void SocialLogin(std::function<void(bool signedIn)> done) override;
    bool isAuthorized() const override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;
    void showRewardAd(RewardType kind) override;
    void bannerOnlyView(bool show) override;
    void OpenDeveloperPage() override;
    void OpenSocialPage() override;

    // The notice a device shows when a service cannot be reached.
    static void ShowNetworkNotice();

  protected:
    std::vector<std::string> m_MoreGameKeys;
    std::vector<std::string> m_MoreGames;
};
