/*
 * Takes one toast line from display to idle. ShowMsg sets the text and colours, rewinds the
 * counters and starts a routine that holds the line for the requested seconds, then blends
 * background and text towards zero alpha and ends in ResetToast. Routine and methods share the
 * member fields, so a message may take over a line that is still showing.
 */
#include "shell/ui/toastMsg.h"

#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

engine::Color Transparent(engine::Color c) {
    return {c.r, c.g, c.b, 0.0f};
}

engine::Color Blend(engine::Color from, engine::Color to, float t) {
    return {engine::Lerp(from.r, to.r, t), engine::Lerp(from.g, to.g, t), engine::Lerp(from.b, to.b, t),
            engine::Lerp(from.a, to.a, t)};
}

// Fifty steps of 0.02 add up to a hair below 1 in single precision; the fade is over all the same.
constexpr float kDone = 1.0f - 1e-5f;

}  // namespace

void toastMsg::Awake() {
    engine::Node& node = Owner();
    rTr = node.GetComponent<engine::RectTransform>();
    if (!rTr) rTr = &node.AddComponent<engine::RectTransform>();
    imgBg = node.GetComponentInChildren<engine::Image>(true);
    textMsg = node.GetComponentInChildren<engine::Text>(true);
    // The background's reset colour is captured once, here; the text's pair is rewritten by each
    // ShowMsg.
    if (auto* bg = imgBg.Get()) colorResetImgBg = bg->GetColor();
    colorTargetImgBg = Transparent(colorResetImgBg);
    if (auto* text = textMsg.Get()) colorResetTextMsg = text->GetColor();
    colorTargetTextMsg = Transparent(colorResetTextMsg);
}

float toastMsg::PosY() const {
    return Owner().LocalPosition().y;
}

void toastMsg::MoveUp(float dy) {
    engine::Vec3 p = Owner().LocalPosition();
    Owner().SetLocalPosition({p.x, p.y + dy, p.z});
}

void toastMsg::MoveToOrigin() {
    Owner().SetLocalPosition(engine::Vec3::Zero());
}

void toastMsg::ShowMsg(bool isWarning, std::string text, float seconds) {
    isUseAble = false;
    MoveToOrigin();
    colorResetTextMsg = isWarning ? kWarningColor : kNormalColor;
    colorTargetTextMsg = Transparent(colorResetTextMsg);
    if (auto* label = textMsg.Get()) {
        label->SetText(std::move(text));
        label->SetColor(colorResetTextMsg);
    }
    // A line taken over in the middle of its fade starts with its background whole again.
    if (auto* bg = imgBg.Get()) bg->SetColor(colorResetImgBg);
    // deltaTime is the time shown so far, not one frame's share. The routine continues from
    // whatever these fields hold, so they are rewound before it starts.
    deltaTime = 0.0f;
    progress = 0.0f;
    isShow = true;
    showTime = seconds;
    Owner().SetActive(true);
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    // Without this stop, an earlier routine would advance the same counters alongside the new one.
    scheduler.Stop(ien_ShowToastMsg);
    ien_ShowToastMsg = scheduler.Start(Owner().Id(), IE_ShowToastMsg());
}

engine::Routine toastMsg::IE_ShowToastMsg() {
    for (;;) {
        if (isShow) {
            deltaTime += engine::FrameClock::Instance().DeltaTime();
            if (deltaTime >= showTime) isShow = false;
        } else {
            // The hold is timed in seconds, the fade in frames: with increment 0.02 the blend is
            // drawn at 0, 0.02 and so on to 0.98, and the fiftieth addition passes kDone, so the
            // line is reset in that frame.
            const float t = engine::Clamp01(progress);
            if (auto* bg = imgBg.Get()) bg->SetColor(Blend(colorResetImgBg, colorTargetImgBg, t));
            if (auto* label = textMsg.Get()) label->SetColor(Blend(colorResetTextMsg, colorTargetTextMsg, t));
            progress += increment;
            if (progress >= kDone) {
                ResetToast();
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
}

void toastMsg::ResetToast() {
    engine::Scheduler::Instance().Stop(ien_ShowToastMsg);
    Owner().SetActive(false);
    if (auto* bg = imgBg.Get()) bg->SetColor(colorResetImgBg);
    // This is the last message's colour, red or white.
    if (auto* label = textMsg.Get()) label->SetColor(colorResetTextMsg);
    MoveToOrigin();
    isUseAble = true;
}
