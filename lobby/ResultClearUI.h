#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/scene/NodeHandle.h"
#include "shell/ui/UIBase.h"

// The result screen (RESULT_CLEAR), opened over the lobby after a won story battle or at the end of an
// endless run. It only shows what StageManager worked out and paid when the battle was left: the
// stars (animated one after another), the reward of each newly earned star, the stage coins and the
// coin booster, the time left; for an endless run the elapsed time, the score and the best score with
// its "new" mark. The double-reward button pays the reward once more through a rewarded advert, once
// per result: it locks after a doubling. OK opens the unlock notices and the rate-the-game question
// queued during the battle and returns to the screen below.
//
// Script paths: RESULT_CLEAR/Panel/m_btnOk and RESULT_CLEAR/Panel/m_btnRewardAd.
class Result_Clear : public UIBase {
  public:
    enum class UIState { None = 0, GetRewardItem = 1, End = 2 };

    // The wait before the reward lines of the new stars come in, and the step between two stars.
    static constexpr float kLineWait = 1.0f;
    static constexpr float effectTime = 0.3f;
    static constexpr float kPunchSeconds = 0.7f;
    // A punch's amount is its strength; the swing is this part of it, so the stars' (2, 2, 2) punch
    // peaks a little above a fifth larger and the lines' (1.1, 1, 1) barely stretch them.
    static constexpr float kPunchSwing = 0.1f;

    UIState m_UIState = UIState::None;
    float m_fRunTime = 0.0f;
    bool m_bRewardAdLock = true;
    bool m_bDoubled = false;

    bool IsEndless() const { return m_bEndless; }

    void BringIn() override;
    void refreshValue() override;
    void OnButtonClickOk();
    void OnClickRewardDouble();

  protected:
    void Update() override;

  private:
    void BuildStory();
    void BuildEndless();
    void BuildStageReward();
    void StartStars();
    void StartLines();
    void SetRewardAdLock(bool locked);
    engine::Node* Piece(const std::string& path) const;

    // Keeps the button's lock in step with the advert layer until the reward is doubled: unlocked
    // whenever a video can be asked for, locked while one is on its way.
    void FollowRewardAd();

    bool m_bEndless = false;
    bool m_bAdAsked = false;
};
