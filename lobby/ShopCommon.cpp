/*
 * Turns shop values into sprites, colours and texts on nodes the caller passes in. EcoSprite
 * fetches pictures by name from one sheet; PointIcon and BaseSprite build on it, and the price
 * button and panel head combine them with the text helpers. The functions share no state, except
 * that SetPriceButton leaves a component on each amount node to remember where it belongs.
 */
#include "lobby/ShopCommon.h"

#include "data/DefineClass.h"
#include "data/StageData.h"
#include "data/TextData.h"
#include "data/UnlockTableData.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceError.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/StageInfoIcons.h"

namespace shopui {

namespace {

// Where a price button's amount sits in its layout.
class AmountHome : public engine::Component {
  public:
    // Kept on the amount node itself, so each button has its own values and they last as long as
    // the node.
    engine::Vec2 position{};
    engine::Vec2 anchorMin{};
    engine::Vec2 anchorMax{};
};

}  // namespace

// Both failures end in null: a name the sheet lacks leaves a debug line, and a ResourceError is
// caught and logged here, so one missing picture does not stop a screen from being built.
std::shared_ptr<const engine::Sprite> EcoSprite(std::string_view name) {
    try {
        auto sprite = engine::SpriteSheetCache::Instance().FindSprite(kSheet, name);
        if (!sprite) engine::Log::Debug("the economy sheet has no '" + std::string(name) + "'");
        return sprite;
    } catch (const engine::ResourceError& error) {
        engine::Log::Error(error.what());
        return nullptr;
    }
}

std::shared_ptr<const engine::Sprite> PointIcon(ePointType type) {
    if (type == ePointType::JEWEL) return EcoSprite("CommonIcon_40");
    if (type == ePointType::COIN) return EcoSprite("CommonIcon_31");
    return nullptr;
}

std::shared_ptr<const engine::Sprite> BaseSprite(int level) {
    return EcoSprite("A_" + std::to_string(level) + "_rs");
}

void SetTextColor(engine::Node* node, engine::Color color) {
    if (!node) return;
    // The node's own text is preferred; failing that, one from the nodes below it is coloured.
    auto* text = node->GetComponent<engine::Text>();
    if (!text) text = node->GetComponentInChildren<engine::Text>(true);
    if (text) text->SetColor(color);
}

void SetImageColor(engine::Node* node, engine::Color color) {
    if (auto* image = node ? node->GetComponent<engine::Image>() : nullptr) image->SetColor(color);
}

void SetX(engine::Node* node, float x) {
    if (auto* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr)
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

void SetPriceButton(engine::Node* button, const std::optional<GoodsPrice>& price, const std::string& caption,
                    bool locked, float maxX) {
    if (!button) return;
    engine::Node* icon = button->Find("m_iPointIcon");
    engine::Node* amount = button->Find("m_tPrice");
    engine::Node* label = button->Find("m_tBuy");
    // The amount's place in the layout is remembered the first time, so MAX can move it and a price put it
    // back.
    auto* home = amount ? amount->GetComponent<AmountHome>() : nullptr;
    // Must run before the amount is moved further down. If it ran later, the place used for MAX
    // would be remembered as the home.
    if (amount && !home) {
        home = &amount->AddComponent<AmountHome>();
        if (auto* rect = amount->GetComponent<engine::RectTransform>()) {
            home->position = rect->AnchoredPosition();
            home->anchorMin = rect->AnchorMin();
            home->anchorMax = rect->AnchorMax();
        }
    }
    // The caption needs both words and a price, so it disappears at the top level.
    entryui::SetShown(label, label != nullptr && !caption.empty() && price.has_value());
    if (label) entryui::SetText(label, caption);
    if (price) {
        // A locked price shares its background with MAX but keeps its icon and amount.
        entryui::SetImage(button, EcoSprite(locked ? "CommonBtn_5" : "CommonBtn_6"));
        entryui::SetShown(icon, true);
        entryui::SetImage(icon, PointIcon(price->m_ePointType));
        entryui::SetText(amount, Amount(price->m_nAmount));
    } else {
        entryui::SetImage(button, EcoSprite("CommonBtn_5"));
        entryui::SetShown(icon, false);
        entryui::SetText(amount, "MAX");
    }
    if (auto* rect = amount ? amount->GetComponent<engine::RectTransform>() : nullptr) {
        if (price) {
            // The position is measured from the anchors, so the two are always restored as a pair.
            // Here home cannot be null, since the block above gives one to every amount node.
            rect->SetAnchors(home->anchorMin, home->anchorMax);
            rect->SetAnchoredPosition(home->position);
        } else {
            // MAX stands alone, measured from the button's middle.
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            // Just x is replaced; the height remains the one remembered from the layout.
            rect->SetAnchoredPosition({maxX, home->position.y});
        }
    }
    SetTextColor(amount, kWhite);
}

// Any kind other than BASE is treated as recharge. The level picks the picture for the base alone,
// while the recharge icon stays as the layout has it.
void SetEtcHead(engine::Node& panel, eEtcType kind, int level) {
    const TextData& texts = TextData::Instance();
    const bool base = kind == eEtcType::BASE;
    entryui::SetShown(entryui::Part(panel, "m_iIcon0"), base);
    entryui::SetShown(entryui::Part(panel, "m_iIcon1"), !base);
    if (base) entryui::SetImage(entryui::Part(panel, "m_iIcon0"), BaseSprite(level));
    entryui::SetText(panel, "m_tName", texts.UpgradeText(base ? 12 : 13));
    entryui::SetText(panel, "m_tLevel", TextData::Format(TextData::StatInfoText[8], level));
}

std::string UnlockNote(const UnlockTableData* row, bool skill) {
    if (!row) return {};
    const TextData& texts = TextData::Instance();
    // Tested first because an endless row is described by its score, whereas other rows have their
    // index turned into a world and a stage.
    if (row->m_nStageIndex == DefineClass::ENDLESS_STAGE_IDX) {
        const std::string difficulty =
            skill ? std::string(EnumName(row->m_eDungeonType)) : texts.set_DiffiText(row->m_eDungeonType);
        return TextData::Format(texts.UpgradeText(5), difficulty, row->m_nEndlessScore);
    }
    // World 3, stage 4 is written as (3 - 1) * 12 + 4 = 28, the same count the result screen uses
    // in its title.
    const StageData stage(row->m_nStageIndex);
    return TextData::Format(texts.UpgradeText(4), texts.set_DiffiText(row->m_eDungeonType),
                            (stage.worldNum() - 1) * 12 + stage.stageNum());
}

std::string Amount(std::int64_t amount) {
    return TextData::Format("{0:#,0}", amount);
}

}  // namespace shopui
