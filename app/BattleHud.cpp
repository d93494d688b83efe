/*
 * Copies battle state onto screen parts in each LateUpdate: the energy fill, the timer backings,
 * the quit icon, the text shadows and the toast heights. AddShadow is called while the screen is
 * being laid out and stores pairs of texts; SyncShadows later walks those pairs and brings each
 * copy in line with its source. OnEnable and OnDisable form a pair around two application
 * listeners, whose ids are kept so that they can be removed. The component reads the BattleManager
 * from its own node, so both must sit on the same one.
 */
#include "app/BattleHud.h"

#include "battle/BattleCameraBgFar.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleManager.h"
#include "battle/EnergyGage.h"
#include "engine/backend/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {

// Returns the first match in root order, inactive nodes included through the true argument, or
// null when no root holds a T.
template <class T>
T* FindInScene(const engine::Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (T* found = scene.Root(i)->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// Advance of a character as a share of the font size: wide for the ideographs, kana and hangul, none
// for the marks that sit on a Thai letter, about half for the rest.
float Advance(char32_t c) {
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF00 && c <= 0xFFEF))
        return 1.0f;
    if (c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E)) return 0.0f;
    if (c == U' ') return 0.3f;
    if (c >= U'A' && c <= U'Z') return 0.66f;
    return 0.56f;
}

}  // namespace

float BattleHud::ToastHeight(std::string_view text, int fontSize, float width) {
    const float size = static_cast<float>(fontSize);
    int lines = 1;
    float lineWidth = 0.0f, wordWidth = 0.0f;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 sequence gives its length, and 0x7F >> length keeps its payload
        // bits: 0x1F for two bytes, 0x0F for three. A sequence cut off at the end of the text is
        // read as far as it goes, and i then passes the size and ends the loop.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (c == U'\n') {
            ++lines;
            lineWidth = wordWidth = 0.0f;
            continue;
        }
        const float advance = Advance(c) * size;
        // Ideographs break anywhere; other words move to the next line whole.
        const bool breakable = c == U' ' || Advance(c) >= 1.0f;
        // The unfinished word counts towards the line, so it can still move down whole. At size 20
        // and width 100, "aaaaa " takes 62 units; the fourth letter of "bbbbb" would reach 106.8,
        // so a second line starts with 44.8 units of that word.
        if (lineWidth + wordWidth + advance > width) {
            ++lines;
            if (breakable || wordWidth + advance > width) {
                // A word longer than the line breaks between characters.
                if (!breakable) wordWidth = 0.0f;
                lineWidth = 0.0f;
            } else {
                lineWidth = 0.0f;
                wordWidth += advance;
                continue;
            }
        }
        if (breakable) {
            lineWidth += wordWidth + advance;
            wordWidth = 0.0f;
        } else {
            wordWidth += advance;
        }
    }
    // One line at size 20 gives 26 + 18 = 44, just the minimum; two lines give 70.
    constexpr float kLineSkip = 1.3f, kMargin = 18.0f, kSmallest = 44.0f;
    return std::max(kSmallest, static_cast<float>(lines) * size * kLineSkip + kMargin);
}

void BattleHud::AddShadow(engine::Text& text) {
    // Beyond kMaxShadows the text simply stays without a shadow.
    if (shadowCount_ >= kMaxShadows) return;
    engine::Node& owner = text.Owner();
    engine::Node* parent = owner.Parent();
    const auto* rect = owner.GetComponent<engine::RectTransform>();
    if (!parent || !rect) return;
    engine::Node& node = parent->CreateChild(owner.Name() + "Shadow");
    // Taking the text's own index pushes the text one place up, so the shadow is drawn right
    // before it. Index and rectangle are copied once, so place and order the text before calling
    // this.
    node.SetSiblingIndex(owner.SiblingIndex());
    auto& copy = node.AddComponent<engine::RectTransform>();
    copy.SetAnchors(rect->AnchorMin(), rect->AnchorMax());
    copy.SetPivot(rect->Pivot());
    copy.SetSizeDelta(rect->SizeDelta());
    // Two units at the reference size: a clear edge without a blurred double.
    constexpr engine::Vec2 kOffset{2.0f, -2.0f};
    copy.SetAnchoredPosition(rect->AnchoredPosition() + kOffset);
    auto& shadow = node.AddComponent<engine::Text>();
    shadow.SetFontSize(text.FontSize());
    shadow.SetAlignment(text.Alignment());
    shadow.SetBold(text.Bold());
    shadow.SetBestFit(text.BestFit());
    shadow.SetRichText(false);
    shadow.SetColor(engine::Color::FromBytes(20, 12, 6, 220));
    shadow.SetRaycastTarget(false);
    shadows_[shadowCount_++] = {&text, &shadow};
}

