/*
 * Lays out and skins the battle screen once, right after the scene is built: the registered
 * builder makes the scene, then hands its manager to Dress. Dress prepares background renderers
 * and cameras, then finds the UI root, adds the BattleHud and passes it through the functions that
 * place and style each group of controls. Those functions leave pointers and shadows in the hud,
 * which keeps them up to date while the battle runs. Order matters throughout, since sibling order
 * decides what is drawn on top and later passes skip images that already have a picture. Optional
 * parts are tested for null and left out when absent.
 */
#include "app/BattleView.h"

#include <string>
#include <vector>

#include "app/BattleHud.h"
#include "app/BattleKeys.h"
#include "battle/BattleCameraBgFar.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/BattleStart.h"
#include "battle/BattleTimer.h"
#include "battle/BattleTimerEndless.h"
#include "battle/BtnDoubleSpeed.h"
#include "battle/BtnPause.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSkill.h"
#include "battle/BtnSummon.h"
#include "battle/EnergyGage.h"
#include "engine/backend/Application.h"
#include "engine/backend/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/ui/ToastMsgManager.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr const char* kUiSheet = "MultipleSprite/UiBattle/UiBattle";

// The ground's top edge: the spawn lines (feet at 2.2 to 2.7) walk on the road just below it.
constexpr float kGroundTop = 3.3f;
constexpr float kGroundX = -2.0f;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCostColor = Color::FromBytes(255, 226, 120);
constexpr Color kOutline = Color::FromBytes(40, 26, 12);
constexpr const char* kKeysHelp =
    "Keys: 1-6 summon   Q W skills   R recharge   Space pause   D speed   Esc back";

// The bottom row in canvas units (reference 1024 x 640): six summon slots from the left edge, the
// recharge button in the right corner and the two skill buttons left of it. The canvas is never less
// than 1024 units wide, and the row fits that with a gap between the slots and the skills.
constexpr Vec2 kSlotSize{100, 116};
constexpr float kSlotGap = 6.0f;
constexpr float kMargin = 14.0f;
constexpr Vec2 kRechargeSize{136, 124};
constexpr float kSkillSize = 96.0f;
constexpr float kSkillPitch = 104.0f;
// 14 + 136 + 14 = 164 units from the right edge: the recharge button with a margin on both sides
// of it.
constexpr float kSkillsRight = kMargin + kRechargeSize.x + kMargin;
// The slots and their margins take 14 + 600 + 30 + 14 = 658 units, and 1024 - 164 - 200 = 660 are
// free left of the skills. Two units are to spare, so widening a slot or a gap stops the build
// here.
static_assert(kMargin + 6 * kSlotSize.x + 5 * kSlotGap + kMargin <=
                  1024.0f - kSkillsRight - (kSkillPitch + kSkillSize),
              "the bottom row fits a canvas 1024 units wide");

std::shared_ptr<const engine::Sprite> UiSprite(const char* name) {
    return engine::SpriteSheetCache::Instance().FindSprite(kUiSheet, name);
}

// Pins the node to a single anchor point, which makes the size delta its real size, and reuses a
// rectangle that is already there. The position runs from the anchor to the pivot, with y upwards:
// anchor and pivot {1, 0} with position {-14, 12} put the lower right corner 14 units left of and
// 12 above the parent's.
engine::RectTransform& Place(Node& node, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position) {
    auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) rect = &node.AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *rect;
}

// Fills the parent, less the inset on both sides: an inset of 6 gives a size delta of -12 on each
// axis.
engine::RectTransform& Stretch(Node& node, float inset = 0.0f) {
    auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) rect = &node.AddComponent<engine::RectTransform>();
    rect->StretchToParent();
    rect->SetSizeDelta({-2.0f * inset, -2.0f * inset});
    return *rect;
}

// Gives the node's existing image or adds one, so repeated calls on a node style the same image.
engine::Image& ImageOn(Node& node) {
    auto* image = node.GetComponent<engine::Image>();
    return image ? *image : node.AddComponent<engine::Image>();
}

// An image child drawn before the node's own children (a frame behind the parts).
engine::Image& Backing(Node& node, const char* name, const char* sprite, bool sliced) {
    Node& back = node.CreateChild(name);
    back.SetAsFirstSibling();
    Stretch(back);
    auto& image = back.AddComponent<engine::Image>();
    image.SetSprite(UiSprite(sprite));
    if (sliced) image.SetType(engine::Image::Type::Sliced);
    // The backing lies over the whole node and is decoration, so it stays out of hit testing.
    image.SetRaycastTarget(false);
    return image;
}

// Accepts null, so callers can pass an optional text straight in without a test. Hit testing is
// switched off so that a caption on a button does not take the click meant for it.
void StyleText(engine::Text* text, int size, Color color, engine::TextAnchor anchor, bool bold = true) {
    if (!text) return;
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(anchor);
    text->SetBold(bold);
    text->SetRaycastTarget(false);
}

