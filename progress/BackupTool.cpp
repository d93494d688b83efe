/*
 * Writes the game's save to a backup file and restores it, as two commands of the save tool. Run
 * checks the whole command line, sets the folders, loads the keys and opens the store, then hands
 * over to Export or Import. Export encodes the snapshot before it touches the target file; Import
 * decodes the file before it touches the player record, which it reaches through the process-wide
 * UserMain. A save or backup that cannot be used ends in kExitProblems, bad arguments and file
 * errors in kExitFailure.
 */
#include "progress/BackupTool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/core/AppPaths.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "progress/CloudSave.h"
#include "progress/SaveTool.h"
#include "progress/UserMain.h"

namespace {

constexpr const char* kExport = "export-backup";
constexpr const char* kImport = "import-backup";

// The blob lands whole or not at all: written beside the target, flushed, renamed over it.
void WriteFileWhole(const std::filesystem::path& file, const std::string& text) {
    // The temporary file sits in the target's folder, because rename replaces a file atomically
    // only within one file system.
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create " + temp.string() + ": " + std::strerror(errno));
    // write may take fewer bytes than asked: if 4096 of 10000 are taken, 5904 remain for the next
    // turn.
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            // Copied first, as close and unlink may overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            throw std::runtime_error("cannot write " + temp.string() + ": " + why);
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    // The bytes must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot write " + file.string() + ": " + why);
    }
}

std::string ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) throw std::runtime_error("cannot read " + file.string() + ": " + ec.message());
    // Checked before reading, so an oversized file is refused without being loaded into memory. A
    // file of exactly the limit is still accepted.
    if (size > BackupTool::kMaxFileBytes)
        throw std::runtime_error(file.string() + " is " + std::to_string(size) +
                                 " bytes, too large for a backup of this game");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    // An empty file gives an empty string here, not an error, and goes on to DecodeSnapshot like
    // other contents.
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool BackupTool::Handles(const std::vector<std::string>& args) {
    // The first argument that is neither an option nor an option's folder decides. For "--data-dir
    // export-backup list", the second word is skipped as the folder and "list" gives false.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir" || args[i] == "--resources") {
            ++i;
            continue;
        }
        if (args[i].starts_with("-")) continue;
        return args[i] == kExport || args[i] == kImport;
    }
    return false;
}

int BackupTool::Export(const engine::KeyValueStore& store, const Aes128Storage& aes,
                       const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::string blob;
    try {
        // Only SaveDataError is handled here; other exceptions pass to the caller, and Run turns
        // them into kExitFailure.
        blob = CloudSave::EncodeSnapshot(
            CloudSave::SnapshotFromStore(store, aes, engine::Platform::Instance().Now()));
    } catch (const SaveDataError& e) {
        err << "lanehold-save: " << e.what() << "\n";
        return SaveTool::kExitProblems;
    }
    try {
        WriteFileWhole(file, blob);
    } catch (const std::exception& e) {
        err << "lanehold-save: " << e.what() << "\n";
        return SaveTool::kExitFailure;
    }
    out << "wrote the backup to " << file.string() << " (" << blob.size() << " bytes)\n";
    return SaveTool::kExitOk;
}

int BackupTool::Import(engine::KeyValueStore& store, const Aes128Storage::KeyTexts& keys,
                       const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::string blob;
    try {
        blob = ReadFile(file);
    } catch (const std::exception& e) {
        err << "lanehold-save: " << e.what() << "\n";
        return SaveTool::kExitFailure;
    }
    try {
        const CloudSave::Json snapshot = CloudSave::DecodeSnapshot(blob);
        // Starts from a fresh record and binds it to this store. It is released again on success
        // and on failure, since the store is a local of Run and the record must not use it
        // afterwards.
        UserMain::releasePlayerData();
        UserMain& user = UserMain::Instance();
        user.attachStore(store, keys);
        user.set_AllGameData(snapshot);
        UserMain::releasePlayerData();
    } catch (const std::exception& e) {
        UserMain::releasePlayerData();
        err << "lanehold-save: " << file.string() << ": " << e.what() << "; nothing was changed\n";
        return SaveTool::kExitProblems;
    }
    out << "restored the backup of " << file.string() << "\n";
    return SaveTool::kExitOk;
}

int BackupTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string command;
    std::string file;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> resources;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--data-dir" || arg == "--resources") {
            if (i + 1 >= args.size()) {
                err << "lanehold-save: " << arg << " needs a folder\n" << SaveTool::Usage();
                return SaveTool::kExitFailure;
            }
            (arg == "--data-dir" ? dataDir : resources) = args[++i];
        } else if (arg.starts_with("-")) {
            err << "lanehold-save: unknown option " << arg << "\n" << SaveTool::Usage();
            return SaveTool::kExitFailure;
        } else if (command.empty()) {
            command = arg;
        } else if (file.empty()) {
            file = arg;
        } else {
            err << "lanehold-save: unexpected argument " << arg << "\n" << SaveTool::Usage();
            return SaveTool::kExitFailure;
        }
    }
    if (command != kExport && command != kImport) {
        err << "lanehold-save: unknown command " << command << "\n" << SaveTool::Usage();
        return SaveTool::kExitFailure;
    }
    if (file.empty()) {
        err << "lanehold-save: " << command << " needs a FILE\n" << SaveTool::Usage();
        return SaveTool::kExitFailure;
    }
    // The overrides must be in place before the store path is asked for and the keys are loaded,
    // or the default folders would be used.
    if (dataDir) engine::AppPaths::Instance().SetDataDir(*dataDir);
    if (resources) engine::AppPaths::Instance().SetResourceRoot(*resources);
    const std::filesystem::path storeFile = engine::SqliteKeyValueStore::DefaultPath();
    try {
        const Aes128Storage::KeyTexts keys = Aes128Storage::LoadKeys();
        // The error code form of exists does not throw; a path that cannot be examined counts as
        // having no store.
        std::error_code ec;
        // An export reads only; an import may make the store of a machine where the game never ran.
        if (command == kExport && !std::filesystem::exists(storeFile, ec)) {
            err << "lanehold-save: there is no save store at " << storeFile.string() << "\n";
            return SaveTool::kExitProblems;
        }
        engine::SqliteKeyValueStore store(storeFile);
        if (command == kExport) {
            // Declared after the store it refers to, so it is destroyed first.
            const Aes128Storage aes(store, keys);
            return Export(store, aes, file, out, err);
        }
        return Import(store, keys, file, out, err);
    } catch (const std::exception& e) {
        err << "lanehold-save: " << e.what() << "\n";
        return SaveTool::kExitFailure;
    }
}
