#pragma once
#include <array>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

// The lobby's one-shot interface effects: a short burst drawn over a screen or popup where a purchase,
// a level-up or a redraw happened. Each kind has its own pieces from the economy sheet:
//   "Ch_Lv_Up"        a unit or the base levelled up: a gold ring, a rising arrow and sparks
//   "Skill_Up_Fx"     a skill levelled up on its information screen
//   "Skill_Up_PopFx"  a skill announced in the shop-item popup (larger)
//   "DrawEff"         a bonus ability redrawn: a turning violet swirl and sparks
// The effect removes itself when it has played; it runs on unscaled time, so a paused game still shows it.
namespace EffectManager {

inline constexpr std::string_view kLevelUp = "Ch_Lv_Up";
inline constexpr std::string_view kSkillUp = "Skill_Up_Fx";
inline constexpr std::string_view kSkillUpPop = "Skill_Up_PopFx";
inline constexpr std::string_view kDraw = "DrawEff";

// Plays the effect under `parent` at `position` (local, interface units), drawn over the parent's other
// children. `sortingLayer` names the interface layer the caller means ("cUI", "pUI", "popUI"); the
// effect is placed last among the parent's children, which is on top within that layer. An unknown kind
// is logged and plays nothing (nullptr).
engine::Node* addUIOneShotEffect(std::string_view kind, engine::Node& parent, engine::Vec3 position,
                                 std::string_view sortingLayer);

}  // namespace EffectManager

// The running effect: its pieces move from where they start to where they end, scaling, turning and
// fading, over the effect's length.
class UIOneShotEffect : public engine::Component {
  public:
    static constexpr int kMaxPieces = 10;
    struct Piece {
        engine::Vec3 from{};
        engine::Vec3 to{};
        float scaleFrom = 1.0f;
        float scaleTo = 1.0f;
        float turn = 0.0f;   // degrees over the whole run
        float delay = 0.0f;  // share of the run before the piece shows
    };
    void Setup(float seconds, int pieceCount, const std::array<Piece, kMaxPieces>& pieces);
    float Elapsed() const { return m_fTime; }
    float Length() const { return m_fLength; }
    // Moves the effect on by `seconds` (Update does this with the frame's unscaled time).
    void Advance(float seconds);

  protected:
    void Update() override;

  private:
    void Apply();
    float m_fTime = 0.0f;
    float m_fLength = 1.0f;
    int m_nPieces = 0;
    std::array<Piece, kMaxPieces> m_Pieces{};
};