// Sets content and style but no position; the caller has to Place or Stretch the node afterwards.
engine::Text& Label(Node& parent, const char* name, const std::string& content, int size, Color color,
                    engine::TextAnchor anchor) {
    Node& node = parent.CreateChild(name);
    auto& text = node.AddComponent<engine::Text>();
    StyleText(&text, size, color, anchor);
    text.SetText(content);
    return text;
}

// Connects a member function to the node's button, adding the button if needed. A button that
// already has a handler keeps both that handler and its name. The name is what
// BattleKeys::ClickNamed looks a button up by, so changing the string here means changing it
// there. The target is captured as a raw pointer; in the calls below it is a component of the same
// node as the button.
template <class T>
void BindClick(Node& node, const char* handlerName, T* target, void (T::*handler)(int)) {
    auto* button = node.GetComponent<engine::Button>();
    if (!button) button = &node.AddComponent<engine::Button>();
    if (button->HasHandler()) return;
    button->SetHandlerName(handlerName);
    button->SetHandler([target, handler](engine::Button&, int pressType) { (target->*handler)(pressType); });
}

void NoRaycast(engine::Image* image) {
    if (image) image->SetRaycastTarget(false);
}

// The sweep that shows the time left of a cool-down: full at its start, emptying clockwise from the top.
void CoolDownSweep(engine::Image* image) {
    if (!image) return;
    image->SetSprite(UiSprite("SlotShade"));
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::FillMethod::Radial360);
    // Origin 2 is the top. The fill runs counter-clockwise from there, so a falling amount opens
    // the gap clockwise: at 0.75 the quarter from twelve to three o'clock is clear.
    image->SetFillOrigin(2);
    image->SetFillClockwise(false);
    NoRaycast(image);
}

// Slots are 106 units apart: slot 0 starts at 0 and slot 5 at 530, ending at 630, the width that
// Dress gives the row. The slot number comes from the caller's count and decides the position
// alone.
void DressSummonButton(BtnSummon& button, int slot, BattleHud& hud) {
    Node& node = button.Owner();
    Place(node, {0, 0.5f}, {0, 0.5f}, kSlotSize, {static_cast<float>(slot) * (kSlotSize.x + kSlotGap), 0});
    ImageOn(node).SetSprite(UiSprite("SlotFrame"));
    ImageOn(node).SetType(engine::Image::Type::Sliced);
    // The frame image on the node itself stays a hit target, while the icon, sweep, shade and
    // labels on top of it are switched off, so a press anywhere on the slot counts for the button.
    BindClick(node, "OnBtnSummon", &button, &BtnSummon::OnBtnSummon);
    if (button.imgIconUnit) {
        // The faces' hats and horns reach past their pictures' edges: the icon keeps inside the frame.
        Place(button.imgIconUnit->Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {70, 70}, {0, 16});
        button.imgIconUnit->SetPreserveAspect(true);
        NoRaycast(button.imgIconUnit);
    }
    if (button.imgCoolTime) Place(button.imgCoolTime->Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {88, 88}, {0, 14});
    // Runs outside the null test above because CoolDownSweep makes its own.
    CoolDownSweep(button.imgCoolTime);
    if (button.textCoolTime)
        Place(button.textCoolTime->Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {88, 48}, {0, 14});
    StyleText(button.textCoolTime, 34, kWhite, engine::TextAnchor::MiddleCenter);
    if (button.imgIconEnergy) {
        Place(button.imgIconEnergy->Owner(), {0.5f, 0}, {0.5f, 0.5f}, {24, 24}, {-26, 16});
        button.imgIconEnergy->SetSprite(UiSprite("IconEnergy"));
        NoRaycast(button.imgIconEnergy);
    }
    if (button.textCost) Place(button.textCost->Owner(), {0.5f, 0}, {0.5f, 0.5f}, {64, 28}, {14, 16});
    StyleText(button.textCost, 24, kCostColor, engine::TextAnchor::MiddleLeft);
    if (button.imgDisable) {
        Stretch(button.imgDisable->Owner());
        button.imgDisable->SetSprite(UiSprite("SlotGrey"));
        NoRaycast(button.imgDisable);
    }
    if (button.textMax) Place(button.textMax->Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 40}, {0, 14});
    StyleText(button.textMax, 28, Color::FromBytes(255, 90, 70), engine::TextAnchor::MiddleCenter);
    // The parts were made before the frame; the disabled shade and the labels go on top of the sweep.
    for (engine::Graphic* top :
         std::initializer_list<engine::Graphic*>{button.textCoolTime, button.imgDisable, button.textMax})
        if (top) top->Owner().SetAsLastSibling();
    // Shadows come after the reordering because AddShadow takes the text's sibling index at that
    // moment; made earlier, they would stay behind the sweep while their texts moved up. The loop
    // above leaves the countdown lowest, the disabled shade over it and the "max" text on top.
    for (engine::Text* number : {button.textCost, button.textCoolTime, button.textMax})
        if (number) hud.AddShadow(*number);
}

