/*
 * Shared helpers for the lobby screens: finding layout parts, setting texts and pictures, binding
 * taps, and the icon objects of the party and skill slots. Lookups answer with null and a log line
 * when a part or sprite is missing, and the setters accept null, so calls can be chained without
 * checks and an incomplete layout loses a detail instead of stopping the screen. The slot icons
 * keep a name and a table pointer rather than the player's data, and their name is what marks a
 * slot as empty.
 */
#include "lobby/StageInfoIcons.h"

#include <array>
#include <utility>

#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceError.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/UserMain.h"
#include "shell/ui/StaticUtils.h"
#include "shell/ui/UIBase.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace entryui {

namespace {
// The press feedback of every button of the game.
constexpr float kPressScale = 0.08f;
}  // namespace

engine::Node* Part(const engine::Node& root, std::string_view path) {
    engine::Node* node = root.Find(path);
    if (!node) engine::Log::Debug(root.Name() + ": the layout has no part '" + std::string(path) + "'");
    return node;
}

// A text on the node itself wins over one in its children, so a path may name either the label or
// the button around it. ImageAt looks at the node alone.
engine::Text* TextAt(const engine::Node& root, std::string_view path) {
    engine::Node* node = Part(root, path);
    if (!node) return nullptr;
    if (auto* text = node->GetComponent<engine::Text>()) return text;
    return node->GetComponentInChildren<engine::Text>(true);
}

engine::Image* ImageAt(const engine::Node& root, std::string_view path) {
    engine::Node* node = Part(root, path);
    return node ? node->GetComponent<engine::Image>() : nullptr;
}

void SetText(const engine::Node& root, std::string_view path, std::string text) {
    if (engine::Text* label = TextAt(root, path)) label->SetText(std::move(text));
}

// For a node already looked up. Unlike the path version it logs nothing when the node is null.
void SetText(engine::Node* node, std::string text) {
    if (!node) return;
    engine::Text* label = node->GetComponent<engine::Text>();
    if (!label) label = node->GetComponentInChildren<engine::Text>(true);
    if (label) label->SetText(std::move(text));
}

