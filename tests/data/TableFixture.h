#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "data/Enums.h"

// Valid table rows and a complete, consistent set of table files, built in memory, for the table tests.
namespace tablefixture {

using Json = nlohmann::ordered_json;

// One valid row of each table, with every key its table needs; tests change single members.
Json UnitRow(std::string_view name, int index, double atkAnimLength = 1.2);
Json WorldRow(int worldIndex);
Json StageRow(int stageIndex);
Json WaveRow(int waveIndex, std::string_view monNames = "SKELETONPAWN,GOBLINGUARD");
Json BaseRow(int level);
Json RechargeRow(int level);
Json SkillRow(std::string_view name, int index);
Json PriceRow(int index);
Json UnlockRow(std::string_view difficulty, int stageIndex, std::string_view type, std::string_view name);
Json DifficultyRow(std::string_view difficulty);
Json EndlessRow(std::string_view difficulty, int startPhase, int endPhase);
Json BonusAbilityRow(std::string_view ability, int rate);
Json DairyBonusRow(int index, int set);
Json ShopRow(int index, std::string_view itemName);

// Every table file of a game that passes every check: resource path ("JsonData/UnitTableData") to
// document. Waves of the 60 story stages are spread over the five wave files.
std::map<std::string, Json> CompleteTables();

// A language file for every eLanguage, holding every text the game needs with the placeholders the game
// fills: resource path ("LocalTxt/en/TextData") to document.
std::map<std::string, Json> CompleteLanguages();

// Writes the documents as <root>/<path>.json.
void WriteResources(const std::filesystem::path& root, const std::map<std::string, Json>& files);
void WriteText(const std::filesystem::path& file, std::string_view text);

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_Path; }

  private:
    std::filesystem::path m_Path;
};

}  // namespace tablefixture