// Two buttons 104 units apart, each 96 wide, leave a gap of 8.
void DressSkillButton(BtnSkill& button, int slot, BattleHud& hud) {
    Node& node = button.Owner();
    Place(node, {0, 0.5f}, {0, 0.5f}, {kSkillSize, kSkillSize}, {static_cast<float>(slot) * kSkillPitch, 0});
    BindClick(node, "OnBtnSkill", &button, &BtnSkill::OnBtnSkill);
    ImageOn(node).SetSprite(UiSprite("RoundButton"));
    if (button.imgIconSkill) {
        Stretch(button.imgIconSkill->Owner(), 6);
        NoRaycast(button.imgIconSkill);
    }
    if (button.imgCoolTime) Stretch(button.imgCoolTime->Owner(), 6);
    CoolDownSweep(button.imgCoolTime);
    // Has to follow CoolDownSweep, which puts in the square slot shade; the fill settings made
    // there stay in force for the round one.
    if (button.imgCoolTime) button.imgCoolTime->SetSprite(UiSprite("RoundShade"));
    if (button.textCoolTime) Stretch(button.textCoolTime->Owner());
    StyleText(button.textCoolTime, 32, kWhite, engine::TextAnchor::MiddleCenter);
    if (button.imgDisable) {
        Stretch(button.imgDisable->Owner(), 4);
        button.imgDisable->SetSprite(UiSprite("RoundShade"));
        NoRaycast(button.imgDisable);
    }
    if (button.textCoolTime) {
        // The countdown moves above the disabled shade first, then gets its shadow, which lands
        // between the two.
        button.textCoolTime->Owner().SetAsLastSibling();
        hud.AddShadow(*button.textCoolTime);
    }
}

void DressRecharge(BtnReCharge& recharge, BattleHud& hud) {
    Node& node = recharge.Owner();
    // The row is measured from the right corner here, so the button keeps its distance from that
    // edge on a wider canvas.
    Place(node, {1, 0}, {1, 0}, kRechargeSize, {-kMargin, 12});
    ImageOn(node).SetSprite(UiSprite("RechargeFrame"));
    ImageOn(node).SetType(engine::Image::Type::Sliced);
    BindClick(node, "OnBtnRecharge", &recharge, &BtnReCharge::OnBtnRecharge);
    // The level badge in the upper left corner.
    if (recharge.textNowLv) {
        // The badge is made under the button and the level text gets the same place and size, so
        // the number stands in the middle of the disc.
        Node& badge = node.CreateChild("imgLvBadge");
        Place(badge, {0, 1}, {0.5f, 0.5f}, {40, 40}, {18, -18});
        badge.AddComponent<engine::Image>().SetSprite(UiSprite("RoundButton"));
        badge.GetComponent<engine::Image>()->SetRaycastTarget(false);
        Place(recharge.textNowLv->Owner(), {0, 1}, {0.5f, 0.5f}, {40, 40}, {18, -18});
        StyleText(recharge.textNowLv, 22, kOutline, engine::TextAnchor::MiddleCenter);
        // The badge was created after the text and would cover it, so the text moves to the end.
        recharge.textNowLv->Owner().SetAsLastSibling();
    }
    if (recharge.textLvUpObj) {
        Place(*recharge.textLvUpObj, {0.5f, 0}, {0.5f, 0}, {120, 32}, {0, 6});
        Node& icon = recharge.textLvUpObj->CreateChild("imgIconEnergy");
        // The icon's centre lies 34 units in, so it spans 22 to 46 of the 120-unit row.
        Place(icon, {0, 0.5f}, {0.5f, 0.5f}, {24, 24}, {34, 0});
        icon.AddComponent<engine::Image>().SetSprite(UiSprite("IconEnergy"));
        icon.GetComponent<engine::Image>()->SetRaycastTarget(false);
    }
    if (recharge.textLvUpCost)
        Place(recharge.textLvUpCost->Owner(), {0.5f, 0.5f}, {0, 0.5f}, {72, 32}, {-12, 0});
    StyleText(recharge.textLvUpCost, 26, kCostColor, engine::TextAnchor::MiddleLeft);
    if (recharge.textLvUpCost) hud.AddShadow(*recharge.textLvUpCost);
    if (recharge.textLvMaxObj) {
        // Takes the same place as the level-up price, since the two lines stand for different
        // states of the button.
        Place(*recharge.textLvMaxObj, {0.5f, 0}, {0.5f, 0}, {120, 32}, {0, 6});
        Stretch(
            Label(*recharge.textLvMaxObj, "textMax", "MAX", 26, kCostColor, engine::TextAnchor::MiddleCenter)
                .Owner());
    }
    if (recharge.imgCoolTime)
        Place(recharge.imgCoolTime->Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {0, 8});
    CoolDownSweep(recharge.imgCoolTime);
    if (recharge.imgDisable) {
        Stretch(recharge.imgDisable->Owner());
        recharge.imgDisable->SetSprite(UiSprite("SlotGrey"));
        NoRaycast(recharge.imgDisable);
        // Goes last so that the grey shade also covers the badge, the price and the sweep.
        recharge.imgDisable->Owner().SetAsLastSibling();
    }
}

