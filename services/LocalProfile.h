#pragma once
#include <optional>
#include <string>

namespace engine {
class KeyValueStore;
}

// The signed-in player of the local game service: a profile kept in the save store, made on the first
// sign-in, and a signed-in switch that survives a restart as a real service's session does. Without a
// store (a tool or a test that attached none) the profile lives for the process.
class LocalProfile {
  public:
    static constexpr const char* kProfileIdKey = "GameServiceProfileId";
    static constexpr const char* kSignedInKey = "GameServiceSignedIn";
    static constexpr const char* kProfileNameKey = "GameServiceProfileName";

    static LocalProfile& Instance();
    static void ResetForTests();

    // `store` must outlive the attachment; nullptr detaches.
    void Attach(engine::KeyValueStore* store);

    bool IsSignedIn() const;
    // Signs in (making the profile on the first sign-in) and answers the user id.
    std::string SignIn();
    void SignOut();
    // Empty until the first sign-in.
    std::string UserId() const;
    // The name the leaderboards show: the desktop account's name when the first sign-in could read it,
    // else "Player" and the end of the profile id. Empty until the first sign-in.
    std::string Name() const;
    // The account name a first sign-in takes; the system's unless set (tests fix it; empty: none).
    void SetAccountName(std::optional<std::string> name) { m_AccountName = std::move(name); }

  private:
    engine::KeyValueStore* m_pStore = nullptr;
    bool m_bSignedIn = false;
    std::string m_UserId;
    std::string m_Name;
    std::optional<std::string> m_AccountName;
};
