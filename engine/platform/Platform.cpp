/*
 * Holds the single Platform object, created on first use, which reads language, region and machine
 * id from the environment once and then serves them from fields that setters overwrite. Time is
 * computed on each call instead: a base clock, either the system's or a replacement, plus a shift
 * in seconds.
 */
#include "engine/platform/Platform.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

namespace engine {
namespace {

// Resetting this pointer destroys the object, so references obtained from Instance() before a
// reset dangle.
std::unique_ptr<Platform>& Slot() {
    static std::unique_ptr<Platform> instance;
    return instance;
}

DateTime SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0; a leap second (60) becomes 59 to stay in range.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec < 60 ? local.tm_sec : 59};
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string ReadMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && !id.empty()) return id;
    }
    return {};
}

}  // namespace

Platform& Platform::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new Platform());
    return *slot;
}

void Platform::ResetForTests() {
    Slot().reset();
}

Platform::Platform() {
    const char* locale = nullptr;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    if (locale) SplitLocale(locale, language_, region_);
    // "C.UTF-8" arrives here as "c", which names no language, so it becomes "en" without a region.
    if (language_.empty() || language_ == "c" || language_ == "posix") {
        language_ = "en";
        region_.clear();
    }
    deviceId_ = ReadMachineId();
}

void Platform::SplitLocale(std::string_view locale, std::string& language, std::string& region) {
    // The encoding goes first; otherwise the "-" in "en.UTF-8" would be taken for the region
    // separator.
    const std::size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) locale = locale.substr(0, cut);
    const std::size_t sep = locale.find_first_of("_-");
    language = Lower(locale.substr(0, sep));
    region = sep == std::string_view::npos ? std::string() : Lower(locale.substr(sep + 1));
}

DateTime Platform::BaseNow() const {
    return clock_ ? clock_() : SystemNow();
}

DateTime Platform::Now() const {
    const DateTime base = BaseNow();
    return clockShift_ == 0 ? base : base.AddSeconds(clockShift_);
}

void Platform::SetClockTo(const DateTime& when) {
    // Measured from the unshifted clock, so an earlier shift is replaced, not added to: base 10:00
    // and target 12:00 give 7200.
    clockShift_ = when.SecondsSinceEpoch() - BaseNow().SecondsSinceEpoch();
}

void Platform::SetClock(std::function<DateTime()> clock) {
    clock_ = std::move(clock);
}

std::string Platform::DeviceLanguage() const {
    if (region_.empty()) return language_;
    return language_ + "_" + region_;
}

void Platform::SetDeviceLanguage(std::string code) {
    // Replaces the region too: "fr" leaves it empty.
    SplitLocale(code, language_, region_);
}

std::string Platform::DeviceRegion() const {
    return region_;
}

void Platform::SetDeviceRegion(std::string code) {
    region_ = Lower(code);
}

std::string Platform::DeviceId() const {
    return deviceId_;
}

void Platform::SetDeviceId(std::string id) {
    deviceId_ = std::move(id);
}

bool Platform::OpenUrl(std::string_view url) {
    const std::string lower = Lower(url.substr(0, 8));
    if (lower.rfind("https://", 0) != 0 && lower.rfind("http://", 0) != 0) return false;
    for (char c : url) {
        // Refuses spaces and control characters; the unsigned cast lets bytes from 0x80 up pass.
        if (static_cast<unsigned char>(c) < 0x21) return false;
    }
    openedUrls_.emplace_back(url);
    return true;
}

}  // namespace engine
