#pragma once
#include <cstdint>

// Bit layout of the packed integers: a stage index holds the difficulty from bit 12, the world number in
// bits 6 to 11 and the stage number in bits 0 to 5; an item key holds its kind above a 5-bit item number.
class BITENUM {
  public:
    BITENUM() = delete;

    static constexpr std::int32_t STGIDX_MOVE_DGNTP = 12;
    static constexpr std::int32_t STGIDX_MOVE_NUM = 6;
    static constexpr std::int32_t STGIDX_BIT_NUM = (1 << STGIDX_MOVE_NUM) - 1;
    static constexpr std::int32_t ITEMDBTYPE_BIT_SIZE = 5;
    static constexpr std::int32_t PRICETYPE_MOVE_NUM = 5;
};
