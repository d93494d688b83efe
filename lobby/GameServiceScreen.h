#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

// The game service's own screens, drawn over the lobby and its bars as a platform's overlay is: the
// achievements (every achievement of Settings/Achievements in the player's language, the unlocked ones
// with their date, the locked ones greyed with their progress where the service has some) and the
// leaderboards (one board per difficulty of the best endless scores, the best runs with their dates and
// the player's profile name). Both show whether the player is signed in and sign in or out.
//
// They are not screens of the game's history: the device back key or the close button closes them, and
// the lobby under them stays as it was. The root node is named ACHIEVEMENTUI or LEADERBOARDUI, so a
// script taps Canvas/ACHIEVEMENTUI/OnBtnClose.
class GameServiceScreen : public engine::Component {
  public:
    enum class Kind { Achievements, Leaderboards };
    static constexpr const char* kAchievementsPath = "UI/GameService/ACHIEVEMENTUI";
    static constexpr const char* kLeaderboardsPath = "UI/GameService/LEADERBOARDUI";

    // Opens the screen of that kind (closing the other one), filled from the service's records;
    // nullptr, with the reason logged, when its template cannot be made.
    static GameServiceScreen* Open(Kind kind);
    // The open screen, or nullptr.
    static GameServiceScreen* Current();
    static void Close();
    // The device back key: closes the open screen and answers true; false when none is open.
    static bool BackKey();

    Kind kind() const { return m_Kind; }
    // Fills the screen again from the records and the sign-in state.
    void Refresh();

    void OnBtnClose();
    void OnBtnSignIn();
    void OnBtnPrev();
    void OnBtnNext();
    // Shows the board of the leaderboard at this position of the settings.
    void OnBtnTab(int board);

    int page() const { return m_nPage; }
    int pageCount() const;
    int board() const { return m_nBoard; }

  protected:
    void Awake() override;

  private:
    void Bind(engine::Node& root, const char* handler, std::function<void()> onClick);
    void RefreshProfile();
    void RefreshAchievements();
    void RefreshLeaderboard();
    std::vector<engine::Node*> Rows() const;

    Kind m_Kind = Kind::Achievements;
    int m_nPage = 0;
    int m_nBoard = 0;
};
