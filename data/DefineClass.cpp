#include "data/DefineClass.h"

#include "data/GameData.h"
#include "engine/core/AppPaths.h"

std::string DefineClass::FileDownUrl() {
    const std::string dataDir = engine::AppPaths::Instance().DataDir().string();
    return dataDir + (GameData::Instance().ProductVersion ? "/ResData2" : "/ResDataDev2");
}
