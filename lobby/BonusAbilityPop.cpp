/*
 * Shows a unit's bonus ability slots with their redraw and lock buttons, and lists the draw
 * chances of the abilities in a popup or a full screen. A press reaches the slot's
 * BonusAbilityIcon first, which refuses it by its own flags or passes the slot number to the popup
 * through a stored callback. The popup has UserMain make the change, copies the stored record back
 * into its UnitData and redraws that one slot from the copy. Both rate views use
 * MakeBonusAbilityRates and fill their grid once, since it depends on tables and texts, not on the
 * player.
 */
#include "lobby/BonusAbilityPop.h"

#include <vector>

#include "data/BonusAbilityTableData.h"
#include "data/DefineClass.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/TemplateLoader.h"
#include "lobby/EffectManager.h"
#include "lobby/ShopCommon.h"
#include "lobby/StageInfoIcons.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr const char* kIconPath = "UI/BonusAbility/BonusAbilityIcon";
constexpr const char* kRatePath = "UI/BonusAbility/BonusAbilityRate";
// Vertical distance between slots, centred on the middle one: slots 0, 1 and 2 sit at y = 84, 0
// and -84.
constexpr float kSlotPitch = 84.0f;
constexpr int kRateColumns = 4;
constexpr float kRatePitchX = 238.0f;
constexpr float kRatePitchY = 86.0f;

void Play(eSound sound) {
    UIHooks::Instance().PlaySound(sound);
}

// The chance of one draw, in percent with one decimal ("12.0" for a weight of 120 out of 1000). The
// weights are shares of their total, whatever it adds up to: read as hundredths of a percent they would
// promise a tenth of the real chances of the shipped table.
std::string RateText(int rate) {
    // The last cumulative entry is the sum of the weights. An empty list gives a total of 0, and
    // the test below then yields "0.0" instead of dividing by zero.
    const std::vector<std::int32_t>& cumulative = TableDataManager::Instance().DrawRateList();
    const std::int64_t total = cumulative.empty() ? 0 : cumulative.back();
    // Tenths of a percent, rounded half up in integers: adding total before dividing by 2 * total
    // supplies the half. A weight of 2 out of 3 gives (4000 + 3) / 6 = 667, shown as "66.7".
    const std::int64_t tenths = total > 0 ? (std::int64_t{rate} * 2000 + total) / (2 * total) : 0;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

BonusAbilityIcon::BonusAbilityIcon(engine::Node& node) : m_Node(node) {}

// The image needs only the ability and is set first; without a table row the description and rate
// keep the text the node already had.
void BonusAbilityIcon::setIcon(eBonusAbility ability) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    const TextData& texts = TextData::Instance();
    m_pTableData = TableDataManager::Instance().get_BonusAbilityTableData(ability);
    entryui::SetImage(entryui::Part(*node, "m_iIcon"),
                      entryui::SheetSprite(TextData::BonusAilitySpriteName(ability)));
    if (!m_pTableData) return;
    entryui::SetText(*node, "m_tText", texts.bonusAbilityInfoText(*m_pTableData));
    entryui::SetText(*node, "m_tRate",
                     TextData::Format(std::string(TextData::StatInfoText[10]) + " %", texts.UnitInfoText(24),
                                      RateText(m_pTableData->m_nRate)));
}

// First setup of a slot. The bound lambdas hold this, so the icon must keep its address while its
// node can be pressed; the popup's list holds icons by unique_ptr, which keeps them in place when
// the vector grows.
void BonusAbilityIcon::setDrawBtn(int slot, eBonusAbility ability, bool lock, SlotCallback redraw,
                                  SlotCallback lockToggle) {
    m_abilityDel = std::move(redraw);
    m_abilityDel2 = std::move(lockToggle);
    setDrawBtn_2(slot, ability, lock);
    if (engine::Node* node = m_Node.Get()) {
        entryui::BindPress(*node, "TouchBtnChange", [this] { TouchBtnChange(); });
        entryui::BindPress(*node, "TouchBtnLock", [this] { TouchBtnLock(); });
    }
}

