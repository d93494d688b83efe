#pragma once
#include <filesystem>

namespace engine {

// Where the game finds its shipped resources and where it keeps the player's data.
//
// Resource root, first that applies: the environment variable LANEHOLD_RESOURCES; the folder named by
// the build (LANEHOLD_DEFAULT_RESOURCES) when it exists; "resources" next to the executable.
// Data folder, first that applies: LANEHOLD_DATA_DIR; $XDG_DATA_HOME/lanehold (absolute values only, as
// the XDG rules ask); $HOME/.local/share/lanehold. The data folder is not created here: storage creates
// it on first use, so merely starting the game never touches the disk.
class AppPaths {
  public:
    static AppPaths& Instance();
    // Forgets any override and reads the environment again.
    static void ResetForTests();

    AppPaths();

    const std::filesystem::path& ResourceRoot() const { return resourceRoot_; }
    void SetResourceRoot(std::filesystem::path root);

    const std::filesystem::path& DataDir() const { return dataDir_; }
    void SetDataDir(std::filesystem::path dir);

    static std::filesystem::path DefaultResourceRoot();
    static std::filesystem::path DefaultDataDir();
    // The folder that holds the running executable; the working folder when it cannot be found.
    static std::filesystem::path ExecutableDir();

  private:
    std::filesystem::path resourceRoot_;
    std::filesystem::path dataDir_;
};

}  // namespace engine