void DressEnergy(EnergyGage& gage, BattleHud& hud) {
    Node& node = gage.Owner();
    // The gauge starts at 140, above the bottom shade's 136, and its top edge is at 184, which
    // leaves 12 units below the toasts at BattleHud::kToastBottom.
    Place(node, {0, 0}, {0, 0}, {340, 44}, {kMargin, 140});
    Backing(node, "imgGaugeBack", "GaugeBack", true);
    Node& fill = node.CreateChild("imgGaugeFill");
    // The backing made just before sits at index 0, so index 1 puts the fill over it and under the
    // icon and the numbers.
    fill.SetSiblingIndex(1);
    Place(fill, {0, 0.5f}, {0, 0.5f}, {282, 26}, {44, 0});
    auto& image = fill.AddComponent<engine::Image>();
    image.SetSprite(UiSprite("GaugeFill"));
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::FillMethod::Horizontal);
    // Starts empty; BattleHud::LateUpdate sets the share from the gauge's numbers through the
    // pointer stored below.
    image.SetFillAmount(0.0f);
    image.SetRaycastTarget(false);
    hud.gaugeFill = &image;
    Node& icon = node.CreateChild("imgIconEnergy");
    Place(icon, {0, 0.5f}, {0.5f, 0.5f}, {40, 40}, {22, 0});
    icon.AddComponent<engine::Image>().SetSprite(UiSprite("IconEnergy"));
    icon.GetComponent<engine::Image>()->SetRaycastTarget(false);
    // "now / max" over the gauge's right half.
    if (gage.textEnergyNow) Place(gage.textEnergyNow->Owner(), {0, 0.5f}, {1, 0.5f}, {120, 40}, {218, 0});
    StyleText(gage.textEnergyNow, 28, kWhite, engine::TextAnchor::MiddleRight);
    // The maximum sits over the fill once the gauge is nearly full: a pale colour and a shadow keep it
    // readable over the gold.
    constexpr Color kMaxColor = Color::FromBytes(255, 244, 214);
    engine::Text& slash = Label(node, "textSlash", "/", 24, kMaxColor, engine::TextAnchor::MiddleCenter);
    // The slash spans 218 to 238. The current value is right-aligned and ends at 218, and the
    // maximum starts at 240, so extra digits grow outwards and the slash stays where it is.
    Place(slash.Owner(), {0, 0.5f}, {0.5f, 0.5f}, {20, 40}, {228, 0});
    if (gage.textEnergyMax) Place(gage.textEnergyMax->Owner(), {0, 0.5f}, {0, 0.5f}, {100, 40}, {240, 0});
    StyleText(gage.textEnergyMax, 24, kMaxColor, engine::TextAnchor::MiddleLeft);
    for (engine::Text* text : {gage.textEnergyNow, &slash, gage.textEnergyMax})
        if (text) {
            // Each text is moved to the end before its shadow is made, so the shadow lands above
            // the fill and right under its own text.
            text->Owner().SetAsLastSibling();
            hud.AddShadow(*text);
        }
}

void DressTimers(BattleManager& manager, BattleHud& hud) {
    if (BattleTimer* timer = manager.scBattleTimer) {
        Place(timer->Owner(), {0.5f, 1}, {0.5f, 1}, {190, 56}, {0, -10});
        // BattleHud shows this backing outside endless mode and the other one in it, so both
        // timers can be dressed here without asking for the mode.
        hud.timerBack = &Backing(timer->Owner(), "imgTimerBack", "TimerBack", true);
        if (timer->textTime) Stretch(timer->textTime->Owner());
        StyleText(timer->textTime, 36, kWhite, engine::TextAnchor::MiddleCenter);
        if (timer->textTime) hud.AddShadow(*timer->textTime);
    }
    if (BattleTimerEndless* endless = manager.scBattleTimerEndless) {
        // The clock with its caption in the panel, score and best score under it, each after its caption.
        Place(endless->Owner(), {0.5f, 1}, {0.5f, 1}, {300, 56}, {0, -10});
        hud.endlessBack = &Backing(endless->Owner(), "imgTimerBack", "TimerBack", true);
        if (endless->m_tElapsedTime)
            Place(endless->m_tElapsedTime->Owner(), {0, 0.5f}, {0, 0.5f}, {110, 40}, {18, 0});
        StyleText(endless->m_tElapsedTime, 20, kCostColor, engine::TextAnchor::MiddleLeft);
        if (endless->textTime) Place(endless->textTime->Owner(), {1, 0.5f}, {1, 0.5f}, {170, 48}, {-18, 0});
        StyleText(endless->textTime, 34, kWhite, engine::TextAnchor::MiddleRight);
        if (endless->textTime) hud.AddShadow(*endless->textTime);
        // The x values count from the middle of the panel's lower edge, and the pivot says which
        // side of the text stands there. Captions end at -84 and 112, and their numbers begin at
        // -78 and 118, so both pairs have a gap of 6 units.
        const struct {
            engine::Text* text;
            float x;
            Vec2 pivot;
            int size;
            Color color;
            engine::TextAnchor anchor;
        } under[] = {
            {endless->m_tScoreText, -84, {1, 1}, 20, kWhite, engine::TextAnchor::MiddleRight},
            {endless->textScoreNum, -78, {0, 1}, 26, kCostColor, engine::TextAnchor::MiddleLeft},
            {endless->m_tBestText, 112, {1, 1}, 20, kWhite, engine::TextAnchor::MiddleRight},
            {endless->textBestNum,
             118,
             {0, 1},
             26,
             Color::FromBytes(200, 220, 255),
             engine::TextAnchor::MiddleLeft},
        };
        for (const auto& part : under) {
            if (!part.text) continue;
            // A pivot at the top edge and y of -4 hang the text 4 units below the panel, outside
            // its frame.
            Place(part.text->Owner(), {0.5f, 0}, part.pivot, {140, 32}, {part.x, -4});
            StyleText(part.text, part.size, part.color, part.anchor);
            hud.AddShadow(*part.text);
        }
    }
}

