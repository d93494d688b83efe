/*
 * Draws the full-screen advert and the small house card, both from one table of tips. Open makes
 * the panel and hands over to Show, which writes the fixed texts once. From then on Update reads
 * the service's countdown and passes it to Refresh, so the panel keeps no clock of its own. The
 * panel remembers the number of the advert it was made for. Update and Close compare it with the
 * service's current advert before they act.
 */
#include "lobby/HouseAdPanel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/TextData.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TemplateLoader.h"
#include "lobby/StageInfoIcons.h"
#include "services/AdManager.h"
#include "shell/ui/UIManager.h"

namespace {

// ExText entries of the panel and the card.
constexpr int kHeader = 16;
constexpr int kRewardIn = 17;
constexpr int kNoRewardWarning = 18;
constexpr int kRewardEarned = 19;
constexpr int kCloseNoReward = 20;
constexpr int kCollect = 21;
constexpr int kAdTag = 22;
constexpr int kCloseAnyTime = 23;
constexpr int kCommonClose = 5;  // CommonUIText

constexpr const char* kCommonSheet = "MultipleSprite/UiCommon";

using Tip = HouseAdPanel::Tip;
// A row names either a unit or a skill, and the number is the ExText entry of its line. A unit of
// NONE is what makes the title and the picture come from the skill, so a skill row must leave the
// unit at NONE. A row missing from the table would still compile and give an empty tip with text
// 0.
constexpr std::array<Tip, HouseAdService::kTipCount> kTips = {{
    {eUnitName::PEASANT, eSkillName::NONE, 24},
    {eUnitName::ARCHER, eSkillName::NONE, 25},
    {eUnitName::HEALER, eSkillName::NONE, 26},
    {eUnitName::KNIGHT, eSkillName::NONE, 27},
    {eUnitName::NONE, eSkillName::WHIRLWIND, 28},
    {eUnitName::NONE, eSkillName::SNOWSTORM, 29},
    {eUnitName::NONE, eSkillName::GIANTIZER, 30},
    {eUnitName::NONE, eSkillName::LIGHTNING, 31},
}};

engine::ComponentRef<HouseAdPanel> s_open;
// The card starts half way round the tips, so the first card is not the first panel's tip.
int s_nextCard = HouseAdService::kTipCount / 2;

// A missing button or one without an image is left as it is.
void SetButtonLook(engine::Node* button, const char* sprite) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>())
        image->SetSprite(engine::SpriteSheetCache::Instance().FindSprite(kCommonSheet, sprite));
}

}  // namespace

// Any index is accepted, negative ones too. The remainder keeps the sign in C++, so the count is
// added before a second remainder: with 8 tips, -1 gives -1, then 7, and 10 gives 2.
const Tip& HouseAdPanel::TipAt(int index) {
    const int count = static_cast<int>(kTips.size());
    return kTips[static_cast<std::size_t>(((index % count) + count) % count)];
}

std::string HouseAdPanel::TipTitle(const Tip& tip) {
    const TextData& texts = TextData::Instance();
    return tip.unit != eUnitName::NONE ? texts.UnitNameInfoText(tip.unit) : texts.btnSkillNameText(tip.skill);
}

void HouseAdPanel::SetTipPicture(engine::Node* node, const Tip& tip) {
    entryui::SetImage(
        node, tip.unit != eUnitName::NONE ? entryui::UnitFace(tip.unit) : entryui::SkillIcon(tip.skill));
}

// A panel already marked as destroyed counts as closed, even if the reference still finds it.
HouseAdPanel* HouseAdPanel::Current() {
    HouseAdPanel* panel = s_open.Get();
    return panel && !panel->Owner().IsDestroyed() ? panel : nullptr;
}

// The old panel is destroyed directly and not through Close, so replacing it tells the service
// nothing. The reference is set before Show fills the panel.
void HouseAdPanel::Open(const HouseAdService::Showing& showing) {
    if (HouseAdPanel* old = Current()) old->Owner().Destroy();
    engine::Node& root = UIManager::Instance().Owner();
    engine::Node& node = engine::TemplateLoader::Instance().Instantiate(kTemplatePath, root);
    node.SetName(kNodeName);
    // Over every screen, popup, toast and the loading overlay.
    node.SetAsLastSibling();
    HouseAdPanel& panel = node.AddComponent<HouseAdPanel>();
    s_open = engine::ComponentRef<HouseAdPanel>(&panel);
    panel.Show(showing);
}

bool HouseAdPanel::HandleBackKey() {
    HouseAdPanel* panel = Current();
    if (!panel) return false;
    panel->Close();
    return true;
}

void HouseAdPanel::Awake() {
    // Only a full click closes; the button's other press types are ignored.
    engine::Button::Bind(Owner(), "TouchCloseButton", [this](engine::Button&, int pressType) {
        if (pressType == engine::Button::kClick) Close();
    });
}

