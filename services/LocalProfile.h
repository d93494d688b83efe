#pragma once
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

  private:
    engine::KeyValueStore* m_pStore = nullptr;
    bool m_bSignedIn = false;
    std::string m_UserId;
};
