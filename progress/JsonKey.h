#pragma once

// The storage keys of the player's record and of the timers, as the save format names them.
class JsonKey {
  public:
    JsonKey() = delete;

    // Enciphered (Aes128Storage).
    static constexpr const char* UserInfo = "UserInfo";
    static constexpr const char* UserGoods = "UserGoods";
    // Plain JSON text.
    static constexpr const char* UnitList = "UnitList";
    static constexpr const char* SkillList = "SkillList";
    static constexpr const char* PartyUnitList = "PartyUnitList";
    static constexpr const char* SelectedSkillList = "SelectedSkillList";
    static constexpr const char* StageStarNum = "StageStarNum";
    // Plain local date-time texts ("yyyy-MM-dd HH:mm:ss").
    static constexpr const char* DairyBonusTime = "DairyBonusTime";
    static constexpr const char* PushBonusTime = "PushBonusTime";
    static constexpr const char* RewardAdTime = "RewardAdTime";

    // Members of "UserInfo", "UserGoods" and of the list elements.
    static constexpr const char* StageList = "StageList";
    static constexpr const char* BaseLev = "BaseLev";
    static constexpr const char* RechargeLev = "RechargeLev";
    static constexpr const char* BestScore = "BestScore";
    static constexpr const char* UnlockUnitList = "UnlockUnitList";
    static constexpr const char* UnlockSkillList = "UnlockSkillList";
    static constexpr const char* DairyBonusIndex = "DairyBonusIndex";
    static constexpr const char* MoneyList = "MoneyList";
    static constexpr const char* UnitName = "UnitName";
    static constexpr const char* UnitLv = "UnitLv";
    static constexpr const char* BonusAbility = "BonusAbility";
    static constexpr const char* BonusAbilityLock = "BonusAbilityLock";
    static constexpr const char* SkillName = "SkillName";
    static constexpr const char* SkillLv = "SkillLv";
    static constexpr const char* SaveCloudDate = "SaveCloudDate";
};
