/*
 * Turns table ids into resource paths, reads and parses each file, and hands the rows to
 * TableDataManager::loadData. LoadAll walks the ids, LoadTable the files of one id, and LoadFile
 * does the work for one file. Resource errors are rethrown as DataErrors on the way, so a caller
 * has one exception type to handle. Nothing is rolled back across files: when one throws, the rows
 * of the files before it stay loaded.
 */
#include "data/TableLoader.h"

#include "data/DataError.h"
#include "data/TableDataManager.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"

std::vector<std::string> TableLoader::ResourcePaths(int tableId) {
    // Checked first because operator[] on the array does not test its index.
    if (tableId < 0 || tableId >= static_cast<int>(JsonDataFileNames.size())) return {};
    const std::string path = "JsonData/" + std::string(JsonDataFileNames[tableId]);
    if (tableId != WAVE_TABLE_ID) return {path};
    std::vector<std::string> paths;
    // The parts go in number order, since the dictionary enumerates rows in the order they were
    // loaded.
    for (int part = 0; part < WAVE_FILE_COUNT; ++part) paths.push_back(path + std::to_string(part));
    return paths;
}

nlohmann::ordered_json TableLoader::ParseFile(std::string_view text, const std::string& resourcePath,
                                              const std::filesystem::path& file) {
    try {
        return engine::Resources::ParseJson(text, resourcePath, file);
    } catch (const engine::ResourceError& e) {
        throw DataError::OfResource(resourcePath, e.what());
    }
}

void TableLoader::LoadFile(int tableId, const std::string& resourcePath, TableDataManager& tables) {
    const engine::Resources& resources = engine::Resources::Instance();
    std::string text;
    std::filesystem::path file;
    try {
        file = resources.FullPath(resourcePath);
        text = resources.ReadText(resourcePath);
    } catch (const engine::ResourceError& e) {
        throw DataError::OfResource(resourcePath, e.what());
    }
    tables.loadData(tableId, ParseFile(text, resourcePath, file), resourcePath);
}

void TableLoader::LoadTable(int tableId, TableDataManager& tables) {
    for (const std::string& path : ResourcePaths(tableId)) LoadFile(tableId, path, tables);
}

void TableLoader::LoadAll(TableDataManager& tables) {
    for (int tableId = 0; tableId < TableDataManager::TABLE_COUNT; ++tableId) LoadTable(tableId, tables);
}

void TableLoader::LoadAll() {
    LoadAll(TableDataManager::Instance());
}
