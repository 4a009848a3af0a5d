// The breadcrumb ring: 20 fixed slots written round by the window thread.
// A slot is emptied (kind none) before its text changes and published with
// a release store of its kind afterwards; a reader that sees a kind with an
// acquire load sees the text written before it. The count of entries ever
// written says which slot is the oldest.
#include "support/breadcrumbs.h"

#include <atomic>

namespace {

struct Breadcrumb {
    std::atomic<int> kind{0};
    char text[BREADCRUMB_TEXT_MAX + 1] = {};
};

Breadcrumb g_ring[BREADCRUMBS_MAX];
std::atomic<unsigned> g_written{0};

constexpr std::size_t CRUMB_LINE_BYTES = BREADCRUMB_TEXT_MAX + 16;

}  // namespace

void add_breadcrumb(BreadcrumbKind kind, const char* text) {
    const unsigned written = g_written.load(std::memory_order_relaxed);
    Breadcrumb& slot = g_ring[written % BREADCRUMBS_MAX];
    slot.kind.store(static_cast<int>(BreadcrumbKind::none), std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    copy_utf8_cut(slot.text, sizeof slot.text, text);
    slot.kind.store(static_cast<int>(kind), std::memory_order_release);
    g_written.store(written + 1, std::memory_order_release);
}

void clear_breadcrumbs() {
    for (Breadcrumb& slot : g_ring) slot.kind.store(static_cast<int>(BreadcrumbKind::none));
    g_written.store(0);
}

void append_breadcrumbs(FixedText& out) {
    const unsigned written = g_written.load(std::memory_order_acquire);
    const unsigned count = written < BREADCRUMBS_MAX ? written : BREADCRUMBS_MAX;
    bool any = false;
    for (unsigned i = written - count; i != written; ++i) {
        const Breadcrumb& slot = g_ring[i % BREADCRUMBS_MAX];
        const int kind = slot.kind.load(std::memory_order_acquire);
        if (kind == static_cast<int>(BreadcrumbKind::none)) continue;
        char entry[BREADCRUMB_TEXT_MAX + 1];
        copy_utf8_cut(entry, sizeof entry, slot.text);
        char line[CRUMB_LINE_BYTES];
        FixedText l(line, sizeof line);
        l.append("  ");
        l.append_padded(kind == static_cast<int>(BreadcrumbKind::screen) ? "screen" : "command", 8);
        l.append(" ");
        l.append(entry);
        l.append("\r\n");
        if (l.length <= out.room()) out.append(line, l.length);
        any = true;
    }
    if (!any && out.room() >= 10) out.append("  (none)\r\n");
}
