/*
 * Works out the resource and data folders from environment variables, the build setting and the
 * executable's place, falling back step by step. The constructor stores both defaults, so a later
 * change of the environment shows only in a newly built object or after ResetForTests. The setters
 * replace one folder each without checking that it exists.
 */
#include "engine/core/AppPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// An empty variable counts as unset: "LANEHOLD_DATA_DIR= lanehold" must not mean "the working folder".
const char* EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

std::filesystem::path HomeDir() {
    if (const char* home = EnvValue("HOME")) return home;
    // Without HOME the user's entry in the password database is asked, then the working folder.
    // The error_code form returns an empty path on failure instead of throwing.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

}  // namespace

AppPaths& AppPaths::Instance() {
    static AppPaths instance;
    return instance;
}

void AppPaths::ResetForTests() {
    // Assigns in place, so references obtained from Instance() stay valid.
    Instance() = AppPaths();
}

AppPaths::AppPaths() : resourceRoot_(DefaultResourceRoot()), dataDir_(DefaultDataDir()) {}

void AppPaths::SetResourceRoot(std::filesystem::path root) {
    resourceRoot_ = std::move(root);
}

void AppPaths::SetDataDir(std::filesystem::path dir) {
    dataDir_ = std::move(dir);
}

std::filesystem::path AppPaths::DefaultResourceRoot() {
    if (const char* env = EnvValue("LANEHOLD_RESOURCES")) return env;
#ifdef LANEHOLD_DEFAULT_RESOURCES
    // The build's own folder serves a developer's tree; an installed copy finds its resources beside it.
    std::error_code ec;
    const std::filesystem::path built(LANEHOLD_DEFAULT_RESOURCES);
    if (std::filesystem::is_directory(built, ec)) return built;
#endif
    return ExecutableDir() / "resources";
}

std::filesystem::path AppPaths::DefaultDataDir() {
    if (const char* env = EnvValue("LANEHOLD_DATA_DIR")) return env;
    if (const char* xdg = EnvValue("XDG_DATA_HOME")) {
        const std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "lanehold";
    }
    return HomeDir() / ".local" / "share" / "lanehold";
}

std::filesystem::path AppPaths::ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the working folder stands in.
    if (!ec && exe.has_parent_path()) return exe.parent_path();
    return std::filesystem::current_path(ec);
}

}  // namespace engine
