/*
 * Supplies the constants that depend on run-time state: the download folder follows the
 * ProductVersion flag, and the recharge limit is the table's current row count, 0 when it is
 * empty.
 */
#include "data/DefineClass.h"

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "engine/core/AppPaths.h"

std::string DefineClass::FileDownUrl() {
    const std::string dataDir = engine::AppPaths::Instance().DataDir().string();
    return dataDir + (GameData::Instance().ProductVersion ? "/ResData2" : "/ResDataDev2");
}

std::int32_t DefineClass::MAX_RECHARGE_NUM() {
    return static_cast<std::int32_t>(TableDataManager::Instance().DicRechargeTable().size());
}
