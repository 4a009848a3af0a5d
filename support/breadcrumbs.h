// The breadcrumb ring: the last 20 screens and commands, quoted by crash
// and hang reports. The window thread writes; a report reads it from
// another thread without a lock (each entry is published with a release
// store of its kind), so reading never waits for a crashed writer.
#pragma once
#include <cstddef>

#include "platform/fixed_text.h"

constexpr int BREADCRUMBS_MAX = 20;
constexpr std::size_t BREADCRUMB_TEXT_MAX = 47;  // bytes of UTF-8, cut at a character boundary

enum class BreadcrumbKind : int { none = 0, screen = 1, command = 2 };

// "QVL-S-003 Generate" for a screen, the English item name for a command.
void add_breadcrumb(BreadcrumbKind kind, const char* text);
void clear_breadcrumbs();
// One line "  %-8s %s\r\n" ("screen" or "command", the entry) per
// breadcrumb, oldest first, or "  (none)\r\n"; a line that does not fit is
// left out whole.
void append_breadcrumbs(FixedText& out);
