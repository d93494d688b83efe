#pragma once
#include <functional>

// The game service as the lobby reaches it: sign-in and sign-out of the local profile, whether the
// player is signed in, the service's achievements and leaderboards screens and the date of the last
// cloud backup. It works once the platform services are installed on the player's record (Available);
// a LobbyServices implementation hands these five requests to it.
//
// Signing in is what a platform's sign-in does for the game: the achievements earned while signed out
// go out one every two seconds from the next frame (ThirdPartyManager), and the backup date is asked
// for again. Both sign-in and sign-out are kept in the store, so the next start is in the same state;
// the bars and the options screen show it.
class LobbyGameService {
  public:
    static LobbyGameService& Instance();
    static void ResetForTests();
    // The platform services are installed on a record (the title has read it).
    static bool Available();

    // Signs in; `done` runs with the answer (true: signed in). Already signed in answers true at once.
    void SocialLogin(std::function<void(bool signedIn)> done);
    bool isAuthorized() const;
    void SignOut();
    // Signs in when signed out and out when signed in.
    void ToggleSignIn();

    void ShowLeaderboards();
    void ShowAchievements();
    // Asks the saved-games store for the date of the last backup (only when signed in).
    void CheckSaveDate();

    // A restart of the game: the service's screens close and the sign-in state is read again from the
    // store when the record is read again.
    void Restart();

  private:
    // The top bar and the current screen show the new state.
    void Changed();
};
