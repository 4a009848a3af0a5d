// POSIX clocks, random source, processor count, the callback message sink,
// and the user and local clock for stamps.
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/user.h"

double clock_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::int64_t wall_clock_utc() {
    return static_cast<std::int64_t>(time(nullptr));
}

bool crypto_random(void* buf, std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(buf);
    while (bytes > 0) {
        ssize_t got = getrandom(out, bytes, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        bytes -= static_cast<std::size_t>(got);
    }
    return true;
}

int logical_processor_count() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count < 1 ? 1 : static_cast<int>(count);
}

bool post_message(const MessageSink& sink, unsigned message, std::uintptr_t word, std::intptr_t value) {
    if (sink.callback == nullptr) return false;
    sink.callback(sink.context, message, word, value);
    return true;
}

// ---- The user and the local clock -------------------------------------------------
namespace {

constexpr std::size_t USER_TEXT_MAX = 127;

std::string short_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || std::strlen(value) > USER_TEXT_MAX) return {};
    return value;
}

}  // namespace

std::string user_domain() {
    return {};
}

std::string user_login() {
    const std::string name = short_variable("USERNAME");
    return name.empty() ? short_variable("USER") : name;
}

std::string computer_name() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

bool local_date_time_now(LocalDateTime& now) {
    const time_t seconds = time(nullptr);
    struct tm local {};
    if (seconds == static_cast<time_t>(-1) || localtime_r(&seconds, &local) == nullptr) return false;
    now = LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
    return true;
}
