#pragma once

// Makes the battle's templates loadable: the physics layers of the two teams and their bases, the
// six spawn-line sorting layers, and the template component kinds of the battle together with the
// engine's "Animator" and "BoxCollider2D" kinds that battle templates use. Run once at start-up, and
// again after the engine's registries were reset (tests).
//
// Battle component kinds:
//   {"type": "UnitMelee"}, {"type": "UnitGun"}        a unit of that kind; the model's animator must
//        carry clips 0-5 and 17, the attack clip calling SetDamageMelee / SetDamageGunRange at its hit
//        frame, and children "trAtkCheckPos", "trHpBarPos" (and "trShotPos" for a gun)
//   {"type": "UnitRanged"}, {"type": "UnitHealer"}    a unit firing projectiles: its attack clip calls
//        ShotProjectile with the projectile type's name (a healer's fires SHAMAN_BALL), and it has a
//        child "trShotPos"
//   {"type": "ProjectileNormal" | "ProjectileHeal", "speed": N}    a projectile flying N units a second;
//        a damaging one needs a trigger BoxCollider2D
//   {"type": "BaseAlliance"}, {"type": "BaseEnemy"}, {"type": "BaseEnemyInfinite"}
//        a base; its first child is the picture that shakes, its animator's fall clip calls
//        PlayFallSound and, at its end, FallAniEnd
//   {"type": "HpBarBase" | "HpBarUnit", "sheet": "...", "fillAlliance": "...", "fillEnemy": "..."}
//        a health bar whose first child draws the fill; both fill sprites are required
class BattleComponents {
  public:
    BattleComponents() = delete;

    static void Register();
};
