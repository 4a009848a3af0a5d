// Reading the demo tour's script a step at a time. Arguments are split at
// runs of blanks and each is cut to its limit (never spilling into the next
// argument), and a line is cut on a character boundary so that the step
// line stays valid UTF-8 in the log and the transcript.
#include "app/logic/demo_script.h"

#include <climits>

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

// At most max bytes of text, shortened to the last whole UTF-8 character.
std::string_view cut_utf8(std::string_view text, std::size_t max) {
    if (text.size() <= max) return text;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The next word of line from pos (blanks skipped), cut to max characters.
std::string next_word(std::string_view line, std::size_t& pos, std::size_t max) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !is_blank(line[pos])) ++pos;
    return std::string(cut_utf8(line.substr(start, pos - start), max));
}

// The next line from next on, cut to DEMO_LINE_MAX bytes; next moves past
// the line and its line breaks.
std::string_view read_line(const std::string& text, std::size_t& next) {
    const std::size_t start = next;
    while (next < text.size() && !is_line_end(text[next])) ++next;
    const std::string_view line = cut_utf8(std::string_view(text).substr(start, next - start), DEMO_LINE_MAX);
    while (next < text.size() && is_line_end(text[next])) ++next;
    return line;
}

DemoVerb verb_of(const std::string& word) {
    if (word == "find") return DemoVerb::find;
    if (word == "ranges") return DemoVerb::ranges;
    if (word == "generate") return DemoVerb::generate;
    if (word == "back") return DemoVerb::back;
    if (word == "pause") return DemoVerb::pause;
    return DemoVerb::other;
}

constexpr std::string_view LIVE_PREFIX = "live ";
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

DemoScript demo_script_from(std::string_view data) {
    DemoScript script;
    const std::size_t nul = data.find('\0');
    if (nul != std::string_view::npos) data = data.substr(0, nul);
    if (data.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) data.remove_prefix(BYTE_ORDER_MARK.size());
    script.text = std::string(data);
    return script;
}

DemoStep parse_demo_line(std::string_view line) {
    DemoStep step;
    step.line = std::string(cut_utf8(line, DEMO_STEP_LINE_MAX));
    std::size_t pos = 0;
    step.verb_text = next_word(line, pos, DEMO_VERB_MAX);
    step.first = next_word(line, pos, DEMO_ARGUMENT_MAX);
    step.second = next_word(line, pos, DEMO_ARGUMENT_MAX);
    step.verb = verb_of(step.verb_text);
    return step;
}

bool next_demo_step(DemoScript& script, bool fixed, DemoStep& step) {
    while (script.next < script.text.size()) {
        std::string_view line = read_line(script.text, script.next);
        if (line.empty() || line.front() == '#') continue;
        const bool live = line.substr(0, LIVE_PREFIX.size()) == LIVE_PREFIX;
        if (live && fixed) continue;
        if (live) line.remove_prefix(LIVE_PREFIX.size());
        step = parse_demo_line(line);
        step.live = live;
        return true;
    }
    return false;
}

int demo_integer(std::string_view text, int none) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    const std::size_t first = pos;
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        if (value <= INT_MAX) value = value * 10 + (text[pos] - '0');
    if (pos == first) return none;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(negative ? -value : value);
}
