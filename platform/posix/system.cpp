// POSIX clocks, random source, processor count and the callback message sink.
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

double clock_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::int64_t wall_clock_utc() { return static_cast<std::int64_t>(time(nullptr)); }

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
