#pragma once

// Makes the effect templates "Effect/{0}" loadable. Run from BattleComponents::Register.
//
// Component kinds:
//   {"type": "ParticleNormal" | "ParticleFollow" | "ParticleFollowObj" | "ParticleUnitBuff" |
//            "ParticleWhirlwind" | "ParticleFrost", "playTime": 1.0, "fixPos": [0, 0]}
//        the effect's controller on the template's root; playTime (seconds, above 0 unless the kind
//        never ends by itself) is the template's own, fixPos the offset from where it is drawn. The
//        whirlwind and the frost also need a trigger BoxCollider2D on the root.
//   {"type": "EffectParticle"}
//        on the child that holds the effect's pieces; an Animator next to it plays the burst.
class EffectComponents {
  public:
    EffectComponents() = delete;

    static void Register();
};
