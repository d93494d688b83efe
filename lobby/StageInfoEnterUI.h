#pragma once
#include <any>
#include <array>
#include <vector>

#include "data/Enums.h"
#include "engine/scene/NodeHandle.h"
#include "lobby/StageInfoIcons.h"
#include "shell/ui/UIBase.h"

struct StageTableData;

// The stage entry screen (STAGEINFOENTER): the chosen story stage (title, difficulty, stars, the
// enemies it sends) or the endless layout (the enemy fortress of the difficulty), the party's six slots
// and the two battle skill slots, and the start button. It reads the choice from
// GameData.SelectedDungeonData, which the world map and the endless screen write together with the
// map's position: world ENDLESS_WORLD_NUM there means an endless run.
//
// Script paths: STAGEINFOENTER/m_btnStart, STAGEINFOENTER/Panel/m_btnClose, STAGEINFOENTER/Panel/m_btnArmy,
// STAGEINFOENTER/Panel/ArmyBox/Slots/PartySlot0..5 and .../SkillSlot0..1; the enemy icons are the
// children of STAGEINFOENTER/Panel/m_objGeneralStage/EnemyBox/m_monListTr, named by the unit kind.
class StageInfoEnterUI : public UIBase {
  public:
    static constexpr int kPartySlots = 6;
    static constexpr int kSkillSlots = 2;
    static constexpr const char* kMonListIconPath = "UI/WorldMap/MonListIcon";
    // Spacing of the enemy icons: the wide one below ten icons, the narrow one (at 0.95 scale) from ten.
    static constexpr float kMonSpacing = 80.0f;
    static constexpr float kMonSpacingMany = 75.0f;
    static constexpr float kMonScaleMany = 0.95f;

    float m_fMonObjSize = kMonSpacing;
    const StageTableData* m_StageData = nullptr;
    std::array<entryui::UnitIconObj, kPartySlots> m_partyUnitIconList;
    std::array<entryui::SkillIconObj, kSkillSlots> m_selectedSkillIconList;

    const std::array<eUnitName, kPartySlots>& partyUnitList() const { return m_PartyList; }
    const std::array<eSkillName, kSkillSlots>& selectedSkillList() const { return m_selectedSkillList; }
    bool IsEndlessLayout() const { return m_bEndless; }

    // The names the enemy list shows for a stage row, in order: the bosses from the last to the first
    // (the first, the lead boss, ends the boss part), the monsters without the lead boss's normal-size
    // twin, then the tower. `hasBoss` tells whether the list starts with a boss.
    static std::vector<eUnitName> EnemyNames(const StageTableData& stage, bool& hasBoss);

    void BringIn() override;
    void TouchBtnStart();
    void EmptyPartyResult(PopResult result, const std::any& parameter);
    // tab: an eBattleSettingType value (0 units, 2 skills).
    void TouchBtnArmyUnit(int tab);
    void TouchBtnClose();
    void TouchEmptyUnitSlot(int index);
    void TouchEmptySkillSlot(int index);

  private:
    void FirstBringIn();
    void SetLayout();
    void SetEnemyList();
    void SetParty();
    void SetSkills();

    std::array<eUnitName, kPartySlots> m_PartyList{};
    std::array<eSkillName, kSkillSlots> m_selectedSkillList{};
    engine::NodeHandle m_objGeneralStage;
    engine::NodeHandle m_objEndlessStage;
    engine::NodeHandle m_monListTr;
    bool m_bEndless = false;
};
