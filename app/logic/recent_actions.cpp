// The recent actions are the reliability layer's breadcrumbs: one ring,
// written by the window thread, which crash and hang reports read without
// a lock and other reports read through recent_actions_text.
#include "app/logic/recent_actions.h"

#include "support/breadcrumbs.h"

static_assert(RECENT_ACTIONS_MAX == BREADCRUMBS_MAX && RECENT_ACTION_TEXT_MAX == BREADCRUMB_TEXT_MAX);

void record_recent_action(RecentKind kind, const std::string& text) {
    add_breadcrumb(kind == RecentKind::screen ? BreadcrumbKind::screen : BreadcrumbKind::command,
                   text.c_str());
}

std::string recent_actions_text() {
    char buffer[BREADCRUMBS_MAX * (BREADCRUMB_TEXT_MAX + 16) + 16];
    FixedText text(buffer, sizeof buffer);
    append_breadcrumbs(text);
    return std::string(buffer, text.length);
}

void reset_recent_actions() {
    clear_breadcrumbs();
}
