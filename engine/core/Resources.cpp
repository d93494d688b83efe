#include "engine/core/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "engine/core/AppPaths.h"
#include "engine/core/QuickJson.h"

namespace engine {
namespace {

std::string Quoted(std::string_view resPath) {
    return "'" + std::string(resPath) + "'";
}

}  // namespace

Resources& Resources::Instance() {
    static Resources instance;
    return instance;
}

std::filesystem::path Resources::FullPath(std::string_view resPath, std::string_view ext) const {
    const std::string name(resPath);
    if (name.empty()) throw ResourceError(name, {}, "empty resource path");
    // A backslash separates folders on Windows but is an ordinary name character elsewhere, so
    // refusing it keeps one meaning per path. A zero byte would cut the name short in system calls
    // that take C strings.
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        throw ResourceError(name, {}, "invalid character in resource path " + Quoted(resPath));
    const std::filesystem::path relative(name);
    // Joining with operator/ drops the left side when the right side is absolute, so such a path
    // would replace the root. The root name test also catches Windows forms like "C:x", which have
    // no root directory.
    if (relative.has_root_name() || relative.has_root_directory())
        throw ResourceError(name, {},
                            "resource path " + Quoted(resPath) + " must be relative to the resource root");
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would end
    // up inside the root.
    for (const std::filesystem::path& part : relative) {
        if (part == "..")
            throw ResourceError(name, {}, "resource path " + Quoted(resPath) + " leaves the resource root");
    }
    // The extension is appended as text, so a dot in the name survives: "Data/v1.2" becomes
    // "Data/v1.2.json".
    return AppPaths::Instance().ResourceRoot() / (name + std::string(ext));
}

bool Resources::Exists(std::string_view resPath, std::string_view ext) const {
    std::error_code ec;
    // With the error_code overload, a failed file query counts as false instead of throwing.
    return std::filesystem::is_regular_file(FullPath(resPath, ext), ec);
}

std::string Resources::ReadText(std::string_view resPath, std::string_view ext) const {
    return ReadFile(resPath, FullPath(resPath, ext));
}

std::string Resources::ReadFile(std::string_view resPath, const std::filesystem::path& file) {
    // One open, one status and reads straight into a string of the file's size: a battle reads about
    // a hundred files before its first frame, and the stream copy through a growing buffer cost a
    // tenth of the simulator's start-up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw ResourceError(std::string(resPath), file,
                                "resource " + Quoted(resPath) + " not found (file " + file.string() + ")");
        throw ResourceError(std::string(resPath), file,
                            "cannot open resource " + Quoted(resPath) + " (file " + file.string() + ")");
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw ResourceError(std::string(resPath), file,
                            "resource " + Quoted(resPath) + " not found (file " + file.string() + ")");
    std::string text;
    text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    char more[4096];
    for (;;) {
        // Past the size the status gave, a file that grew meanwhile still comes whole.
        const bool inSize = filled < text.size();
        char* into = inSize ? text.data() + filled : more;
        const std::size_t room = inSize ? text.size() - filled : sizeof more;
        const ssize_t got = ::read(fd, into, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            throw ResourceError(std::string(resPath), file,
                                "cannot read resource " + Quoted(resPath) + " (file " + file.string() + ")");
        if (got == 0) break;
        if (inSize) {
            filled += static_cast<std::size_t>(got);
        } else {
            text.resize(filled);
            text.append(more, static_cast<std::size_t>(got));
            filled = text.size();
        }
    }
    text.resize(filled);
    return text;
}

nlohmann::ordered_json Resources::LoadJson(std::string_view resPath) const {
    const std::filesystem::path file = FullPath(resPath, ".json");
    return ParseJson(ReadFile(resPath, file), resPath, file);
}

Resources::TextPosition Resources::PositionOf(std::string_view text, std::size_t bytePosition) {
    // The parser counts the bytes it has read, so the offending byte is the last one; past the end means
    // the text stopped too early, which we place just after its last byte.
    std::size_t index = bytePosition == 0 ? 0 : bytePosition - 1;
    if (index > text.size()) index = text.size();
    TextPosition position;
    std::size_t lineStart = 0;
    // Stops before index, so a newline that is itself the offending byte counts as the end of its
    // own line.
    for (std::size_t i = 0; i < index; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            lineStart = i + 1;
        }
    }
    position.column = index - lineStart + 1;
    return position;
}

nlohmann::ordered_json Resources::ParseJson(std::string_view text, std::string_view resPath,
                                            const std::filesystem::path& filePath) {
    if (std::optional<nlohmann::ordered_json> quick = QuickParseJson(text)) return std::move(*quick);
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::parse_error& e) {
        const TextPosition at = PositionOf(text, e.byte);
        // Keep the parser's reason but not its own position prefix, which we replace with ours.
        std::string reason = e.what();
        if (const std::size_t colon = reason.find(": "); colon != std::string::npos)
            reason = reason.substr(colon + 2);
        std::string message = "malformed JSON in resource " + Quoted(resPath);
        if (!filePath.empty()) message += " (file " + filePath.string() + ")";
        message +=
            " at line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " + reason;
        throw ResourceError(std::string(resPath), filePath, message);
    } catch (const nlohmann::ordered_json::exception& e) {
        // Not every reader fault is a parse error: a number too large for a double ("1e999") comes as
        // out of range, without a position. The parser quotes the text it choked on, which finds it.
        std::string reason = e.what();
        if (const std::size_t bracket = reason.find("] "); bracket != std::string::npos)
            reason.erase(0, bracket + 2);
        std::string message = "malformed JSON in resource " + Quoted(resPath);
        if (!filePath.empty()) message += " (file " + filePath.string() + ")";
        const std::size_t open = reason.find('\'');
        const std::size_t close = open == std::string::npos ? std::string::npos : reason.find('\'', open + 1);
        if (close != std::string::npos && close > open + 1) {
            const std::string token = reason.substr(open + 1, close - open - 1);
            if (const std::size_t at = text.find(token); at != std::string_view::npos) {
                const TextPosition position = PositionOf(text, at + 1);
                message += " at line " + std::to_string(position.line) + ", column " +
                           std::to_string(position.column);
            }
        }
        message += ": " + reason;
        throw ResourceError(std::string(resPath), filePath, message);
    }
}

}  // namespace engine
