#include "shell/main/TitleManager.h"

#include <algorithm>
#include <memory>

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/core/ResourceError.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "lobby/LobbyModule.h"
#include "progress/UserMain.h"
#include "shell/main/Main.h"
#include "shell/main/OptionSettings.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"

namespace {

std::unique_ptr<TitleManager>& Slot() {
    static std::unique_ptr<TitleManager> titleMain;
    return titleMain;
}

Main& TheMain() {
    Main* main = Main::Instance();
    if (!main) throw std::logic_error("the title runs only under the main controller");
    return *main;
}

}  // namespace

TitleManager& TitleManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<TitleManager>();
    return *slot;
}

void TitleManager::OnApplicationQuit() {
    Slot().reset();
}

bool TitleManager::IsConsentCountry(std::string_view country) {
    return !country.empty() &&
           std::find(EU_Countrys.begin(), EU_Countrys.end(), country) != EU_Countrys.end();
}

void TitleManager::set_Stete(eTITLESTATE state) {
    switch (state) {
        case eTITLESTATE::INIT:
            // Cross-promotion and more-games data would be asked for here; the desktop has no such
            // service, so the lists stay empty.
            CheckConsent();
            break;
        case eTITLESTATE::GDPR:
            CheckConsent();
            break;
        case eTITLESTATE::LOGO:
            if (GameData::Instance().FirstRunApp) {
                auto data = std::make_shared<PopupData>();
                data->m_ResultDel = [](PopResult, const std::any&) {
                    TitleManager::Instance().set_Stete(eTITLESTATE::GAMEAGREE);
                };
                if (!PopUpManager::Instance().addPopDialog(PopUpUI::LOGOPOP, data))
                    set_Stete(eTITLESTATE::GAMEAGREE);
            } else {
                CheckGameAgree();
            }
            break;
        case eTITLESTATE::GAMEAGREE:
            CheckGameAgree();
            break;
        case eTITLESTATE::LOADTABLEDATA:
            LoadTableData();
            break;
        case eTITLESTATE::USERUNITLIST:
            UserMain::Instance().set_UnitData();
            set_Stete(eTITLESTATE::USERINFOSKILL);
            break;
        case eTITLESTATE::USERINFOSKILL:
            UserMain::Instance().set_SkillData();
            set_Stete(eTITLESTATE::USERINFORESULT);
            break;
        case eTITLESTATE::USERINFORESULT:
            UserMain::Instance().update_userData();
            // The lobby's screens answer the record's requests (popups, bar refreshes) from now on.
            LobbyModule::OnRecordLoaded();
            // The local platform services (cloud backup, reminders, achievements) work on this record.
            OptionSettings::UsePlatformServices(TheMain().language());
            set_Stete(eTITLESTATE::END);
            break;
        case eTITLESTATE::END:
            TheMain().EndTitleUI();
            break;
        case eTITLESTATE::None:
        case eTITLESTATE::RESOURCEDOWN:
        case eTITLESTATE::MOVEMENU:
            break;
    }
}

void TitleManager::CheckConsent() {
    Main& main = TheMain();
    engine::KeyValueStore& store = main.Store();
    if (store.GetInt(TextData::GDPRAgreeKey, 0) != 0) {
        set_Stete(eTITLESTATE::LOGO);
        return;
    }
    const std::string country = engine::Platform::Instance().DeviceRegion();
    if (IsConsentCountry(country)) {
        // The consent popup's answer goes on with the logo.
        main.make_GDPRAgreePop();
        return;
    }
    GameData::Instance().bEU_Country = false;
    store.SetInt(TextData::GDPRAgreeKey, 1);
    set_Stete(eTITLESTATE::LOGO);
}

void TitleManager::CheckGameAgree() {
    Main& main = TheMain();
    if (main.language() != eLanguage::ko || main.Store().GetInt(TextData::GameAgreeKey, 0) == 1) {
        set_Stete(eTITLESTATE::LOADTABLEDATA);
        return;
    }
    auto data = std::make_shared<PopupData>(
        PopupType::NOTICE, std::string(), std::string(), [](PopResult result, const std::any& parameter) {
            TitleManager::Instance().GameAgreePopResult(result, parameter);
        });
    if (!PopUpManager::Instance().addPopDialog(PopUpUI::AGREEPOP, data))
        throw engine::ResourceError(PopUpManager::PopupResourcePath(PopUpUI::AGREEPOP), {},
                                    "the game agreement popup cannot be made");
}

void TitleManager::GameAgreePopResult(PopResult result, const std::any&) {
    if (result != PopResult::OK) return;
    TheMain().Store().SetInt(TextData::GameAgreeKey, 1);
    set_Stete(eTITLESTATE::LOADTABLEDATA);
}

void TitleManager::LoadTableData() {
    m_LoadedResources.clear();
    // The same loader as every other start (the stage picker, lanehold-sim, check-data): a table that is
    // missing, not JSON or not a list stops the start with the file's name, not somewhere later.
    TableDataManager& tables = TableDataManager::Instance();
    for (int index = 0; index < static_cast<int>(JsonDataFileNames.size()); ++index) {
        for (const std::string& path : TableLoader::ResourcePaths(index)) {
            m_LoadedResources.push_back(path);
            TableLoader::LoadFile(index, path, tables);
        }
    }
    // The record reads and writes the same store as the flags (attached again after a restart).
    UserMain& user = UserMain::Instance();
    if (!user.hasStore()) user.attachStore(TheMain().Store());
    set_Stete(eTITLESTATE::USERUNITLIST);
}
