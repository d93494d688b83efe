/*
 * Builds an error's message text at construction and keeps the file path beside it.
 */
#include "engine/storage/StoreError.h"

#include <utility>

namespace engine {
namespace {

std::string Compose(const std::filesystem::path& file, const std::string& message) {
    if (file.empty()) return "save store: " + message;
    return "save store " + file.string() + ": " + message;
}

}  // namespace

// The runtime_error base is initialised before file_, so Compose still reads the whole path before
// the move empties it.
StoreError::StoreError(std::filesystem::path file, const std::string& message)
    : std::runtime_error(Compose(file, message)), file_(std::move(file)) {}

NotAStoreError::NotAStoreError(std::filesystem::path file)
    : StoreError(std::move(file), "not a save store: the file has no prefs table; it was left unchanged") {}

}  // namespace engine
