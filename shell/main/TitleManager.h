#pragma once
#include <any>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"
#include "data/TableLoader.h"

// The title sequence from the shell's start to the lobby: consent, the logo popup, the Korean game
// agreement, the loading of every static table, the reading of the player's record, and the hand-over
// to Main::EndTitleUI. Each step is entered with set_Stete; only the consent, logo and agreement
// popups make the sequence wait, every other step calls the next one directly.
class TitleManager {
  public:
    static TitleManager& Instance();
    // Drops the instance (the application quits).
    static void OnApplicationQuit();

    // Countries whose players are asked for consent before anything else, lower-case.
    static constexpr std::array<std::string_view, 31> EU_Countrys = {
        "gr", "nl", "dk", "de", "lv", "ro", "lu", "lt", "mt", "be", "bg", "se", "es", "sk", "si", "ie",
        "ee", "gb", "at", "it", "cz", "hr", "cy", "pt", "pl", "fr", "fi", "hu", "is", "li", "no",
    };
    // The tables by the index the table store takes; index 3 is read from five resources.
    static constexpr const auto& JsonDataFileNames = TableLoader::JsonDataFileNames;
    static constexpr int kWaveTableIndex = TableLoader::WAVE_TABLE_ID;
    static constexpr int kWaveResourceCount = TableLoader::WAVE_FILE_COUNT;

    // Runs the action of the step (the state itself is not kept).
    void set_Stete(eTITLESTATE state);
    void GameAgreePopResult(PopResult result, const std::any& parameter);

    // Exact, case-sensitive: "DE" is not a consent country.
    static bool IsConsentCountry(std::string_view country);
    // The resources the last table loading read, in order ("JsonData/WaveTableData0", ...).
    const std::vector<std::string>& LoadedResources() const { return m_LoadedResources; }

  private:
    void CheckConsent();
    void CheckGameAgree();
    void LoadTableData();

    std::vector<std::string> m_LoadedResources;
};
