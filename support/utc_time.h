// UTC calendar time for the log and the logging switch, computed on the
// proleptic Gregorian calendar without the C library's time zone state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

struct UtcTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

std::int64_t utc_now_ms();  // milliseconds since 1970-01-01T00:00:00Z
UtcTime utc_time_from_ms(std::int64_t ms);
std::int64_t utc_seconds(const UtcTime& time);  // the milliseconds are ignored

// "YYYY-MM-DDTHH:MM:SSZ" (20 characters). Formatting fails outside the
// years 0 to 9999; parsing accepts only that exact form with a real date.
constexpr std::size_t UTC_STAMP_LENGTH = 20;
bool format_utc_stamp(std::int64_t seconds, char (&out)[UTC_STAMP_LENGTH + 1]);
bool parse_utc_stamp(std::string_view text, std::int64_t& seconds);
