#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// A save store that cannot be opened, read or written: a missing folder, a full disk, a file that is not
// a save database or one that is corrupted. The message names the file and says what went wrong, so that
// it can be shown to the player as it is.
class StoreError : public std::runtime_error {
  public:
    // `file` may be empty for a store that has no file (the memory store).
    StoreError(std::filesystem::path file, const std::string& message);

    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path file_;
};

// A database file opened for reading that has no prefs table: some other program's file, not a store.
class NotAStoreError : public StoreError {
  public:
    explicit NotAStoreError(std::filesystem::path file);
};

}  // namespace engine