// Redraws the slot and sets the flags the touch handlers test, but leaves the callbacks alone. The
// popup calls it from inside those callbacks, where assigning them anew would destroy the function
// still running.
void BonusAbilityIcon::setDrawBtn_2(int slot, eBonusAbility ability, bool lock) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    const TextData& texts = TextData::Instance();
    m_nAbilityIndex = slot;
    m_bLock = lock;
    entryui::SetShown(entryui::Part(*node, "m_objRate"), false);
    entryui::SetShown(entryui::Part(*node, "m_objDrawBtn"), true);
    entryui::SetText(*node, "m_objDrawBtn/m_tPrice", shopui::Amount(DefineClass::DRAW_POINT_NUM));
    entryui::SetText(*node, "m_objDrawBtn/m_tChange", texts.UnitInfoText(23));
    engine::Node* lockButton = entryui::Part(*node, "m_objLockBtn");
    // An empty slot has nothing to redraw or lock: both flags go false, so either press is
    // refused, and the padlock is hidden. The number in its text is 10, 20 or 30 for slots 0, 1
    // and 2.
    if (ability == eBonusAbility::NONE) {
        m_pTableData = nullptr;
        m_bChangeActive = false;
        m_bChangeLockActive = false;
        entryui::SetImage(entryui::Part(*node, "m_iIcon"), entryui::SheetSprite("CommonIcon_12"));
        entryui::SetText(*node, "m_tText", TextData::Format(texts.UnitInfoText(22), slot * 10 + 10));
        entryui::SetShown(entryui::Part(*node, "m_objDrawBtn/m_objDrawLock"), true);
        entryui::SetShown(lockButton, false);
        return;
    }
    m_pTableData = TableDataManager::Instance().get_BonusAbilityTableData(ability);
    // A locked ability cannot be redrawn, but its padlock must still work to release it, so the
    // lock turns off only the first flag.
    m_bChangeActive = !lock;
    m_bChangeLockActive = true;
    entryui::SetShown(entryui::Part(*node, "m_objDrawBtn/m_objDrawLock"), lock);
    entryui::SetShown(lockButton, true);
    const auto padlock = shopui::EcoSprite(lock ? m_sLockIconName : m_sUnlockIconName);
    entryui::SetImage(lockButton, padlock);
    entryui::SetImage(entryui::Part(*node, "m_objLockBtn/m_iLock"), padlock);
    entryui::SetImage(entryui::Part(*node, "m_iIcon"),
                      entryui::SheetSprite(TextData::BonusAilitySpriteName(ability)));
    entryui::SetText(*node, "m_tText",
                     m_pTableData ? texts.bonusAbilityInfoText(*m_pTableData) : std::string());
}

// Tests the slot's flag before the jewels, so a locked or empty slot gets the refusal sound and no
// message about a shortfall. Nothing is paid here; that comes with the redraw the callback starts.
void BonusAbilityIcon::TouchBtnChange() {
    if (!m_bChangeActive) {
        Play(eSound::Common_button_cannot);
        return;
    }
    // The check tells the player about a shortfall itself.
    if (!UserMain::Instance().checkPlayerPoint(ePointType::JEWEL, DefineClass::DRAW_POINT_NUM)) return;
    if (m_abilityDel) m_abilityDel(m_nAbilityIndex);
}

void BonusAbilityIcon::TouchBtnLock() {
    if (!m_bChangeLockActive) {
        Play(eSound::Common_button_cannot);
        return;
    }
    Play(eSound::Common_button);
    if (m_abilityDel2) m_abilityDel2(m_nAbilityIndex);
}

std::vector<std::unique_ptr<BonusAbilityIcon>> MakeBonusAbilityRates(engine::Node& content) {
    std::vector<std::unique_ptr<BonusAbilityIcon>> list;
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    // Relies on the abilities being numbered without gaps from 1 up to SHOCK_3; an ability added
    // after it would not be listed.
    const int count = EnumToInt(eBonusAbility::SHOCK_3);
    // Rounded up so that a partly filled last row counts: 20 entries in 4 columns make (20 + 3) /
    // 4 = 5 rows.
    const int rows = (count + kRateColumns - 1) / kRateColumns;
    for (int value = 1; value <= count; ++value) {
        const auto ability = static_cast<eBonusAbility>(value);
        engine::Node& node = loader.Instantiate(kRatePath, content);
        node.SetName(std::string(EnumName(ability)));
        const int i = value - 1;
        // Centres the grid on the content node, filling it left to right and top to bottom. With 5
        // rows, entry 0 lands at (-357, 172) and entry 19, in column 3 of row 4, at (357, -172).
        const float x = (static_cast<float>(i % kRateColumns) - (kRateColumns - 1) * 0.5f) * kRatePitchX;
        const float y = ((rows - 1) * 0.5f - static_cast<float>(i / kRateColumns)) * kRatePitchY;
        node.SetLocalPosition({x, y, 0.0f});
        auto icon = std::make_unique<BonusAbilityIcon>(node);
        icon->setIcon(ability);
        list.push_back(std::move(icon));
    }
    return list;
}

// ---- The unit popup ----

void BonusAbilityPopControl::Awake() {
    PopupControl::Awake();
    BindButton("TouchBtnRates", [this] { TouchBtnRates(); });
}

