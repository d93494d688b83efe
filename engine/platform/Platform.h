#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DateTime.h"

namespace engine {

// What the game asks of the device: the local time, language, region and identity, network
// reachability, web links and quitting. Everything is replaceable so that tests fix the date, the
// language and the network state; the game never reads the wall clock any other way.
class Platform {
  public:
    static Platform& Instance();
    static void ResetForTests();

    // Local date and time now. Overridable: tests and tools set a fixed or stepping clock.
    DateTime Now() const;
    void SetClock(std::function<DateTime()> clock);  // nullptr: the system's local clock again
    // Moves the clock on by this many seconds from now on (scripts try tomorrow's daily bonus).
    void ShiftClock(std::int64_t seconds) { clockShift_ += seconds; }
    // Shifts the clock so that Now() answers `when` at once; it runs on from there.
    void SetClockTo(const DateTime& when);
    // How far the clock has been moved from the system's (seconds); what a script's jump of the clock
    // is to a timer counting frames.
    std::int64_t ClockShift() const { return clockShift_; }

    // Device language as a lower-case code with region where known ("en", "pt_br", "zh_tw"), from the
    // environment (LANG / LC_ALL / LC_MESSAGES) unless overridden.
    std::string DeviceLanguage() const;
    void SetDeviceLanguage(std::string code);
    // Two-letter region code ("us", "fr") or empty when unknown.
    std::string DeviceRegion() const;
    void SetDeviceRegion(std::string code);
    // A stable identifier of this installation (the machine id when readable, else empty until set).
    std::string DeviceId() const;
    void SetDeviceId(std::string id);

    bool NetworkReachable() const { return networkReachable_; }
    void SetNetworkReachable(bool reachable) { networkReachable_ = reachable; }

    // Records the request; the desktop front end hands it to the system browser. Only http(s) links
    // are accepted, so a stored or received text can never start another program.
    bool OpenUrl(std::string_view url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Splits a locale text such as "pt_BR.UTF-8" into ("pt", "br").
    static void SplitLocale(std::string_view locale, std::string& language, std::string& region);

  private:
    Platform();

    DateTime BaseNow() const;

    std::function<DateTime()> clock_;
    std::int64_t clockShift_ = 0;
    std::string language_;
    std::string region_;
    std::string deviceId_;
    bool networkReachable_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
};

}  // namespace engine
