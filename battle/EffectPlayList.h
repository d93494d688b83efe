#pragma once
#include <array>
#include <cstddef>
#include <iterator>

#include "data/Enums.h"

class ParticleControl;

// The effects playing now, in the order in which they started, each listed once. The list is threaded
// through the effects themselves, so listing and unlisting one costs the same however many play (a
// crowded fight has hundreds), and the effects of each kind are threaded the same way, so the one of a
// kind that started first is found at once. Allocation-free.
class EffectPlayList {
  public:
    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ParticleControl*;
        using difference_type = std::ptrdiff_t;
        using pointer = ParticleControl* const*;
        using reference = ParticleControl*;

        Iterator() = default;
        explicit Iterator(ParticleControl* at) : at_(at) {}
        ParticleControl* operator*() const { return at_; }
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

      private:
        ParticleControl* at_ = nullptr;
    };

    EffectPlayList() = default;
    EffectPlayList(const EffectPlayList&) = delete;
    EffectPlayList& operator=(const EffectPlayList&) = delete;
    // Unlists what is still listed; an effect destroyed while listed unlists itself first.
    ~EffectPlayList();

    bool Contains(const ParticleControl& effect) const;
    // Appends the effect, unless it is listed already (it then keeps its place).
    void PushBack(ParticleControl& effect);
    // Nothing happens to an effect that is not listed.
    void Remove(ParticleControl& effect);
    // The listed effect of this kind that was listed first, or nullptr.
    ParticleControl* FirstOf(eEffect kind) const;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    ParticleControl* front() const { return head_; }
    ParticleControl* back() const { return tail_; }
    // The index-th in play order; walks the list, for inspection rather than for every frame.
    ParticleControl* operator[](std::size_t index) const;
    Iterator begin() const { return Iterator(head_); }
    Iterator end() const { return Iterator(); }

  private:
    static constexpr std::size_t kKinds = EnumCount<eEffect>();

    ParticleControl* head_ = nullptr;
    ParticleControl* tail_ = nullptr;
    std::size_t size_ = 0;
    std::array<ParticleControl*, kKinds> kindHead_{};
    std::array<ParticleControl*, kKinds> kindTail_{};
};