void SetShown(engine::Node* node, bool shown) {
    // SetActive is called only on a real change, so refreshing a screen does not switch parts that
    // are already right.
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

// Press and release go to the screen's own feedback; any other code counts as the click. The
// screen is captured by reference and must outlive the binding.
int BindTap(UIBase& screen, engine::Node& node, std::string_view handlerName, std::function<void()> onClick) {
    return engine::Button::Bind(node, handlerName, [&screen, onClick](engine::Button& button, int press) {
        if (press == engine::Button::kPressDown)
            screen.TouchBtnDown(button.Owner());
        else if (press == engine::Button::kPressUp)
            screen.TouchBtnUp(button.Owner());
        else if (onClick)
            onClick();
    });
}

// The counterpart for nodes without a screen at hand: it scales the node itself by kPressScale and
// holds no reference to a screen.
int BindPress(engine::Node& node, std::string_view handlerName, std::function<void()> onClick) {
    return engine::Button::Bind(node, handlerName, [onClick](engine::Button& button, int press) {
        if (press == engine::Button::kPressDown || press == engine::Button::kPressUp)
            StaticUtils::ButtonSizeChange(button.Owner(), kPressScale, press == engine::Button::kPressDown);
        else if (onClick)
            onClick();
    });
}

namespace {

// A sprite missing from its sheet and a sheet that raises ResourceError both end as null, the
// first with a debug line, the second with an error. The exception stops here, so callers need no
// handler of their own.
std::shared_ptr<const engine::Sprite> FindIn(std::string_view sheet, std::string_view name) {
    try {
        auto sprite = engine::SpriteSheetCache::Instance().FindSprite(sheet, name);
        if (!sprite)
            engine::Log::Debug("sprite sheet '" + std::string(sheet) + "' has no '" + std::string(name) +
                               "'");
        return sprite;
    } catch (const engine::ResourceError& error) {
        engine::Log::Error(error.what());
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<const engine::Sprite> SheetSprite(std::string_view name) {
    return FindIn(kSheet, name);
}

// The text from EnumName is the sprite's name in the sheet, so an enumerator and its picture have
// to be renamed together.
std::shared_ptr<const engine::Sprite> UnitFace(eUnitName name) {
    return FindIn(TextData::MultiSpriteUnitFacePath, EnumName(name));
}

std::shared_ptr<const engine::Sprite> SkillIcon(eSkillName name) {
    return FindIn(TextData::MultiSpriteUiBattlePath, EnumName(name));
}

void SetImage(engine::Node* node, std::shared_ptr<const engine::Sprite> sprite) {
    if (!node) return;
    if (auto* image = node->GetComponent<engine::Image>()) image->SetSprite(std::move(sprite));
}

// The current screen is dismissed before the new one is tried, so a refusal by addUIMenu has to
// bring it back; the sound then tells the player that nothing opened.
void OpenScreenOver(eUI_InfoType kind) {
    UIManager& screens = UIManager::Instance();
    screens.Dismiss_UI();
    if (screens.addUIMenu(kind)) return;
    screens.BringIn_UI();
    UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
}

// ---- Party slot ----

UnitIconObj::UnitIconObj(engine::Node& slot) : m_Slot(slot), m_Img_UnitIcon(Part(slot, "Icon")) {}

// The record is looked up on each call, so no pointer into the player's data is held and later
// changes are seen.
const UnitData* UnitIconObj::unitData() const {
    return m_eUnitName == eUnitName::NONE ? nullptr : UserMain::Instance().get_UnitData(m_eUnitName);
}

void UnitIconObj::set_UnitData(const UnitData& data) {
    m_eUnitName = data.m_eUnitName;
    // The address of the table row is kept, so the row must stay in place while the icon shows
    // this unit.
    m_pTableData = &TableDataManager::Instance().get_UnitTable(data.m_eUnitName);
    SetImage(m_Img_UnitIcon.Get(), UnitFace(data.m_eUnitName));
}

// Clears the picture altogether, while Empty puts a placeholder there. Both reset the name, which
// lets the next comparison in SetParty notice a new unit.
void UnitIconObj::Release() {
    m_eUnitName = eUnitName::NONE;
    m_pTableData = nullptr;
    SetImage(m_Img_UnitIcon.Get(), nullptr);
}

void UnitIconObj::Empty() {
    m_eUnitName = eUnitName::NONE;
    m_pTableData = nullptr;
    SetImage(m_Img_UnitIcon.Get(), SheetSprite("CommonIcon_33"));
}

void UnitIconObj::SetVisible(bool visible) {
    SetShown(m_Img_UnitIcon.Get(), visible);
}

bool UnitIconObj::IsVisible() const {
    const engine::Node* icon = m_Img_UnitIcon.Get();
    return icon && icon->ActiveSelf();
}

// ---- Skill slot ----

SkillIconObj::SkillIconObj(engine::Node& slot) : m_Slot(slot), m_Img_SkillIcon(Part(slot, "Icon")) {}

// Visibility is left alone: a hidden icon stays hidden until SetVisible is called.
void SkillIconObj::set_SkillData(const SkillData& data) {
    m_eSkillName = data.m_eSkillName;
    m_pTableData = &TableDataManager::Instance().get_SkillTableData(data.m_eSkillName);
    SetImage(m_Img_SkillIcon.Get(), SkillIcon(data.m_eSkillName));
}

void SkillIconObj::Release() {
    m_eSkillName = eSkillName::NONE;
    m_pTableData = nullptr;
    SetImage(m_Img_SkillIcon.Get(), nullptr);
}

void SkillIconObj::SetVisible(bool visible) {
    SetShown(m_Img_SkillIcon.Get(), visible);
}

bool SkillIconObj::IsVisible() const {
    const engine::Node* icon = m_Img_SkillIcon.Get();
    return icon && icon->ActiveSelf();
}

// ORCWARRIORBIG gives ORCWARRIOR, and ORCWARRIOR gives itself. The table serves two purposes: it
// picks the face in the enemy list and tells EnemyNames which monster to leave out beside a lead
// boss, so a new row changes both.
eUnitName MonListPicture(eUnitName name) {
    static constexpr std::array<std::pair<eUnitName, eUnitName>, 4> kBigBosses = {{
        {eUnitName::GOBLINGUARDBIG, eUnitName::GOBLINGUARD},
        {eUnitName::ORCWARRIORBIG, eUnitName::ORCWARRIOR},
        {eUnitName::UNDEADKNIGHTBIG, eUnitName::UNDEADKNIGHT},
        {eUnitName::UNDEADWIZARDBIG, eUnitName::UNDEADWIZARD},
    }};
    for (const auto& [big, normal] : kBigBosses)
        if (name == big) return normal;
    return name;
}

}  // namespace entryui