void DressBanner(BattleStart& start) {
    Node& node = start.Owner();
    // The node covers its parent first, so the fractional anchors of parts directly under it are
    // shares of that whole area; 0.55 of a height of 640 is 352, or 32 units above the middle.
    Stretch(node);
    if (start.imgBg) {
        Place(start.imgBg->Owner(), {0.5f, 0.55f}, {0.5f, 0.5f}, {640, 120}, {0, 0});
        start.imgBg->SetSprite(UiSprite("BannerBg"));
        start.imgBg->SetType(engine::Image::Type::Sliced);
        NoRaycast(start.imgBg);
    }
    if (start.m_tStage) {
        Place(start.m_tStage->Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {430, 72}, {60, 0});
        StyleText(start.m_tStage, 40, kWhite, engine::TextAnchor::MiddleCenter);
        // Lets a long stage text adapt to its box instead of being held to size 40.
        start.m_tStage->SetBestFit(true);
    }
    if (start.start_Fx) {
        // The flash bursts behind the banner.
        Node& fx = *start.start_Fx;
        fx.SetAsFirstSibling();
        Place(fx, {0.5f, 0.55f}, {0.5f, 0.5f}, {760, 360}, {0, 0});
        auto& image = ImageOn(fx);
        image.SetSprite(UiSprite("StartFlash"));
        NoRaycast(&image);
    }
    if (start.imgBattle) {
        Place(start.imgBattle->Owner(), {0.5f, 0.55f}, {0.5f, 0.5f}, {150, 150}, {-236, 0});
        start.imgBattle->SetSprite(UiSprite("BannerTitle"));
        // The 150 by 150 box is a limit; the picture keeps its own proportions inside it.
        start.imgBattle->SetPreserveAspect(true);
        NoRaycast(start.imgBattle);
    }
}

// The speed and pause buttons sit in the upper right corner, however wide the canvas is.
void DressCornerButtons(BattleManager& manager, Node& ui, BattleHud& hud) {
    if (manager.objSpeed) {
        Node& node = *manager.objSpeed;
        // The pause button below covers 14 to 78 units from the right edge, so starting at 92
        // leaves a gap of 14 when both hang from the same parent.
        Place(node, {1, 1}, {1, 1}, {104, 64}, {-92, -12});
        // A button that came with its own picture keeps its picture, type and colour.
        if (auto* image = node.GetComponent<engine::Image>(); image && !image->GetSprite()) {
            image->SetSprite(UiSprite("PillButton"));
            image->SetType(engine::Image::Type::Sliced);
            image->SetColor(kWhite);
        }
        if (auto* speed = node.GetComponent<BtnDoubleSpeed>()) {
            // Fills in the two speed pictures only where none is set.
            if (!speed->sp_BaseSpeed) speed->sp_BaseSpeed = UiSprite("IconSpeed1");
            if (!speed->sp_DoubleSpeed) speed->sp_DoubleSpeed = UiSprite("IconSpeed");
            // "x 2" comes in gold: the speed reads white or gold on a dark plate within the gold button.
            StyleText(speed->m_tSpeed, 24, kWhite, engine::TextAnchor::MiddleCenter);
            if (speed->m_tSpeed) {
                Node& label = speed->m_tSpeed->Owner();
                Node& plate = node.CreateChild("imgSpeedPlate");
                // The plate takes the label's index and pushes the label up. AddShadow must come
                // afterwards, which gives the order plate, shadow, label; the other way round, the
                // plate would cover the shadow.
                plate.SetSiblingIndex(label.SiblingIndex());
                Place(plate, {0.5f, 0.5f}, {0.5f, 0.5f}, {54, 38}, {20, 0});
                auto& image = plate.AddComponent<engine::Image>();
                image.SetSprite(UiSprite("TimerBack"));
                image.SetType(engine::Image::Type::Sliced);
                image.SetRaycastTarget(false);
                hud.AddShadow(*speed->m_tSpeed);
            }
        }
    }
    for (std::size_t i = 0; i < ui.ChildCount(); ++i) {
        Node& node = *ui.Child(i);
        // The pause button is recognised by its component among the direct children of the UI
        // root, not by its name.
        if (!node.GetComponent<BtnPause>()) continue;
        Place(node, {1, 1}, {1, 1}, {64, 64}, {-14, -12});
        if (auto* image = node.GetComponent<engine::Image>(); image && !image->GetSprite()) {
            image->SetSprite(UiSprite("RoundButton"));
            image->SetColor(kWhite);
        }
        // The picture replaces the caption, so texts below the button are switched off but stay in
        // the tree.
        for (auto* text : node.GetComponentsInChildren<engine::Text>(true)) text->Owner().SetActive(false);
        Stretch(Backing(node, "imgIconPause", "IconPause", false).Owner());
        // Backing puts its child first, which suits a frame; an icon has to lie over the other
        // children, so it moves to the end.
        node.Find("imgIconPause")->SetAsLastSibling();
    }
}