void BattleHud::SyncShadows() {
    for (std::size_t i = 0; i < shadowCount_; ++i) {
        const Shadowed& pair = shadows_[i];
        // The shadow is a sibling of the text, not its child, so hiding the text does not hide it.
        // A fully transparent text counts as hidden too.
        const bool shown = pair.text->Owner().ActiveInHierarchy() && pair.text->GetColor().a > 0.0f;
        if (pair.shadow->Owner().ActiveSelf() != shown) pair.shadow->Owner().SetActive(shown);
        if (!shown) continue;
        // Colour markup stays with the number; the shadow is one dark colour.
        plain_.clear();
        bool inTag = false;
        for (char c : pair.text->GetText()) {
            // "<color=red>12</color>" leaves "12"; a '<' that is not closed drops the rest of the
            // text.
            if (c == '<') inTag = true;
            if (!inTag) plain_.push_back(c);
            if (c == '>') inTag = false;
        }
        if (pair.shadow->GetText() != plain_) pair.shadow->SetText(plain_);
        if (pair.shadow->FontSize() != pair.text->FontSize()) pair.shadow->SetFontSize(pair.text->FontSize());
    }
}

void BattleHud::OnEnable() {
    plain_.reserve(64);
    engine::Application& app = engine::Application::Instance();
    pauseListener_ = app.AddPauseListener([](bool paused) {
        if (!paused) return;
        if (BattleManager* manager = BattleManager::Instance()) manager->RequestPause();
    });
    engine::Scene* scene = &Owner().GetScene();
    // The scene pointer is captured raw, so OnDisable has to remove this listener before the scene
    // goes away.
    resizeListener_ = app.AddResizeListener([scene](int, int) {
        BattleManager* manager = BattleManager::Instance();
        if (!manager) return;
        manager->BattleChangeResolution();
        if (BgFarCamera* far = FindInScene<BgFarCamera>(*scene)) far->StartCamera();
        if (BattleCameraScroll* scroll = FindInScene<BattleCameraScroll>(*scene)) scroll->StartCamera();
    });
}

void BattleHud::OnDisable() {
    engine::Application& app = engine::Application::Instance();
    app.RemovePauseListener(pauseListener_);
    app.RemoveResizeListener(resizeListener_);
    pauseListener_ = resizeListener_ = 0;
}

void BattleHud::LateUpdate() {
    const BattleManager* manager = Owner().GetComponent<BattleManager>();
    if (!manager) return;
    if (gaugeFill && manager->scEnergyGage) {
        const EnergyGage& gage = *manager->scEnergyGage;
        // A maximum of zero shows an empty gauge instead of dividing by zero; 50 of 200 fills
        // 0.25.
        gaugeFill->SetFillAmount(
            gage.max > 0 ? static_cast<float>(gage.iEnergy) / static_cast<float>(gage.max) : 0.0f);
    }
    if (timerBack) timerBack->Owner().SetActive(!manager->isEndlessMode);
    if (endlessBack) endlessBack->Owner().SetActive(manager->isEndlessMode);
    // The fallback goes in only while the icon is empty, so a picture set by the mode is kept.
    if (quitIcon && !quitIcon->GetSprite()) quitIcon->SetSprite(quitIconFallback);
    SyncShadows();
    if (toastHost) {
        constexpr float kTextInset = 40.0f;
        for (std::size_t i = 0; i < toastHost->ChildCount(); ++i) {
            engine::Node& line = *toastHost->Child(i);
            if (!line.ActiveSelf()) continue;
            auto* rect = line.GetComponent<engine::RectTransform>();
            const auto* text = line.GetComponentInChildren<engine::Text>(true);
            if (!rect || !text) continue;
            // The text area is narrower than the line by the inset: 720 - 40 = 680 units for a
            // toast of the standard width.
            const float height =
                ToastHeight(text->GetText(), text->FontSize(), rect->SizeDelta().x - kTextInset);
            if (rect->SizeDelta().y != height) rect->SetSizeDelta({rect->SizeDelta().x, height});
        }
    }
}
