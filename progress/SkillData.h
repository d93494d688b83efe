#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>

#include "data/Enums.h"
#include "data/SkillTableData.h"

// One owned battle skill, or a preview of one not yet owned (level 0). With n = level - 1 the duration
// and both values grow by single-precision steps; the cool-down is the row's at every level.
struct SkillData {
    using Json = nlohmann::ordered_json;

    eSkillName m_eSkillName = eSkillName::NONE;
    std::int32_t m_nSkillLv = 0;
    const SkillTableData* m_pSkillTableData = nullptr;
    float m_fCoolTime = 0.0f;
    float m_fDuration = 0.0f;
    float m_fDurationIncLv = 0.0f;
    float m_fValue1 = 0.0f;
    float m_fValue1IncLv = 0.0f;
    float m_fValue2 = 0.0f;
    float m_fValue2IncLv = 0.0f;
    float m_fCurDuration = 0.0f;
    float m_fCurValue1 = 0.0f;
    float m_fCurValue2 = 0.0f;

    SkillData() = default;
    // One element of the stored "SkillList"; a missing level reads as 0, an unknown name as NONE.
    explicit SkillData(const Json& stored);
    SkillData(eSkillName name, std::int32_t level);

    eSkillName skillName() const { return m_eSkillName; }
    std::int32_t skillLv() const { return m_nSkillLv; }
    const SkillTableData* skillTableData() const { return m_pSkillTableData; }
    float coolTime() const { return m_fCoolTime; }
    float duration() const { return m_fCurDuration; }
    float value1() const { return m_fCurValue1; }
    float value2() const { return m_fCurValue2; }

    void update_SkillLevel(std::int32_t level);
    // Switches to the skill the object names (its "SkillName") when that is another one.
    void updateSkillData(const Json& stored);

    // The element of "SkillList": name and level.
    Json toJson() const;

  private:
    void setSkill(eSkillName name);
    void refreshValues();
};