// The in-battle menus come as plain coloured boxes; here they get the game's pictures: wooden panels,
// gold buttons with dark labels, the result banners and the tutorial arrow. Only images that have no
// picture yet are touched, and full-screen shades stay as they are.
void DressMenus(Node& node) {
    auto& common = engine::SpriteSheetCache::Instance();
    constexpr const char* kCommon = "MultipleSprite/UiCommon";
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        auto* image = child.GetComponent<engine::Image>();
        auto* rect = child.GetComponent<engine::RectTransform>();
        // Judged by the anchors alone: an image stretched from corner to corner counts as
        // full-screen even when its parent is small.
        const bool fullScreen = rect && rect->AnchorMin() == Vec2{0, 0} && rect->AnchorMax() == Vec2{1, 1};
        if (image && !image->GetSprite() && !fullScreen) {
            const std::string& name = child.Name();
            std::shared_ptr<const engine::Sprite> sprite;
            bool sliced = true;
            // The button test comes before the names, so a button called "Box" gets the button
            // picture and not the panel.
            if (child.GetComponent<engine::Button>()) {
                sprite = common.FindSprite(kCommon, "ButtonGold");
                for (auto* text : child.GetComponentsInChildren<engine::Text>(true)) {
                    text->SetColor(kOutline);
                    text->SetBold(true);
                }
            } else if (name == "Box" || name == "trLose") {
                sprite = common.FindSprite(kCommon, "PanelWood");
            } else if (const char* picture = name == "trWin"                ? "BannerWin"
                                             : name == "trGameOver"         ? "BannerGameOver"
                                             : name == "trLoseBanner"       ? "BannerLose"
                                             : name == "imgStarSlot"        ? "StarEmpty"
                                             : name == "imgStar"            ? "StarEarned"
                                             : name == "trImgTutorialArrow" ? "TutorialArrow"
                                                                            : nullptr) {
                // Banners, stars and the arrow are whole pictures; slicing would keep their
                // corners rigid and stretch the middle.
                sprite = UiSprite(picture);
                sliced = false;
            }
            // No matching name, or no such sprite in the sheet, leaves the image as it was.
            if (sprite) {
                image->SetSprite(std::move(sprite));
                if (sliced) image->SetType(engine::Image::Type::Sliced);
                // White shows the picture in its own colours; the box's former colour would tint
                // it.
                image->SetColor(kWhite);
            }
        }
        // Outside the tests on purpose: shades and images that were skipped can still hold boxes
        // and buttons to dress.
        DressMenus(child);
    }
}

// The battle's toasts (wave notices, the tutorial's hints) on their own layer: above the energy gauge,
// and under the pause panel and the result screens, which are modal.
void DressToasts(Node& ui, BattleHud& hud) {
    // The host has its rectangle before ToastMsgManager is added. Afterwards the rectangle is cut
    // down to a strip of no height along the bottom, raised by kToastBottom.
    Node& host = ui.CreateChild("ToastMsgManager");
    auto& rect = Stretch(host);
    // Taking the pause panel's index pushes that panel up by one, so the toasts are drawn just
    // below it.
    if (Node* pausePanel = ui.Find("PanelPause")) host.SetSiblingIndex(pausePanel->SiblingIndex());
    host.AddComponent<ToastMsgManager>();
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, BattleHud::kToastBottom});
    hud.toastHost = &host;
    // Shapes the lines that exist under the host once the component has been added.
    for (std::size_t i = 0; i < host.ChildCount(); ++i)
        if (auto* line = host.Child(i)->GetComponent<engine::RectTransform>()) {
            // With the pivot on the lower edge, a line that BattleHud makes taller grows upwards,
            // away from the gauge.
            line->SetPivot({0.5f, 0});
            line->SetSizeDelta({BattleHud::kToastWidth, line->SizeDelta().y});
            if (auto* text = host.Child(i)->GetComponentInChildren<engine::Text>(true))
                text->SetBestFit(true);
        }
}

