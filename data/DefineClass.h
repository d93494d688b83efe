#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

// The game-wide constants.
class DefineClass {
  public:
    DefineClass() = delete;

    // Reference screen size handed to the camera scaler.
    static constexpr std::int32_t SCREEN_WID = 1024;
    static constexpr std::int32_t SCREEN_HEI = 640;
    static constexpr float SCREEN_WID_MARGIN = 50.0f;

    static constexpr std::uint8_t MAX_PARTYUNIT_NUM = 6;
    static constexpr std::int32_t MAX_BTNSKILL_NUM = 2;
    static constexpr std::int32_t MAX_UNIT_LEVELUP_NUM = 30;
    static constexpr std::int32_t MAX_SKILL_LEVELUP_NUM = 30;

    // Battle time scale at normal and at double speed.
    static constexpr float BASE_GAME_SPEED = 1.1f;
    static constexpr float DOUBLE_GAME_SPEED = 1.78f;

    static constexpr engine::Vec3 POPUP_POSITION{0.0f, -15.0f, 0.0f};
    static constexpr float POPUP_SCALE = 1.0f;
    // Where a screen is placed when brought in; the intro talk screen sits at the origin instead.
    static constexpr engine::Vec3 UI_POSITION{0.0f, -4.0f, 0.0f};

    static constexpr std::int32_t MAX_WORLDNUM = 5;
    // World 5, stage 12: the last story stage.
    static constexpr std::int32_t MAX_STAGE_IDX = 4428;
    static constexpr std::int32_t ENDLESS_WORLD_NUM = 6;
    // World 6, stage 1.
    static constexpr std::int32_t ENDLESS_STAGE_IDX = 4481;

    // Jewels paid for one bonus ability draw, and paid out for one watched rewarded advert.
    static constexpr std::int32_t DRAW_POINT_NUM = 200;
    static constexpr std::int32_t REWARD_ADS_JEWELS_NUM = 10;
    // From world 1 stage 8 of NORMAL on, the rate-the-game prompt may appear.
    static constexpr std::int32_t SHOW_REVIEW_STAGE_IDX = 4168;

    // A continue after a lost battle costs 200 jewels, 100 more each time, never above 1000.
    static constexpr std::int32_t CONTINUE_JEWEL_NUM = 200;
    static constexpr std::int32_t CONTINUE_JEWEL_NUM_ADD = 100;
    static constexpr std::int32_t CONTINUE_JEWEL_NUM_MAX = 1000;
    // Damage dealt to every enemy on the field when the player continues.
    static constexpr float CONTINUE_DAMAGE_NUM = 8000.0f;

    // The highest recharge level: the number of rows of the recharge table.
    static std::int32_t MAX_RECHARGE_NUM();

    // Local folder of downloaded resources inside the persistent data folder; live and development
    // builds keep theirs apart.
    static std::string FileDownUrl();
};
