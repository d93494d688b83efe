/*
 * Builds short burst effects from a small table of kinds and plays them until they remove
 * themselves. addUIOneShotEffect creates a root node with one child per piece and, in the same
 * order, an array of motions; Setup hands that array to the component on the root. From then on
 * Advance adds time and Apply poses child i from entry i, so the order of children and the order
 * of array entries must stay in step.
 */
#include "lobby/EffectManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "lobby/ShopCommon.h"

namespace {

using Piece = UIOneShotEffect::Piece;

struct Kind {
    std::string_view name;
    float seconds;
    float size;          // the ring or swirl, interface units
    const char* centre;  // the sprite of the middle piece
    const char* spark;
    engine::Color tint;
    bool arrow;  // a rising arrow (level-ups)
};

constexpr std::array<Kind, 4> kKinds = {{
    {EffectManager::kLevelUp, 0.9f, 190.0f, "FxRing", "FxStar", {1.0f, 0.9f, 0.45f, 1.0f}, true},
    {EffectManager::kSkillUp, 0.8f, 170.0f, "FxRing", "FxStar", {0.85f, 0.7f, 1.0f, 1.0f}, true},
    {EffectManager::kSkillUpPop, 0.9f, 240.0f, "FxRing", "FxStar", {0.85f, 0.7f, 1.0f, 1.0f}, false},
    {EffectManager::kDraw, 0.7f, 120.0f, "FxSwirl", "FxStar", {1.0f, 1.0f, 1.0f, 1.0f}, false},
}};

// With the centre piece and the arrow this makes 1 + 1 + 8 = 10 pieces, exactly kMaxPieces; a
// larger value is cut off by the loop bound below.
constexpr int kSparks = 8;

engine::Node& MakePiece(engine::Node& parent, const char* name, const char* sprite, float size,
                        engine::Color tint) {
    engine::Node& piece = parent.CreateChild(name);
    auto& rect = piece.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({size, size});
    auto& image = piece.AddComponent<engine::Image>();
    image.SetSprite(shopui::EcoSprite(sprite));
    image.SetColor(tint);
    // The burst lies over live interface, so its images must not catch presses meant for the
    // controls beneath.
    image.SetRaycastTarget(false);
    return piece;
}

// Starts fast and slows towards the end: t = 0.5 already gives 0.75.
float EaseOut(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}

}  // namespace

engine::Node* EffectManager::addUIOneShotEffect(std::string_view kind, engine::Node& parent,
                                                engine::Vec3 position, std::string_view sortingLayer) {
    const auto found =
        std::find_if(kKinds.begin(), kKinds.end(), [kind](const Kind& k) { return k.name == kind; });
    if (found == kKinds.end()) {
        engine::Log::Warning("no interface effect '" + std::string(kind) + "'");
        return nullptr;
    }
    engine::Node& root = parent.CreateChild("Fx_" + std::string(kind));
    root.SetTag(std::string(sortingLayer));
    root.AddComponent<engine::RectTransform>().SetSizeDelta({found->size, found->size});
    root.SetLocalPosition(position);
    root.SetAsLastSibling();

    std::array<Piece, UIOneShotEffect::kMaxPieces> pieces{};
    int count = 0;
    MakePiece(root, "Centre", found->centre, found->size, found->tint);
    pieces[count++] = Piece{{}, {}, 0.3f, 1.3f, kind == kDraw ? 300.0f : 0.0f, 0.0f};
    if (found->arrow) {
        MakePiece(root, "Arrow", "FxArrowUp", found->size * 0.45f, {1, 1, 1, 1});
        // For a size of 190 the arrow climbs from y = -38 to y = 85.5, starting after a tenth of
        // the run.
        pieces[count++] =
            Piece{{0, -found->size * 0.2f, 0}, {0, found->size * 0.45f, 0}, 0.8f, 1.0f, 0.0f, 0.1f};
    }
    for (int i = 0; i < kSparks && count < UIOneShotEffect::kMaxPieces; ++i) {
        // Sparks sit 45 degrees apart, with the whole circle turned by 0.3 radians.
        const float angle = static_cast<float>(i) * 6.2831853f / kSparks + 0.3f;
        // The reach cycles through 0.45, 0.57 and 0.69 of the size, so neighbouring sparks end at
        // different distances; the delay below cycles through four steps in the same way.
        const float reach = found->size * (0.45f + 0.12f * static_cast<float>(i % 3));
        MakePiece(root, "Spark", found->spark, found->size * 0.22f, found->tint);
        pieces[count++] = Piece{{},     {std::cos(angle) * reach, std::sin(angle) * reach, 0},
                                1.0f,   0.3f,
                                180.0f, 0.05f * static_cast<float>(i % 4)};
    }
    // Setup comes after the last MakePiece because it poses the children at once, which gives them
    // their starting look before the first Update.
    root.AddComponent<UIOneShotEffect>().Setup(found->seconds, count, pieces);
    return &root;
}

void UIOneShotEffect::Setup(float seconds, int pieceCount, const std::array<Piece, kMaxPieces>& pieces) {
    // Apply divides by the length, so it must stay above zero.
    m_fLength = seconds > 0.0f ? seconds : 0.01f;
    m_nPieces = std::min(pieceCount, kMaxPieces);
    m_Pieces = pieces;
    m_fTime = 0.0f;
    Apply();
}

void UIOneShotEffect::Update() {
    Advance(engine::FrameClock::Instance().UnscaledDeltaTime());
}

void UIOneShotEffect::Advance(float seconds) {
    m_fTime += seconds;
    if (m_fTime >= m_fLength) {
        // Returns straight after asking for destruction, so a finished effect is not posed again.
        Owner().Destroy();
        return;
    }
    Apply();
}

void UIOneShotEffect::Apply() {
    engine::Node& root = Owner();
    const float run = std::clamp(m_fTime / m_fLength, 0.0f, 1.0f);
    for (int i = 0; i < m_nPieces && static_cast<std::size_t>(i) < root.ChildCount(); ++i) {
        const Piece& p = m_Pieces[static_cast<std::size_t>(i)];
        engine::Node* piece = root.Child(static_cast<std::size_t>(i));
        // Rescales the run so that a delayed piece still goes from 0 to 1: delay 0.1 at run 0.55
        // gives 0.45 / 0.9 = 0.5. A delay of 1 or more would divide by zero or less, so it stays
        // at the start.
        const float local =
            p.delay >= 1.0f ? 0.0f : std::clamp((run - p.delay) / (1.0f - p.delay), 0.0f, 1.0f);
        const float eased = EaseOut(local);
        piece->SetLocalPosition(
            {p.from.x + (p.to.x - p.from.x) * eased, p.from.y + (p.to.y - p.from.y) * eased, 0});
        const float scale = p.scaleFrom + (p.scaleTo - p.scaleFrom) * eased;
        piece->SetLocalScale({scale, scale, 1.0f});
        piece->SetLocalEulerAngles({0, 0, p.turn * eased});
        if (auto* image = piece->GetComponent<engine::Image>()) {
            // The colour is read back to keep the tint's red, green and blue; alpha is replaced.
            // It is 0.5 at local 0.1, full from 0.2 to 0.5, and back to 0.5 at 0.75.
            engine::Color c = image->GetColor();
            // In quickly, out over the last half.
            c.a = run < p.delay ? 0.0f : std::min(1.0f, std::min(local * 5.0f, 2.0f * (1.0f - local)));
            image->SetColor(c);
        }
    }
}
