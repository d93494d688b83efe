// The battle manager's effect pools: one list of pooled effect objects per effect kind, filled at
// set-up and grown when every object of a kind is busy (but for the hits, whose oldest is played again),
// and the list of effects playing now.
#include <algorithm>
#include <bit>
#include <string>

#include "battle/BattleEventSink.h"
#include "battle/BattleManager.h"
#include "battle/EffectParticleControl.h"
#include "battle/Unit.h"
#include "data/DataError.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Template.h"
#include "engine/ui/TemplateLoader.h"

namespace {

// The hits of blows that play at once, per side, and so the size each hit pool is made at. A crowded
// fight lands more than this within one hit's play time, most of them on units already flashing, where
// a new hit covers the ones beneath it; there the oldest hit of the kind ends early and plays the new
// one, so the pool never grows in a battle. Past about 80 a side the extra bursts only pile onto
// flashes already showing, while each costs its animation every frame.
constexpr int kHitsPlayingCap = 80;

bool CapsPlaying(eEffect effect) {
    return effect == eEffect::Hit_B || effect == eEffect::Hit_R;
}

// Objects made at set-up for the kinds a busy field plays many of at once (every hit, death, summon and
// lasting mark), so that a running battle seldom has to grow a pool; every other kind starts with
// baseCreateEffectCount and grows like the rest when it runs dry.
int BusyKindCount(eEffect effect) {
    switch (effect) {
        case eEffect::Hit_B:
        case eEffect::Hit_R:
            return kHitsPlayingCap;
        case eEffect::Ghost:
        case eEffect::Poison:
        case eEffect::Slow:
        case eEffect::Haste:
        case eEffect::Stun:
        case eEffect::Lightning:
            return 8;
        case eEffect::Summons_00:
        case eEffect::Summons_01:
            return 4;
        default:
            return 0;
    }
}

// Words of the free bits of a pool of `objects`.
std::size_t FreeWords(std::size_t objects) {
    return (objects + 63) / 64;
}

std::string EffectPath(eEffect effect) {
    std::string path(BattleManager::resPathEffect);
    path.replace(path.find("{0}"), 3, EnumName(effect));
    return path;
}

}  // namespace

void BattleManager::CreateEffectPool() {
    effectRoutines.Start(Owner().Id());
    for (eEffect effect : EnumValues<eEffect>()) {
        if (!dicEffectBaseObj.count(effect))
            dicEffectBaseObj.emplace(effect, engine::TemplateLoader::Instance().Load(EffectPath(effect)));
        EffectKindPool& kind = EffectKind(effect);
        const int count = std::max(baseCreateEffectCount, BusyKindCount(effect));
        kind.objects->reserve(static_cast<std::size_t>(count) * 4);
        kind.free.reserve(FreeWords(static_cast<std::size_t>(count) * 4));
        for (int i = static_cast<int>(kind.objects->size()); i < count; ++i) MakeEffect(effect);
    }
}

BattleManager::EffectKindPool& BattleManager::EffectKind(eEffect _effect) {
    EffectKindPool& kind = effectKindPools_[static_cast<std::size_t>(EnumToInt(_effect))];
    if (!kind.objects) kind.objects = &dicEffectPool[_effect];
    return kind;
}

ParticleControl& BattleManager::MakeEffect(eEffect _effect) {
    auto loaded = dicEffectBaseObj.find(_effect);
    if (loaded == dicEffectBaseObj.end())
        loaded =
            dicEffectBaseObj.emplace(_effect, engine::TemplateLoader::Instance().Load(EffectPath(_effect)))
                .first;
    engine::Node* parent = trEffectObjs ? trEffectObjs : &Owner();
    engine::Node& node = loaded->second->Instantiate(*parent);
    node.SetName(std::string(EnumName(_effect)));
    ParticleControl* control = node.GetComponent<ParticleControl>();
    if (!control)
        throw DataError(
            DataError::Where{EffectPath(_effect), {}, {}, {}},
            "an effect template needs an effect controller (ParticleNormal, ParticleFollow, ...)");
    control->effectKind = _effect;
    EffectKindPool& kind = EffectKind(_effect);
    control->poolIndex_ = kind.objects->size();
    kind.objects->push_back(control);
    if (kind.free.size() < FreeWords(kind.objects->size())) kind.free.push_back(0);
    // Parks it, which marks it free.
    control->Prepare();
    return *control;
}

void BattleManager::MarkEffectUseAble(const ParticleControl& _sc) {
    EffectKindPool& kind = effectKindPools_[static_cast<std::size_t>(EnumToInt(_sc.effectKind))];
    const std::size_t index = _sc.poolIndex_;
    if (!kind.objects || index >= kind.objects->size() || (*kind.objects)[index] != &_sc) return;
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    if (_sc.isUseAble)
        kind.free[index / 64] |= bit;
    else
        kind.free[index / 64] &= ~bit;
}

