#pragma once
#include <cstdint>

// A wait of some seconds of scaled time inside a battle routine, with the engine's rule for
// WaitSeconds: it is over at the first frame after the one it began in where the scaled time
// gathered since it began is at least `seconds` less a small allowance for float rounding.
class BattleWait {
  public:
    void Begin(float seconds);
    bool Done() const;

  private:
    double start_ = 0.0;
    float seconds_ = 0.0f;
    std::uint64_t frame_ = 0;
};
