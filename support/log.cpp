// The diagnostic log writer. Each call formats its message (cut at 1,199
// bytes on a UTF-8 character boundary, line breaks flattened so an event is
// always one line), stamps it with the UTC time to the millisecond and the
// thread id, and appends the whole line under one lock, so lines from
// several threads never mix. A log past 5 MiB is first moved to
// "diagnostic.old.log". The message is also kept among the recent events
// of crash reports, even while the log is off. Logging never reports its
// own failures: a line that cannot be written is lost.
#include "support/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/files.h"
#include "platform/platform.h"
#include "support/recent_events.h"
#include "support/utc_time.h"

namespace {

constexpr std::size_t LINE_CAPACITY = LOG_MESSAGE_MAX + 96;

std::atomic<bool> enabled{false};
std::mutex log_lock;
std::string folder_path;  // all three guarded by log_lock
std::string current_log;
std::string old_log;

bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// One event, one line: a caller's line break would forge a second entry.
void flatten_line_breaks(char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] == '\n' || text[i] == '\r') text[i] = ' ';
}

void append_line(const char* line, std::size_t length) {
    std::lock_guard<std::mutex> hold(log_lock);
    if (current_log.empty()) return;
    if (file_size(current_log) > LOG_ROTATE_BYTES) file_replace(current_log, old_log);
    file_append(current_log, line, length);
}

}  // namespace

void set_log_folder(const std::string& folder) {
    std::string log = folder + PATH_SEPARATOR + "diagnostic.log";
    std::string old = folder + PATH_SEPARATOR + "diagnostic.old.log";
    bool usable = !folder.empty() && old.size() <= LOG_FOLDER_MAX;
    std::lock_guard<std::mutex> hold(log_lock);
    folder_path = usable ? folder : std::string();
    current_log = usable ? log : std::string();
    old_log = usable ? old : std::string();
}

bool set_logging(bool on) {
    return enabled.exchange(on);
}

bool logging_on() {
    return enabled.load();
}

std::string log_folder() {
    std::lock_guard<std::mutex> hold(log_lock);
    return folder_path;
}

std::string log_path() {
    std::lock_guard<std::mutex> hold(log_lock);
    return current_log;
}

std::size_t utf8_prefix_length(const char* text, std::size_t length, std::size_t limit) {
    if (length <= limit) return length;
    std::size_t cut = limit;
    // text[cut] is the first byte left out; when it continues a character,
    // that character started inside the prefix and must go too.
    while (cut > 0 && is_continuation_byte(text[cut])) --cut;
    return cut;
}

std::size_t format_log_line(char* out, std::size_t capacity, std::int64_t utc_ms, std::uint64_t thread_id,
                            const char* message) {
    UtcTime t = utc_time_from_ms(utc_ms);
    int length = std::snprintf(
        out, capacity, "%04u-%02u-%02uT%02u:%02u:%02u.%03uZ [%llu] %s\n", static_cast<unsigned>(t.year),
        static_cast<unsigned>(t.month), static_cast<unsigned>(t.day), static_cast<unsigned>(t.hour),
        static_cast<unsigned>(t.minute), static_cast<unsigned>(t.second),
        static_cast<unsigned>(t.millisecond), static_cast<unsigned long long>(thread_id), message);
    if (length < 0) return 0;
    return static_cast<std::size_t>(length) < capacity ? static_cast<std::size_t>(length) : capacity - 1;
}

void log_detail::write_line(const char* format, ...) {
    // A few bytes past the limit show whether the cut splits a character.
    char message[LOG_MESSAGE_MAX + 8];
    va_list args;
    va_start(args, format);
    int formatted = std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    if (formatted < 0) return;
    std::size_t length =
        static_cast<std::size_t>(formatted) < sizeof(message) ? formatted : sizeof(message) - 1;
    length = utf8_prefix_length(message, length, LOG_MESSAGE_MAX);
    message[length] = '\0';
    flatten_line_breaks(message, length);

    const std::int64_t now = utc_now_ms();
    remember_event(now, message);
    if (!logging_on()) return;
    char line[LINE_CAPACITY];
    std::size_t line_length = format_log_line(line, sizeof(line), now, current_thread_id(), message);
    append_line(line, line_length);
}
