/*
 * Writes numbers, texts, visibility and cool-downs to UI components, skipping null ones and
 * leaving a label alone when its text already matches.
 */
#include "battle/BattleLabel.h"

#include <charconv>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void BattleLabel::SetNumber(engine::Text* text, std::int64_t value) {
    if (!text) return;
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    SetText(text, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void BattleLabel::SetText(engine::Text* text, std::string_view value) {
    if (!text || text->GetText() == value) return;
    text->SetText(std::string(value));
}

void BattleLabel::SetShown(engine::Component* component, bool shown) {
    if (component) component->Owner().SetActive(shown);
}

bool BattleLabel::IsShown(const engine::Component* component) {
    return component && component->Owner().ActiveSelf();
}

void BattleLabel::ShowCoolDown(engine::Text* seconds, engine::Image* sweep, float coolTime, float elapsed) {
    // With 5 seconds of cool-down and 1.2 elapsed, 3.8 are left: the label shows 3 + 1 = 4 and the
    // sweep is filled to 0.76.
    const float left = coolTime - elapsed;
    if (seconds) SetNumber(seconds, static_cast<std::int32_t>(left) + 1);
    if (sweep) sweep->SetFillAmount(coolTime > 0.0f ? left / coolTime : 0.0f);
}