void BonusAbilityPopControl::initPopUp(std::shared_ptr<PopupData> data) {
    PopupControl::initPopUp(data);
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    entryui::SetText(root, "Panel/TitleBg/m_tTitle", texts.UnitInfoText(21));
    entryui::SetText(root, "Panel/m_btnRates/m_tRates", texts.UnitInfoText(25));
    // Slots of an earlier opening go first. Clearing the list alone would drop the icons but leave
    // their nodes under the content.
    for (auto& icon : iconArr)
        if (engine::Node* node = icon->Node()) node->Destroy();
    iconArr.clear();
    m_pUnitData = data ? data->m_pUnitData : nullptr;
    if (m_pUnitData) {
        Reread();
        entryui::SetText(
            root, "Panel/m_tUnit",
            TextData::Format(TextData::StatInfoText[0], texts.UnitNameInfoText(m_pUnitData->m_eUnitName),
                             m_pUnitData->m_nLevel));
        if (engine::Node* content = entryui::Part(root, "Panel/m_trContent")) {
            for (int slot = 0; slot < UnitData::BONUS_SLOT_NUM; ++slot) {
                engine::Node& node = engine::TemplateLoader::Instance().Instantiate(kIconPath, *content);
                node.SetName("Slot" + std::to_string(slot));
                node.SetLocalPosition({0.0f, kSlotPitch * static_cast<float>(1 - slot), 0.0f});
                auto icon = std::make_unique<BonusAbilityIcon>(node);
                const auto k = static_cast<std::size_t>(slot);
                icon->setDrawBtn(
                    slot, m_pUnitData->m_eBonusAbility[k], m_pUnitData->m_bBonusAbilityLock[k],
                    [this](int s) { Redraw(s); }, [this](int s) { ToggleLock(s); });
                iconArr.push_back(std::move(icon));
            }
        }
    }
    BringIn();
}

// Writes through the shared pointer, so whoever passed the UnitData in sees the new abilities and
// locks too. If the player has no record of that unit, the old values stay.
void BonusAbilityPopControl::Reread() {
    if (!m_pUnitData) return;
    if (const UnitData* owned = UserMain::Instance().get_UnitData(m_pUnitData->m_eUnitName))
        *m_pUnitData = *owned;
}

void BonusAbilityPopControl::Redraw(int slot) {
    if (!m_pUnitData || slot < 0 || slot >= static_cast<int>(iconArr.size())) return;
    // The record redraws, pays and stores in one step; it refuses a locked or empty slot.
    if (!UserMain::Instance().redrawBonusAbility(m_pUnitData->m_eUnitName, slot)) {
        Play(eSound::Common_button_cannot);
        return;
    }
    // Must come before the slot is drawn: until then m_pUnitData still holds the ability from
    // before the redraw.
    Reread();
    const auto k = static_cast<std::size_t>(slot);
    iconArr[k]->setDrawBtn_2(slot, m_pUnitData->m_eBonusAbility[k], m_pUnitData->m_bBonusAbilityLock[k]);
    if (engine::Node* node = iconArr[k]->Node())
        EffectManager::addUIOneShotEffect(EffectManager::kDraw, *node, {-240.0f, 0.0f, 0.0f}, "popUI");
    Play(eSound::Reset_bonusability);
}

// A refused toggle leaves the slot as it is and adds no sound; TouchBtnLock has already played the
// click.
void BonusAbilityPopControl::ToggleLock(int slot) {
    if (!m_pUnitData || slot < 0 || slot >= static_cast<int>(iconArr.size())) return;
    if (!UserMain::Instance().toggleBonusAbilityLock(m_pUnitData->m_eUnitName, slot)) return;
    Reread();
    const auto k = static_cast<std::size_t>(slot);
    iconArr[k]->setDrawBtn_2(slot, m_pUnitData->m_eBonusAbility[k], m_pUnitData->m_bBonusAbilityLock[k]);
}

void BonusAbilityPopControl::TouchBtnRates() {
    Play(eSound::Common_button);
    PopUpManager::Instance().addPopDialog(PopUpUI::BONUSABILITIESRATESPOP, PopupData());
}

// ---- The rates ----

void BonusAbilitiesPopControl::initPopUp(std::shared_ptr<PopupData> data) {
    PopupControl::initPopUp(data);
    // Later openings reuse the grid; building it again would put a second set of entries under the
    // same node.
    if (!m_bInit) {
        m_bInit = true;
        entryui::SetText(Owner(), "Panel/TitleBg/m_tTitle", TextData::Instance().UnitInfoText(25));
        if (engine::Node* content = entryui::Part(Owner(), "Panel/m_trContent"))
            m_List = MakeBonusAbilityRates(*content);
    }
    BringIn();
}

void BonusAbilitiesRateUI::BringIn() {
    UIBase::BringIn();
    if (m_bInit) return;
    m_bInit = true;
    entryui::SetText(Owner(), "Panel/TitleBg/m_tTitle", TextData::Instance().UnitInfoText(25));
    if (engine::Node* content = entryui::Part(Owner(), "Panel/m_trContent"))
        m_List = MakeBonusAbilityRates(*content);
    BindButton("TouchBtnRelease", [this] { TouchBtnRelease(); });
}

// Leaves by the same route as the device's back button, so UIManager handles both ways out alike.
void BonusAbilitiesRateUI::TouchBtnRelease() {
    Play(eSound::Common_button);
    UIManager::Instance().TouchDeviceBackBtn();
}