// Under the canvas every node needs a rectangle; holders made for grouping cover the whole screen.
void CoverMissingRects(Node& node) {
    // Works down the whole tree below the given node, leaving existing rectangles and the node
    // itself alone. A parent gets its rectangle before its children are visited.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        if (!child.GetComponent<engine::RectTransform>()) Stretch(child);
        CoverMissingRects(child);
    }
}

void DressBackground(engine::Scene& scene, BattleManager& manager) {
    // A renderer the manager already has is kept. Here the node, layer and sorting are prepared
    // and the picture is left unset.
    if (!manager.sprBattleBgFar) {
        Node& far = scene.CreateNode("BgFar");
        // This layer is what the far camera's culling mask selects and the field camera's mask
        // leaves out.
        far.SetLayer(BattleView::kFarLayer);
        auto& sprite = far.AddComponent<engine::SpriteRenderer>();
        sprite.SetSortingLayer("Background");
        manager.sprBattleBgFar = &sprite;
    }
    if (!manager.sprBattleBgGround) {
        // The ground tile's own x runs down from the top edge and its own y along the field, so the set-up's
        // drawn size (10.24, field width + 4) is depth by length.
        Node& ground = scene.CreateNode("BgGround");
        ground.SetLocalPosition({kGroundX, kGroundTop, 0});
        // Turning by -90 degrees about z sends local +x to world down and local +y to world right,
        // so the position above marks the top edge of the road.
        ground.SetLocalEulerAngles({0, 0, -90});
        auto& sprite = ground.AddComponent<engine::SpriteRenderer>();
        sprite.SetSortingLayer("Ground");
        manager.sprBattleBgGround = &sprite;
    }
}

// Collects matches from the roots in order, inactive nodes included; the result is empty when
// there are none.
template <class T>
std::vector<T*> FindAll(const engine::Scene& scene) {
    std::vector<T*> found;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        for (T* component : scene.Root(i)->GetComponentsInChildren<T>(true)) found.push_back(component);
    return found;
}

// The field camera draws over the far one: it must not clear what the far camera painted, and neither
// may show the other's layer.
void SetUpCameras(engine::Scene& scene) {
    // The pair is made only in a scene without any camera. The loops below then set up new and
    // existing ones alike.
    if (FindAll<engine::Camera>(scene).empty()) {
        Node& mainNode = scene.CreateNode("BattleCamera");
        mainNode.SetTag(engine::Camera::kMainCameraTag);
        mainNode.AddComponent<engine::Camera>();
        auto& scroll = mainNode.AddComponent<BattleCameraScroll>();
        Node& farNode = scene.CreateNode("BgFarCamera");
        // A depth below the field camera's makes the far view draw first.
        farNode.AddComponent<engine::Camera>().SetDepth(-1);
        scroll.scBgFarCamera = &farNode.AddComponent<BgFarCamera>();
    }
    for (BattleCameraScroll* scroll : FindAll<BattleCameraScroll>(scene)) {
        auto* camera = scroll->Owner().GetComponent<engine::Camera>();
        if (!camera) camera = &scroll->Owner().AddComponent<engine::Camera>();
        // The two masks are exact complements, so a layer is drawn by one of these cameras and not
        // by both.
        camera->SetCullingMask(~(1 << BattleView::kFarLayer));
        // Clears depth but keeps colour, so the far picture stays visible wherever the field draws
        // nothing.
        camera->SetClearFlags(engine::Camera::ClearFlags::DepthOnly);
    }
    for (BgFarCamera* far : FindAll<BgFarCamera>(scene)) {
        auto* camera = far->Owner().GetComponent<engine::Camera>();
        if (!camera) camera = &far->Owner().AddComponent<engine::Camera>();
        camera->SetCullingMask(1 << BattleView::kFarLayer);
        camera->SetBackgroundColor(Color::FromBytes(120, 170, 220));
        // A depth that is already negative is kept; zero or more would not put the background
        // before a field camera at zero.
        if (camera->Depth() >= 0.0f) camera->SetDepth(-1);
    }
}

}  // namespace

// Has to run before the battle scene is loaded, since the builder is looked up under the scene's
// name. Dress follows Build directly because it needs the nodes and manager fields that Build sets
// up.
void BattleView::RegisterBuilder() {
    engine::SceneManager::Instance().RegisterBuilder(BattleScene::kSceneName, [](engine::Scene& scene) {
        BattleManager& manager = BattleScene::Build(scene);
        Dress(scene, manager);
    });
}

