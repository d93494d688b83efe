#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/Enums.h"
#include "engine/core/Math.h"
#include "progress/GoodsPrice.h"

namespace engine {
class Node;
struct Sprite;
}  // namespace engine
struct UnlockTableData;

// What the shop, the information and upgrade screens and the coin and jewel shop share: their sheet, the
// currency icons, the price buttons and the unlock notes.
namespace shopui {

// The sheet of these screens (currency icons, price buttons, padlocks, stat icons, the base at each
// level, coin piles, effect pieces).
inline constexpr std::string_view kSheet = "MultipleSprite/Economy/Economy";

// The shop's colours.
inline constexpr engine::Color kPriceGold{1.0f, 0.78039217f, 0.1882353f, 1.0f};
inline constexpr engine::Color kLockedName{0.7294118f, 0.7019608f, 0.7019608f, 1.0f};
inline constexpr engine::Color kLockedFace{0.19607843f, 0.19607843f, 0.19607843f, 1.0f};
inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

std::shared_ptr<const engine::Sprite> EcoSprite(std::string_view name);
// "CommonIcon_40" for jewels, "CommonIcon_31" for coins, nullptr otherwise.
std::shared_ptr<const engine::Sprite> PointIcon(ePointType type);
// The base at a level ("A_{level}_rs").
std::shared_ptr<const engine::Sprite> BaseSprite(int level);

// A price button (its "m_iPointIcon", "m_tPrice" and optional "m_tBuy" caption): the currency icon and
// the amount on "CommonBtn_6", or without a price (top level) "MAX" on "CommonBtn_5" with the icon hidden
// and the amount at `maxX`. `locked` greys an open price too.
void SetPriceButton(engine::Node* button, const std::optional<GoodsPrice>& price, const std::string& caption,
                    bool locked = false, float maxX = 0.0f);
void SetTextColor(engine::Node* node, engine::Color color);
void SetImageColor(engine::Node* node, engine::Color color);
// Moves a part along x, keeping its y.
void SetX(engine::Node* node, float x);

// The head of a base or recharge panel ("m_iIcon0" the base at `level`, "m_iIcon1" the recharge icon,
// "m_tName", "m_tLevel").
void SetEtcHead(engine::Node& panel, eEtcType kind, int level);

// The shop's note on what unlocks a unit or skill: an endless score (UpgradeText 5 with the difficulty
// and the score) or a stage clear (UpgradeText 4 with the difficulty and the stage's running number).
// Skills write an endless difficulty by its name, units by its text. Empty without a row.
std::string UnlockNote(const UnlockTableData* row, bool skill);

// A whole amount with thousands separators ("12,500").
std::string Amount(std::int64_t amount);

}  // namespace shopui
