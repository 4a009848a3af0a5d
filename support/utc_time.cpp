// UTC calendar arithmetic: days since the epoch to a civil date and back
// with the era-based algorithms of H. Hinnant ("chrono-Compatible Low-Level
// Date Algorithms"), exact for every year the program can meet; plus the
// fixed "YYYY-MM-DDTHH:MM:SSZ" stamp of the logging switch.
#include "support/utc_time.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    std::int64_t era = floor_div(y, 400);
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t z, UtcTime& time) {
    z += 719468;
    std::int64_t era = floor_div(z, 146097);
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    time.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    time.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    time.year = static_cast<int>(yoe + era * 400 + (time.month <= 2));
}

int days_in_month(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads exactly count decimal digits.
bool read_digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::int64_t utc_now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

UtcTime utc_time_from_ms(std::int64_t ms) {
    UtcTime time;
    std::int64_t seconds = floor_div(ms, 1000);
    std::int64_t days = floor_div(seconds, SECONDS_PER_DAY);
    std::int64_t in_day = seconds - days * SECONDS_PER_DAY;
    civil_from_days(days, time);
    time.hour = static_cast<int>(in_day / 3600);
    time.minute = static_cast<int>(in_day / 60 % 60);
    time.second = static_cast<int>(in_day % 60);
    time.millisecond = static_cast<int>(ms - seconds * 1000);
    return time;
}

std::int64_t utc_seconds(const UtcTime& time) {
    return days_from_civil(time.year, time.month, time.day) * SECONDS_PER_DAY + time.hour * 3600 +
           time.minute * 60 + time.second;
}

bool format_utc_stamp(std::int64_t seconds, char (&out)[UTC_STAMP_LENGTH + 1]) {
    constexpr std::int64_t MAX_MS = INT64_MAX / 1000;
    if (seconds > MAX_MS || seconds < -MAX_MS) return false;
    UtcTime time = utc_time_from_ms(seconds * 1000);
    if (time.year < 0 || time.year > 9999) return false;
    std::snprintf(out, sizeof(out), "%04d-%02d-%02dT%02d:%02d:%02dZ", time.year, time.month, time.day,
                  time.hour, time.minute, time.second);
    return true;
}

bool parse_utc_stamp(std::string_view text, std::int64_t& seconds) {
    if (text.size() != UTC_STAMP_LENGTH || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return false;
    UtcTime time;
    if (!read_digits(text, 0, 4, time.year) || !read_digits(text, 5, 2, time.month) ||
        !read_digits(text, 8, 2, time.day) || !read_digits(text, 11, 2, time.hour) ||
        !read_digits(text, 14, 2, time.minute) || !read_digits(text, 17, 2, time.second))
        return false;
    if (time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > days_in_month(time.year, time.month) || time.hour > 23 || time.minute > 59 ||
        time.second > 59)
        return false;
    seconds = utc_seconds(time);
    return true;
}
