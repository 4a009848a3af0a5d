// The recent-event ring. Writers from any thread take a slot with one
// atomic increment; each slot carries a sequence number that is odd while
// its text is written, so a reader (the crash report, on another thread,
// while the writers may be stopped anywhere) copies a slot and keeps it
// only when the number was even and unchanged around the copy.
#include "support/recent_events.h"

#include <atomic>

#include "support/utc_time.h"

namespace {

struct Event {
    std::atomic<unsigned> sequence{0};  // odd while being written; 0 never written
    char text[RECENT_EVENT_MAX + 1] = {};
};

Event g_events[RECENT_EVENTS_MAX];
std::atomic<unsigned> g_taken{0};

void append_stamp(FixedText& t, std::int64_t utc_ms) {
    const UtcTime u = utc_time_from_ms(utc_ms);
    t.append_decimal(u.year, 4);
    t.append("-");
    t.append_decimal(u.month, 2);
    t.append("-");
    t.append_decimal(u.day, 2);
    t.append("T");
    t.append_decimal(u.hour, 2);
    t.append(":");
    t.append_decimal(u.minute, 2);
    t.append(":");
    t.append_decimal(u.second, 2);
    t.append(".");
    t.append_decimal(u.millisecond, 3);
    t.append("Z ");
}

}  // namespace

void remember_event(std::int64_t utc_ms, const char* message) {
    const unsigned ticket = g_taken.fetch_add(1, std::memory_order_relaxed);
    Event& slot = g_events[ticket % RECENT_EVENTS_MAX];
    const unsigned before = slot.sequence.load(std::memory_order_relaxed);
    slot.sequence.store(before | 1u, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    FixedText t(slot.text, sizeof slot.text);
    append_stamp(t, utc_ms);
    t.append_utf8(message);
    slot.sequence.store((before | 1u) + 1, std::memory_order_release);
}

void clear_recent_events() {
    for (Event& slot : g_events) slot.sequence.store(0);
    g_taken.store(0);
}

void append_recent_events(FixedText& out) {
    const unsigned taken = g_taken.load(std::memory_order_acquire);
    const unsigned count = taken < RECENT_EVENTS_MAX ? taken : RECENT_EVENTS_MAX;
    bool any = false;
    for (unsigned i = taken - count; i != taken; ++i) {
        const Event& slot = g_events[i % RECENT_EVENTS_MAX];
        const unsigned before = slot.sequence.load(std::memory_order_acquire);
        if (before == 0 || (before & 1u) != 0) continue;
        char text[RECENT_EVENT_MAX + 1];
        copy_utf8_cut(text, sizeof text, slot.text);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.sequence.load(std::memory_order_relaxed) != before) continue;
        char line[RECENT_EVENT_MAX + 8];
        FixedText l(line, sizeof line);
        l.append("  ");
        l.append(text);
        l.append("\r\n");
        if (l.length <= out.room()) out.append(line, l.length);
        any = true;
    }
    if (!any && out.room() >= 10) out.append("  (none)\r\n");
}