void BattleView::Dress(engine::Scene& scene, BattleManager& manager) {
    DressBackground(scene, manager);
    SetUpCameras(scene);

    Node* ui = manager.Owner().Find("BattleUI");
    // Without the UI root the scene still has its background and cameras, but no hud or keyboard
    // component.
    if (!ui) return;
    if (!ui->GetComponent<engine::Canvas>()) ui->AddComponent<engine::Canvas>();
    auto* scaler = ui->GetComponent<engine::CanvasScaler>();
    if (!scaler) scaler = &ui->AddComponent<engine::CanvasScaler>();
    // A scaler the manager already holds is not replaced.
    if (!manager.canvasScaler) manager.SetCanvasScaler(scaler);

    // The bar behind the buttons, so the controls read over any background.
    Node& shade = ui->CreateChild("imgBottomShade");
    // First in order, so the controls are drawn over it.
    shade.SetAsFirstSibling();
    auto& shadeRect = Place(shade, {0, 0}, {0.5f, 0}, {0, 136}, {0, 0});
    // Place pins to one point, so the anchors are widened here to the whole lower edge. A width
    // delta of 0 then means the full canvas width, and 136 is the height of the recharge button
    // plus its 12 units of lift.
    shadeRect.SetAnchors({0, 0}, {1, 0});
    shadeRect.SetSizeDelta({0, 136});
    auto& shadeImage = shade.AddComponent<engine::Image>();
    shadeImage.SetSprite(UiSprite("BarShade"));
    shadeImage.SetRaycastTarget(false);

    // Must exist before the functions below, which store pointers and shadows in it. With six
    // slots, two skills and every optional text present, the shadows come to 18 + 2 + 1 + 3 + 6 +
    // 1 = 31 of the 32 that BattleHud holds, so more than one new shadowed text needs a higher
    // kMaxShadows.
    BattleHud& hud = manager.Owner().AddComponent<BattleHud>();
    manager.Owner().AddComponent<BattleKeys>();

    if (manager.trBtnSummonObjs) {
        const float width = 6.0f * kSlotSize.x + 5.0f * kSlotGap;
        Place(*manager.trBtnSummonObjs, {0, 0}, {0, 0}, {width, kSlotSize.y}, {kMargin, 12});
        int slot = 0;
        // The count goes up only for children that carry a BtnSummon, so another node in the row
        // leaves no hole.
        for (std::size_t i = 0; i < manager.trBtnSummonObjs->ChildCount(); ++i)
            if (auto* button = manager.trBtnSummonObjs->Child(i)->GetComponent<BtnSummon>())
                DressSummonButton(*button, slot++, hud);
    }
    if (manager.trBtnSKillObjs) {
        // Raised by 22, the 96-unit buttons have their middle at 70, the same as the 116-unit
        // slots raised by 12.
        Place(*manager.trBtnSKillObjs, {1, 0}, {1, 0}, {kSkillPitch + kSkillSize, kSkillSize},
              {-kSkillsRight, 22});
        int slot = 0;
        for (std::size_t i = 0; i < manager.trBtnSKillObjs->ChildCount(); ++i)
            if (auto* button = manager.trBtnSKillObjs->Child(i)->GetComponent<BtnSkill>())
                DressSkillButton(*button, slot++, hud);
    }
    if (manager.scBtnReCharge) DressRecharge(*manager.scBtnReCharge, hud);
    if (manager.scEnergyGage) DressEnergy(*manager.scEnergyGage, hud);
    DressTimers(manager, hud);
    if (manager.scBattleStart) DressBanner(*manager.scBattleStart);
    DressCornerButtons(manager, *ui, hud);
    // Runs after the controls have their pictures, so those are skipped, and before the toasts
    // exist, so their lines keep their own look.
    DressMenus(*ui);
    // Desktop players learn the keys where they stop to think: over the pause panel's box.
    if (Node* pausePanel = ui->FindDeep("PanelPause")) {
        engine::Text& keys =
            Label(*pausePanel, "textKeys", kKeysHelp, 20, kWhite, engine::TextAnchor::MiddleCenter);
        // The hint is 940 units wide, which fits the narrowest canvas of 1024.
        Place(keys.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {940, 32}, {0, 178});
        // Under the quit confirmations: their shade covers the hint with the rest of the panel.
        if (Node* box = pausePanel->Find("Box")) keys.Owner().SetSiblingIndex(box->SiblingIndex() + 1);
    }
    // The continue price is paid in jewels: say so with the jewel beside the number.
    if (Node* price = ui->FindDeep("m_tContinueJewelNum")) {
        if (auto* rect = price->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({57, 0});
        // Made beside the price and not under it, so both are placed from the same parent; the
        // jewel's 32 units span 85 to 117 right of the middle.
        Node& jewel = price->Parent()->CreateChild("imgJewel");
        Place(jewel, {0.5f, 0.5f}, {0.5f, 0.5f}, {32, 32}, {101, 0});
        auto& image = jewel.AddComponent<engine::Image>();
        image.SetSprite(
            engine::SpriteSheetCache::Instance().FindSprite("MultipleSprite/UiCommon", "IconJewel"));
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
    }
    if (Node* quit = ui->FindDeep("m_iQuit")) {
        // May be null when the node has no image; BattleHud tests for that before it puts in the
        // fallback.
        hud.quitIcon = quit->GetComponent<engine::Image>();
        hud.quitIconFallback =
            engine::SpriteSheetCache::Instance().FindSprite("MultipleSprite/UiCommon", "IconClose");
    }
    DressToasts(*ui, hud);
    // Comes last so that nodes added by the steps above are covered too, and those already placed
    // keep their rectangles.
    CoverMissingRects(*ui);
}
