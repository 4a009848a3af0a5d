// The recent-action ring: a fixed array of 20 slots written round, the
// oldest overwritten first. Only the window thread records; reports read it
// on the same thread.
#include "app/logic/recent_actions.h"

#include "i18n/text_format.h"
#include "support/log.h"

namespace {

struct RecentAction {
    RecentKind kind = RecentKind::command;
    char text[RECENT_ACTION_TEXT_MAX + 1] = {};
};

RecentAction g_ring[RECENT_ACTIONS_MAX];
int g_next = 0;   // the slot the next action goes to
int g_count = 0;  // how many slots hold an action

}  // namespace

void record_recent_action(RecentKind kind, const std::string& text) {
    RecentAction& slot = g_ring[g_next];
    const std::size_t length = utf8_prefix_length(text.data(), text.size(), RECENT_ACTION_TEXT_MAX);
    slot.kind = kind;
    text.copy(slot.text, length);
    slot.text[length] = '\0';
    g_next = (g_next + 1) % RECENT_ACTIONS_MAX;
    if (g_count < RECENT_ACTIONS_MAX) ++g_count;
}

std::string recent_actions_text() {
    if (g_count == 0) return "  (none)\r\n";
    std::string out;
    const int oldest = (g_next - g_count + RECENT_ACTIONS_MAX) % RECENT_ACTIONS_MAX;
    for (int i = 0; i < g_count; ++i) {
        const RecentAction& a = g_ring[(oldest + i) % RECENT_ACTIONS_MAX];
        out += format_utf8("  %-8s %s\r\n", {a.kind == RecentKind::command ? "command" : "screen", a.text});
    }
    return out;
}

void reset_recent_actions() {
    g_next = 0;
    g_count = 0;
}
