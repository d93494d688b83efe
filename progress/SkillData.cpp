/*
 * Keeps one skill's table values and works out what they come to at its level. setSkill copies the
 * row and refreshValues derives the current values from that copy and the level, so code that
 * changes either must call refreshValues afterwards.
 */
#include "progress/SkillData.h"

#include "data/JsonDecode.h"
#include "data/TableDataManager.h"
#include "progress/JsonKey.h"

SkillData::SkillData(const Json& stored) {
    setSkill(JsonDecode::toEnumSkill(JsonKey::SkillName, stored));
    m_nSkillLv = JsonDecode::toInt(JsonKey::SkillLv, stored);
    refreshValues();
}

SkillData::SkillData(eSkillName name, std::int32_t level) : m_nSkillLv(level) {
    setSkill(name);
    refreshValues();
}

void SkillData::setSkill(eSkillName name) {
    m_eSkillName = name;
    // The row's address is kept, so the row must outlive its use here.
    m_pSkillTableData = &TableDataManager::Instance().get_SkillTableData(name);
    const SkillTableData& row = *m_pSkillTableData;
    m_fCoolTime = row.m_fCoolTime;
    m_fDuration = row.m_fDuration;
    m_fDurationIncLv = row.m_fDurationIncLv;
    m_fValue1 = row.m_fValue1;
    m_fValue1IncLv = row.m_fValue1IncLv;
    m_fValue2 = row.m_fValue2;
    m_fValue2IncLv = row.m_fValue2IncLv;
}

void SkillData::refreshValues() {
    // Level 1 gives the plain row values, level 0 one step less. A duration of 5 with 0.5 per
    // level is 6 at level 3.
    const float steps = static_cast<float>(m_nSkillLv - 1);
    m_fCurDuration = m_fDuration + m_fDurationIncLv * steps;
    m_fCurValue1 = m_fValue1 + m_fValue1IncLv * steps;
    m_fCurValue2 = m_fValue2 + m_fValue2IncLv * steps;
}

void SkillData::update_SkillLevel(std::int32_t level) {
    m_nSkillLv = level;
    refreshValues();
}

void SkillData::updateSkillData(const Json& stored) {
    const eSkillName name = JsonDecode::toEnumSkill(JsonKey::SkillName, stored);
    // The level is kept in both cases, even if `stored` holds another.
    if (name == m_eSkillName) return;
    setSkill(name);
    refreshValues();
}

SkillData::Json SkillData::toJson() const {
    Json element = Json::object();
    element[JsonKey::SkillName] = EnumName(m_eSkillName);
    element[JsonKey::SkillLv] = m_nSkillLv;
    return element;
}
