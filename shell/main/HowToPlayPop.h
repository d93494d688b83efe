#pragma once
#include <cstddef>

#include "shell/ui/PopupControl.h"

// How to play, from the options: the battle's rules in illustrated pages (summoning with energy, the
// recharge, skills, bases and stars, bosses, and the upgrades and bonus abilities between battles),
// turned with the arrows. It changes no game data.
//
// Layout: pages "Page0".."Page6" (each a picture), the texts "m_tTitle", "m_tPageTitle", "m_tPageText",
// "m_tPageNum", the arrows "OnBtnPrev" and "OnBtnNext", a close button ("TouchBackButton").
class HowToPlayPop : public PopupControl {
  public:
    static constexpr std::size_t kPageCount = 7;

    void initPopUp(std::shared_ptr<PopupData> data) override;
    void OnBtnPrev();
    void OnBtnNext();
    std::size_t CurrentPage() const { return m_nPage; }

  protected:
    void Awake() override;

  private:
    void ShowPage();

    std::size_t m_nPage = 0;
};
