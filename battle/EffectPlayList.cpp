/*
 * Keeps the playing effects on two doubly linked threads, one over all of them and one per kind,
 * with the links stored in the effects themselves. Each effect's playList_ names the list it is
 * in, so membership is one pointer comparison, and PushBack and Remove update it together with
 * both threads. An effect's kind must not change while it is listed, because Remove picks the
 * kind's thread by it.
 */
#include "battle/EffectPlayList.h"

#include "battle/EffectParticleControl.h"
#include "battle/IntrusiveList.h"

EffectPlayList::Iterator& EffectPlayList::Iterator::operator++() {
    // The link is read from the current effect, so that effect must still be listed when the
    // iterator advances.
    at_ = at_->playNext_;
    return *this;
}

EffectPlayList::~EffectPlayList() {
    while (head_) Remove(*head_);
}

bool EffectPlayList::Contains(const ParticleControl& effect) const {
    return effect.playList_ == this;
}

void EffectPlayList::PushBack(ParticleControl& effect) {
    if (effect.playList_ == this) return;
    // An effect is in one list at a time.
    if (effect.playList_) effect.playList_->Remove(effect);
    effect.playList_ = this;
    intrusive::PushBack<&ParticleControl::playPrev_, &ParticleControl::playNext_>(head_, tail_, effect);
    ++size_;
    const auto kind = static_cast<std::size_t>(EnumToInt(effect.effectKind));
    intrusive::PushBack<&ParticleControl::kindPrev_, &ParticleControl::kindNext_>(kindHead_[kind],
                                                                                  kindTail_[kind], effect);
}

void EffectPlayList::Remove(ParticleControl& effect) {
    if (effect.playList_ != this) return;
    effect.playList_ = nullptr;
    intrusive::Unlink<&ParticleControl::playPrev_, &ParticleControl::playNext_>(head_, tail_, effect);
    --size_;
    const auto kind = static_cast<std::size_t>(EnumToInt(effect.effectKind));
    intrusive::Unlink<&ParticleControl::kindPrev_, &ParticleControl::kindNext_>(kindHead_[kind],
                                                                                kindTail_[kind], effect);
}

ParticleControl* EffectPlayList::FirstOf(eEffect kind) const {
    return kindHead_[static_cast<std::size_t>(EnumToInt(kind))];
}

ParticleControl* EffectPlayList::operator[](std::size_t index) const {
    ParticleControl* at = head_;
    // An index past the end gives nullptr.
    for (; at && index > 0; --index) at = at->playNext_;
    return at;
}
