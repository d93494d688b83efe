#pragma once
#include <filesystem>
#include <string_view>

namespace lhtest {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
  public:
    explicit TempDir(std::string_view prefix = "lanehold-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace lhtest
