#pragma once
#include <functional>

#include "data/Enums.h"
#include "shell/ui/TransType.h"

class Trans;

// A tween callback; it receives the Trans of the animated object.
using TransDel = std::function<void(Trans&)>;

// One channel of an object's tween: a run of m_EndTimer seconds after a delay of m_delayMax seconds,
// eased by `type`, with callbacks at the start (only after a delay), on every step and at the end.
class TransDefault {
  public:
    explicit TransDefault(Trans* parent) : ParantTrans(parent) {}
    virtual ~TransDefault() = default;
    TransDefault(const TransDefault&) = delete;
    TransDefault& operator=(const TransDefault&) = delete;

    Trans* ParantTrans = nullptr;
    EasingFunction type = TransType::linear;
    float m_StartTimer = 0.0f;
    float m_EndTimer = 0.0f;
    float m_valueTimer = 0.0f;
    float m_delayValue = 0.0f;
    float m_delayMax = 0.0f;
    TransDel StartDel;
    TransDel UpdateDel;
    TransDel EndDel;
    PlayMode m_playmode = PlayMode::once;

    // Completes the run at once: the end value is written and the end callback follows on the next step.
    virtual void Skip();
    virtual void SetObjectChange() {}
    virtual void SetFinalObject() {}
    virtual void SetStartObject() {}

    // Callbacks cleared, timers and delay 0, easing linear, play mode once.
    void Init();
    // Starts a run of `duration` seconds from the beginning.
    void Timer(float duration);
    // Waits `delay` seconds (from now) before the run.
    void delayTimer(float delay);
    float delayTimer() const { return m_delayMax; }
    void playmode(PlayMode mode) { m_playmode = mode; }
    PlayMode playmode() const { return m_playmode; }

    bool TimerEndCheck() const { return m_delayValue >= m_delayMax && m_valueTimer >= m_EndTimer; }
    // The curve at the run's progress, from 0 towards 1.
    float GetEasingFunction() const;
    void CallStartFuncion();
    void CallUpdateFuncion();
    void CallEndFuncion();

    // One step of `deltaTime` scaled seconds. Answers whether the channel is still busy: waiting for its
    // delay or inside its run (a looping channel always is).
    bool Update(float deltaTime);
    bool IsBusy() const { return !m_bRunEnded; }

  protected:
    // A new run was set up: a channel whose run had ended steps again.
    void Rearm() { m_bRunEnded = false; }

  private:
    // Set when a `once` run has ended; the channel then rests until it is set up again, so that its end
    // value and end callback are applied exactly once while the object's other channels run on.
    bool m_bRunEnded = false;
};