void HouseAdPanel::Show(const HouseAdService::Showing& showing) {
    m_nAdvert = showing.advert;
    m_nTip = showing.tip;
    m_bRewarded = showing.rewarded;
    // Refresh divides by this total, so a countdown of 0 is raised to 0.001 and the ring gets 0
    // instead of a division by zero.
    m_fTotal = std::max(showing.countdown, 0.001f);
    // Refresh never works out a negative second, so -1 forces the first call to write every text.
    m_nShownSeconds = -1;
    const TextData& texts = TextData::Instance();
    engine::Node& root = Owner();
    const Tip& tip = TipAt(m_nTip);
    entryui::SetText(root, "Frame/TitleBg/m_tHeader", texts.ExText(kHeader));
    entryui::SetText(root, "Frame/m_objTag/m_tTag", texts.ExText(kAdTag));
    entryui::SetText(root, "Frame/Tip/m_tTipTitle", TipTitle(tip));
    entryui::SetText(root, "Frame/Tip/m_tTipBody", texts.ExText(tip.text));
    SetTipPicture(entryui::Part(root, "Frame/Tip/m_iTipFrame/m_iTipIcon"), tip);
    Refresh(showing.countdown);
}

void HouseAdPanel::Refresh(float countdown) {
    engine::Node& root = Owner();
    // Seconds are rounded up, so 4.2 shows 5 and 0 appears only at the end. The thousandth taken
    // off first absorbs float error: 3.0005 shows 3 and not 4, and 0.0005 already counts as done.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, countdown) - 1e-3f));
    if (auto* ring = entryui::ImageAt(root, "Frame/Countdown/m_iCountBack/m_iCountRing"))
        ring->SetFillAmount(std::clamp(countdown / m_fTotal, 0.0f, 1.0f));
    // The ring above moves on each call; the texts and the button below change only with the whole
    // second.
    if (seconds == m_nShownSeconds) return;
    m_nShownSeconds = seconds;
    const TextData& texts = TextData::Instance();
    const bool done = seconds == 0;
    entryui::SetShown(entryui::Part(root, "Frame/Countdown/m_iCountBack/m_iCountRing"), !done);
    entryui::SetShown(entryui::Part(root, "Frame/Countdown/m_iCountBack/m_iCountDone"), done);
    entryui::SetText(root, "Frame/Countdown/m_iCountBack/m_tCountdown",
                     done ? std::string() : std::to_string(seconds));
    engine::Node* close = entryui::Part(root, "Frame/btn_Close");
    // An advert without a reward looks the same for its whole countdown apart from the number and
    // the ring: no warning, and a green close button.
    if (!m_bRewarded) {
        entryui::SetText(root, "Frame/Countdown/m_tCaption", texts.ExText(kCloseAnyTime));
        entryui::SetShown(entryui::Part(root, "Frame/Countdown/m_tWarning"), false);
        entryui::SetText(root, "Frame/btn_Close/Label", texts.CommonUIText(kCommonClose));
        SetButtonLook(close, "ButtonGreen");
        return;
    }
    // With a reward, the caption, the warning, the label and the button's colour all turn on the
    // same second, when the count reaches 0.
    entryui::SetText(root, "Frame/Countdown/m_tCaption",
                     done ? texts.ExText(kRewardEarned) : TextData::Format(texts.ExText(kRewardIn), seconds));
    entryui::SetText(root, "Frame/Countdown/m_tWarning", texts.ExText(kNoRewardWarning));
    entryui::SetShown(entryui::Part(root, "Frame/Countdown/m_tWarning"), !done);
    entryui::SetText(root, "Frame/btn_Close/Label", texts.ExText(done ? kCollect : kCloseNoReward));
    SetButtonLook(close, done ? "ButtonGreen" : "ButtonRed");
}

void HouseAdPanel::Update() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->service().IsOpen() || ads->service().showing().advert != m_nAdvert) {
        // The advert is gone (closed elsewhere, or the services were released by a restart).
        Owner().Destroy();
        // The service may have no advert now, or a different one, so its countdown must not be
        // read for this panel.
        return;
    }
    Refresh(ads->service().showing().countdown);
}

void HouseAdPanel::Close() {
    // The service is told only while it still shows this panel's advert, so a late close cannot
    // end the next one.
    AdManager* ads = AdManager::Instance();
    // The advert's close earns the reward (or not) and resumes the audio; the panel goes with it.
    if (ads && ads->service().IsOpen() && ads->service().showing().advert == m_nAdvert)
        ads->service().Close();
    // Cleared only while it still points here, so the reference to a newer panel survives.
    if (s_open.Get() == this) s_open.Reset();
    Owner().Destroy();
}

void HouseCard::Fill(engine::Node& card) {
    const TextData& texts = TextData::Instance();
    // The counter only grows and TipAt wraps it, so the cards go round the table in order, apart
    // from the tip the service picks for the panel.
    const Tip& tip = HouseAdPanel::TipAt(s_nextCard++);
    entryui::SetText(card, "m_objTag/m_tTag", texts.ExText(kAdTag));
    entryui::SetText(card, "m_tTitle", HouseAdPanel::TipTitle(tip));
    entryui::SetText(card, "m_tBody", texts.ExText(tip.text));
    HouseAdPanel::SetTipPicture(entryui::Part(card, "m_iFrame/m_iIcon"), tip);
}
