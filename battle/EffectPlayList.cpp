#include "battle/EffectPlayList.h"

#include "battle/EffectParticleControl.h"

EffectPlayList::Iterator& EffectPlayList::Iterator::operator++() {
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
    effect.playPrev_ = tail_;
    effect.playNext_ = nullptr;
    if (tail_)
        tail_->playNext_ = &effect;
    else
        head_ = &effect;
    tail_ = &effect;
    ++size_;

    const auto kind = static_cast<std::size_t>(EnumToInt(effect.effectKind));
    effect.kindPrev_ = kindTail_[kind];
    effect.kindNext_ = nullptr;
    if (kindTail_[kind])
        kindTail_[kind]->kindNext_ = &effect;
    else
        kindHead_[kind] = &effect;
    kindTail_[kind] = &effect;
}

void EffectPlayList::Remove(ParticleControl& effect) {
    if (effect.playList_ != this) return;
    effect.playList_ = nullptr;
    if (effect.playPrev_)
        effect.playPrev_->playNext_ = effect.playNext_;
    else
        head_ = effect.playNext_;
    if (effect.playNext_)
        effect.playNext_->playPrev_ = effect.playPrev_;
    else
        tail_ = effect.playPrev_;
    --size_;

    const auto kind = static_cast<std::size_t>(EnumToInt(effect.effectKind));
    if (effect.kindPrev_)
        effect.kindPrev_->kindNext_ = effect.kindNext_;
    else
        kindHead_[kind] = effect.kindNext_;
    if (effect.kindNext_)
        effect.kindNext_->kindPrev_ = effect.kindPrev_;
    else
        kindTail_[kind] = effect.kindPrev_;
    effect.playPrev_ = effect.playNext_ = effect.kindPrev_ = effect.kindNext_ = nullptr;
}

ParticleControl* EffectPlayList::FirstOf(eEffect kind) const {
    return kindHead_[static_cast<std::size_t>(EnumToInt(kind))];
}

ParticleControl* EffectPlayList::operator[](std::size_t index) const {
    ParticleControl* at = head_;
    for (; at && index > 0; --index) at = at->playNext_;
    return at;
}
