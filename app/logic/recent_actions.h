// The ring of the last 20 things the user did (menu commands and screen
// switches), quoted by reports.
#pragma once
#include <string>

constexpr int RECENT_ACTIONS_MAX = 20;
constexpr std::size_t RECENT_ACTION_TEXT_MAX = 47;  // bytes of UTF-8, cut at a character boundary

enum class RecentKind { command, screen };

void record_recent_action(RecentKind kind, const std::string& text);
// One line per action, oldest first: "  %-8s %s\r\n" with the kind word
// "command" or "screen"; "  (none)\r\n" when nothing was done yet.
std::string recent_actions_text();
// Empties the ring (for the reliability layer).
void reset_recent_actions();
