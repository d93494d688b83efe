#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local calendar date and time to the second. The game compares calendar days (the daily bonus)
// and adds whole days (timers), so it keeps the broken-down fields rather than an instant.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Days since 1970-01-01 of the date part (proleptic Gregorian calendar); negative before 1970.
    std::int64_t DayNumber() const;
    // Seconds since 1970-01-01 00:00:00 counted in this local calendar (no time zone applied).
    std::int64_t SecondsSinceEpoch() const;
    static DateTime FromSecondsSinceEpoch(std::int64_t seconds);

    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime AddDays(int days) const { return AddSeconds(std::int64_t{days} * 86400); }
    DateTime Date() const { return {year, month, day, 0, 0, 0}; }

    // "yyyy-MM-dd HH:mm:ss", the form stored in the save data.
    std::string ToString() const;
    // "yyyy-MM-dd".
    std::string DateString() const;
    // Reads what ToString writes; anything else, or an impossible date, gives nothing.
    static std::optional<DateTime> Parse(std::string_view text);

    bool IsValid() const;
    auto operator<=>(const DateTime&) const = default;
};

}  // namespace engine