ParticleControl& BattleManager::TakeFreeEffect(eEffect _effect) {
    EffectKindPool& kind = EffectKind(_effect);
    for (std::size_t word = 0; word < kind.free.size(); ++word)
        if (kind.free[word])
            return *(*kind.objects)[word * 64 + static_cast<std::size_t>(std::countr_zero(kind.free[word]))];
    if (CapsPlaying(_effect) && kind.objects->size() >= static_cast<std::size_t>(kHitsPlayingCap)) {
        // The playing list is in play order, so the first of the kind is the one that shows least.
        if (ParticleControl* control = listNowPlayEffect.FirstOf(_effect)) {
            // Not parked in between: it shows on, and its play starts the burst again.
            control->StopCheckParticleState();
            RemoveNowPlayEffect(*control);
            return *control;
        }
    }
    return MakeEffect(_effect);
}

void BattleManager::EffectPlayNormal(eEffect _effect, engine::Vec3 _drawPos, float _playTime,
                                     bool _bReverse) {
    events_->OnEffect(_effect, _drawPos);
    TakeFreeEffect(_effect).PlayParticleNormal(_drawPos, _playTime, _bReverse);
}

void BattleManager::EffectPlayFollow(eEffect _effect, Unit& _scUnitTarget, float _playTime) {
    engine::Node* follow =
        _effect == eEffect::Stun && _scUnitTarget.trHpBarPos ? _scUnitTarget.trHpBarPos : _scUnitTarget.tr;
    if (!follow) return;
    events_->OnEffect(_effect, follow->Position());
    TakeFreeEffect(_effect).PlayParticleFollow(_scUnitTarget, *follow, _playTime);
}

void BattleManager::EffectPlayFollowObj(eEffect _effect, engine::Node& _trDrawPos, float _playTime) {
    events_->OnEffect(_effect, _trDrawPos.Position());
    TakeFreeEffect(_effect).PlayParticleFollowObj(_trDrawPos, _playTime);
}

ParticleControl* BattleManager::EffectPlayUnitBuff(eEffect _effect, Unit& _scUnitTarget) {
    if (!_scUnitTarget.tr) return nullptr;
    events_->OnEffect(_effect, _scUnitTarget.tr->Position());
    ParticleControl& control = TakeFreeEffect(_effect);
    control.PlayParticleUnitBuff(_scUnitTarget, *_scUnitTarget.tr);
    return &control;
}

void BattleManager::EffectPlayWhirlwind(float _skillValue1, float _skillValue2) {
    std::vector<ParticleControl*>& pool = *EffectKind(eEffect::Whirlwind).objects;
    if (pool.empty()) MakeEffect(eEffect::Whirlwind);
    ParticleControl& control = *pool.front();
    control.PlayparticleWhirlwind(_skillValue1, _skillValue2);
    events_->OnEffect(eEffect::Whirlwind, control.tr->Position());
}

void BattleManager::PlayProjectileHitEffect(eProjectileType _projectileType, Unit* _scUnitTarget,
                                            engine::Vec3 _drawPos) {
    switch (_projectileType) {
        case eProjectileType::ARROW_SMALL:
        case eProjectileType::ARROW_LARGE:
            return;
        case eProjectileType::SHAMAN_BALL:
            if (_scUnitTarget) EffectPlayFollow(eEffect::Shaman_Heal, *_scUnitTarget, 0.0f);
            PlaySoundEffect(eSound::Heal_apply_01);
            return;
        case eProjectileType::ICE_BALL_SMALL:
            EffectPlayNormal(eEffect::Ice_hit_S, _drawPos, 0.0f);
            PlaySoundEffect(eSound::Range_magicexpld_01);
            return;
        case eProjectileType::ICE_BALL_LARGE:
            EffectPlayNormal(eEffect::Ice_hit_L, _drawPos, 0.0f);
            PlaySoundEffect(eSound::Range_greatmagicexpld_01);
            return;
        case eProjectileType::ELECTRO_BALL:
            EffectPlayNormal(eEffect::Warlock_ball_hit, _drawPos, 0.0f);
            PlaySoundEffect(eSound::Range_lightningexpld_01);
            return;
        case eProjectileType::MAGIC_BALL_SMALL:
            EffectPlayNormal(eEffect::Magic_hit_S, _drawPos, 0.0f);
            PlaySoundEffect(eSound::Range_magicexpld_01);
            return;
        case eProjectileType::MAGIC_BALL_LARGE:
            EffectPlayNormal(eEffect::Magic_hit_L, _drawPos, 0.0f);
            PlaySoundEffect(eSound::Range_greatmagicexpld_01);
            return;
        case eProjectileType::CANNON_BULLLET:
            EffectPlayNormal(eEffect::CANNONTOWER_Hit, _drawPos, 0.0f);
            PlaySoundEffect(eSound::Range_cannonexpld_01);
            return;
    }
}

void BattleManager::AddListNowPlayEffect(ParticleControl& _sc) {
    listNowPlayEffect.PushBack(_sc);
}

void BattleManager::RemoveNowPlayEffect(ParticleControl& _sc) {
    listNowPlayEffect.Remove(_sc);
}

void BattleManager::RemoveAllNowPlayEffect() {
    // Last to first; each return takes its effect off the list.
    while (!listNowPlayEffect.empty()) {
        ParticleControl* control = listNowPlayEffect.back();
        control->ResetParticle();
        listNowPlayEffect.Remove(*control);
    }
}
