#pragma once
#include <array>
#include <cstdint>

#include "data/Enums.h"

class BattleManager;

// The "player" policy of a headless battle: the controls played the way a sensible person plays them,
// so that the figures of a simulated battle say something about a real one.
//  - With no enemy in the near 45 % of the field it saves for the next recharge step and takes it as
//    soon as the energy covers it (the button's cool-down aside).
//  - Under threat (an enemy in that near stretch) it summons the dearest fighting unit the energy
//    affords now (a healer does not stop the enemy).
//  - Otherwise it summons the party in rotation, waiting for the next unit's energy; a unit that cannot
//    come now for another reason (its cool-down, its count limit, a cost above the energy cap) is
//    passed over until its turn comes again.
//  - A battle skill is cast when it hits most: three or more enemies in play, a boss in play, or an
//    enemy in the near stretch. The giantizer waits for three allies in play with an enemy to fight. A
//    skill that has been ready for 10 s is cast at the first enemy, so that waiting never makes the
//    policy use a skill less than casting at every chance would.
// The decision reads only the battle's state, so the same battle gives the same inputs.
class SimInputPlayer {
  public:
    // What the policy looks at, read from the battle once per input phase.
    struct View {
        struct Summon {
            bool present = false;
            // A click would summon if the energy covered the cost (cool-down over, below the count
            // limit, room on the field).
            bool ready = false;
            std::int32_t cost = 0;
            // Stands in the lane and fights; a healer does not hold enemies back.
            bool fights = true;
        };
        struct Skill {
            eSkillName name = eSkillName::NONE;
            bool ready = false;
        };
        std::array<Summon, 6> summons{};
        std::array<Skill, 2> skills{};
        std::int32_t energy = 0;
        std::int32_t energyMax = 0;
        // The recharge button can be pressed but for the energy.
        bool rechargeReady = false;
        bool rechargeAtTop = false;
        std::int32_t rechargeCost = 0;
        bool threat = false;
        int enemies = 0;
        int allies = 0;
        bool boss = false;
    };

    struct Decision {
        bool recharge = false;
        // The party slot to summon, or -1.
        int summon = -1;
        std::array<bool, 2> skills{false, false};
    };

    // Part of the field, from the allied base toward the enemy's, in which an enemy is a threat.
    static constexpr float kThreatShare = 0.45f;
    static constexpr float kSkillPatienceSeconds = 10.0f;
    static constexpr int kSkillCrowd = 3;

    // The decision for one input phase, `seconds` of play after the last one.
    Decision Decide(const View& view, float seconds);
    // A new attempt of the battle (retry): the rotation and the skill patience start over.
    void Restart();

    // Reads the battle as the policy sees it.
    static View Read(const BattleManager& manager);
    // Reads, decides and presses the buttons through their own handlers.
    void Play(BattleManager& manager, float seconds);

  private:
    int PickRotation(const View& view);
    static int PickDearest(const View& view);
    bool SkillWanted(const View& view, int slot) const;

    int next_ = 0;
    std::array<float, 2> readyFor_{0.0f, 0.0f};
};
