// The diagnostic log: one line per event in "diagnostic.log" of the log
// folder, written only while logging is on. It records what the program
// does, never the numbers the user types or the primes found.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "support/log_format.h"

constexpr std::int64_t LOG_ROTATE_BYTES = 5 * 1024 * 1024;  // a larger log becomes diagnostic.old.log
constexpr std::size_t LOG_MESSAGE_MAX = 1199;               // bytes of one message
constexpr std::size_t LOG_FOLDER_MAX = 259;                 // bytes of the folder and of each log path

// An empty folder, or one whose log paths would not fit, turns writing off.
void set_log_folder(const std::string& folder);
bool set_logging(bool on);  // returns the previous state
bool logging_on();
std::string log_folder();  // empty while no folder is set
std::string log_path();

// Appends one line while logging is on; the format must be a literal of the program and caller
// text goes in as an argument: log("settings: %s", reason).
template <typename... Args>
void log(LogFormat<std::type_identity_t<Args>...> format, const Args&... args);

// The line "<UTC time> [<thread id>] <message>\n" without the file; the
// message is already cut. Returns the length written (capacity permitting).
std::size_t format_log_line(char* out, std::size_t capacity, std::int64_t utc_ms, std::uint64_t thread_id,
                            const char* message);
// The longest prefix of text, at most limit bytes, that ends on a UTF-8
// character boundary.
std::size_t utf8_prefix_length(const char* text, std::size_t length, std::size_t limit);

namespace log_detail {
// Only for log() above, whose format has been checked: never call it with
// any other format.
void write_line(const char* checked_format, ...);
}  // namespace log_detail

// Every event is also kept among the recent events that crash and hang
// reports quote, whether or not the log is written.
template <typename... Args>
void log(LogFormat<std::type_identity_t<Args>...> format, const Args&... args) {
    log_detail::write_line(format.text, args...);
}
