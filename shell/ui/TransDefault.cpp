#include "shell/ui/TransDefault.h"

#include "shell/ui/Trans.h"

void TransDefault::Skip() {
    SetFinalObject();
    m_delayMax = 0.0f;
    m_delayValue = 0.0f;
    m_valueTimer = m_EndTimer;
}

void TransDefault::Init() {
    StartDel = nullptr;
    UpdateDel = nullptr;
    EndDel = nullptr;
    m_StartTimer = 0.0f;
    m_EndTimer = 0.0f;
    m_valueTimer = 0.0f;
    m_delayValue = 0.0f;
    m_delayMax = 0.0f;
    type = TransType::linear;
    m_playmode = PlayMode::once;
    Rearm();
}

void TransDefault::Timer(float duration) {
    m_StartTimer = 0.0f;
    m_valueTimer = 0.0f;
    m_EndTimer = duration;
    Rearm();
}

void TransDefault::delayTimer(float delay) {
    m_delayValue = 0.0f;
    m_delayMax = delay;
    Rearm();
}

float TransDefault::GetEasingFunction() const {
    EasingFunction curve = type ? type : TransType::linear;
    return curve(m_StartTimer, 1.0f, m_valueTimer / m_EndTimer);
}

// Each callback runs from a copy: it may set up a new tween on this very channel, which replaces the
// callback while it is still running.
void TransDefault::CallStartFuncion() {
    if (!StartDel || !ParantTrans) return;
    TransDel callback = StartDel;
    callback(*ParantTrans);
}

void TransDefault::CallUpdateFuncion() {
    if (!UpdateDel || !ParantTrans) return;
    TransDel callback = UpdateDel;
    callback(*ParantTrans);
}

void TransDefault::CallEndFuncion() {
    if (!EndDel || !ParantTrans) return;
    TransDel callback = EndDel;
    callback(*ParantTrans);
}

bool TransDefault::Update(float deltaTime) {
    if (m_bRunEnded) return false;
    if (m_delayValue < m_delayMax) {
        m_delayValue += deltaTime;
        if (m_delayValue < m_delayMax) return true;
        // The part of this step beyond the delay already counts for the run.
        deltaTime = m_delayValue - m_delayMax;
        CallStartFuncion();
    }
    m_valueTimer += deltaTime;
    if (m_valueTimer < m_EndTimer) {
        SetObjectChange();
    } else {
        switch (m_playmode) {
            case PlayMode::Loop:
                SetStartObject();
                m_valueTimer = 0.0f;
                break;
            case PlayMode::DelayWithLoop:
                m_delayValue = 0.0f;
                SetStartObject();
                m_valueTimer = 0.0f;
                break;
            case PlayMode::once:
            default:
                SetFinalObject();
                // Before the callback, which may set up the next run on this channel.
                m_bRunEnded = true;
                CallEndFuncion();
                break;
        }
    }
    CallUpdateFuncion();
    return IsBusy();
}
