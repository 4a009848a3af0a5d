// The last events of the diagnostic log, kept in memory whether or not the
// log is written, for the "Recent events" of crash and hang reports. Any
// thread records; a report reads without a lock.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"

constexpr int RECENT_EVENTS_MAX = 16;
constexpr std::size_t RECENT_EVENT_MAX = 199;  // bytes of one event: its UTC time, a blank and the message

void remember_event(std::int64_t utc_ms, const char* message);
void clear_recent_events();
// One line "  <UTC time> <message>\r\n" per event, oldest first, or
// "  (none)\r\n"; a line that does not fit is left out whole.
void append_recent_events(FixedText& out);
