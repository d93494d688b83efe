#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/Enums.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine
class UIBase;
struct UnitData;
struct SkillData;
struct UnitTableData;
struct SkillTableData;

// The small pieces the stage entry, army and result screens share: finding the parts of a template by
// name, writing texts and pictures, and the slot icons of the party and the battle skills.
namespace entryui {

// The sheet of this group of screens (stars, slots, badges, marks, the endless fortresses, the bonus
// ability icons and the empty-slot picture "CommonIcon_33").
inline constexpr std::string_view kSheet = "MultipleSprite/EntryResult/EntryResult";

// nullptr (with a debug line naming the screen) when the template lacks the part.
engine::Node* Part(const engine::Node& root, std::string_view path);
engine::Text* TextAt(const engine::Node& root, std::string_view path);
engine::Image* ImageAt(const engine::Node& root, std::string_view path);
// Writes the text of the part, if it has one.
void SetText(const engine::Node& root, std::string_view path, std::string text);
void SetText(engine::Node* node, std::string text);
void SetShown(engine::Node* node, bool shown);

// Binds the buttons at or below `node` with this handler name: the screen's press feedback on press and
// release, `onClick` on a click. For per-slot and per-entry buttons, whose handler needs an index.
int BindTap(UIBase& screen, engine::Node& node, std::string_view handlerName, std::function<void()> onClick);
// The same with the common press feedback, for list entries that belong to no screen class.
int BindPress(engine::Node& node, std::string_view handlerName, std::function<void()> onClick);

std::shared_ptr<const engine::Sprite> SheetSprite(std::string_view name);
// The face of a unit kind (the unit face sheet), used for party slots, enemy lists and unlock notices.
std::shared_ptr<const engine::Sprite> UnitFace(eUnitName name);
// The icon of a battle skill (the battle screen's sheet).
std::shared_ptr<const engine::Sprite> SkillIcon(eSkillName name);
void SetImage(engine::Node* node, std::shared_ptr<const engine::Sprite> sprite);

// Hides the current screen and pushes `kind` over it. When the game has no such screen (yet), the
// current screen comes back and the refusal sound plays, so a tap never leaves the player without one.
void OpenScreenOver(eUI_InfoType kind);

// One party slot of the stage entry and army screens: the slot's button node with its "Icon" child.
// The unit shown is kept by name; its record is looked up in the player's data when needed, since the
// record store may move records when a unit is added.
class UnitIconObj {
  public:
    UnitIconObj() = default;
    explicit UnitIconObj(engine::Node& slot);

    engine::Node* m_Btn_UnitObj() const { return m_Slot.Get(); }
    eUnitName unitName() const { return m_eUnitName; }
    const UnitData* unitData() const;
    const UnitTableData* tableData() const { return m_pTableData; }

    // Shows the unit's face.
    void set_UnitData(const UnitData& data);
    // Forgets the unit and clears the picture.
    void Release();
    // Forgets the unit and shows the empty-slot picture.
    void Empty();
    // Shows or hides the picture; the slot itself stays, so an empty slot can still be tapped.
    void SetVisible(bool visible);
    bool IsVisible() const;

  private:
    engine::NodeHandle m_Slot;
    engine::NodeHandle m_Img_UnitIcon;
    eUnitName m_eUnitName = eUnitName::NONE;
    const UnitTableData* m_pTableData = nullptr;
};

// One battle skill slot.
class SkillIconObj {
  public:
    SkillIconObj() = default;
    explicit SkillIconObj(engine::Node& slot);

    engine::Node* m_Btn_SkillObj() const { return m_Slot.Get(); }
    eSkillName skillName() const { return m_eSkillName; }
    const SkillTableData* tableData() const { return m_pTableData; }

    void set_SkillData(const SkillData& data);
    void Release();
    void SetVisible(bool visible);
    bool IsVisible() const;

  private:
    engine::NodeHandle m_Slot;
    engine::NodeHandle m_Img_SkillIcon;
    eSkillName m_eSkillName = eSkillName::NONE;
    const SkillTableData* m_pTableData = nullptr;
};

// The picture a stage's enemy is shown with: a big boss with the face of its normal-size kind.
eUnitName MonListPicture(eUnitName name);

}  // namespace entryui
