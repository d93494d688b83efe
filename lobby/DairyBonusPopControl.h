#pragma once
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/PopupControl.h"

namespace engine {
class Text;
class Image;
}  // namespace engine
struct DairyBonusTableData;

// The daily bonus popup (DAIRYBONUSPOP): opening it claims today's reward when it is due, then shows
// the calendar page of the current position with the days already claimed stamped and today's reward
// stamped as it is taken. Opened on the first lobby entry of a day and from the bottom bar.
class DairyBonusPopControl : public PopupControl {
  public:
    static constexpr float kStampSeconds = 0.45f;

    // One day of the page ("Days/Day01" …).
    struct DayCell {
        engine::NodeHandle root;
        engine::ComponentRef<engine::Text> m_tDay;
        engine::ComponentRef<engine::Text> m_tAmount;
        engine::ComponentRef<engine::Image> m_iGoods;
        engine::NodeHandle m_objClaimed;
        engine::NodeHandle m_objToday;
    };

    std::vector<DayCell> m_DayList;
    engine::ComponentRef<engine::Text> m_tTitle;
    engine::ComponentRef<engine::Text> m_tInfo;
    engine::ComponentRef<engine::Text> m_tReward;
    // Whether this opening claimed the reward, and today's row.
    bool m_bClaimed = false;
    const DairyBonusTableData* m_pToday = nullptr;

    void initPopUp(std::shared_ptr<PopupData> data) override;

  protected:
    void Awake() override;

  private:
    void ShowPage();
    engine::Routine IE_Stamp(engine::NodeHandle stamp);
    engine::RoutineHandle ien_Stamp;
};
