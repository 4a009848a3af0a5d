// quorvel range FROM TO: the primes, twin pairs and largest gap between
// FROM and TO, through the same range run and report as the window's
// Ranges screen. The report's plain text is printed: the text File > Copy
// Result copies in the window (--json: one object instead). --list FILE
// writes every prime of the range to FILE exactly as Save List does (a range
// of more than 50 million primes asks first, or needs --yes when nobody can
// be asked). The main thread waits, shows progress on a terminal after half
// a second and passes Ctrl+C on as the stop request.
#include <cstdio>
#include <memory>
#include <string>

#ifdef _WIN32
#include <io.h>
#define QUORVEL_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define QUORVEL_ISATTY(fd) isatty(fd)
#endif

#include "cli/cli.h"
#include "cli/find_output.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "i18n/utf.h"
#include "range_run/range_report.h"
#include "ranges/pnt_estimate.h"

namespace {

constexpr double PROGRESS_AFTER_SECONDS = 0.5;
constexpr int WAIT_SLICE_MS = 100;

struct RangeOptions {
    const char* from = nullptr;
    const char* to = nullptr;
    const char* list = nullptr;
    bool json = false;
    bool yes = false;
};

int read_options(const CliArgs& args, RangeOptions& o) {
    for (int i = 0; i < args.count; ++i) {
        const std::string arg = args.values[i];
        if (arg == "--json") {
            o.json = true;
        } else if (arg == "--yes") {
            o.yes = true;
        } else if (arg == "--list") {
            if (i + 1 >= args.count) return cli_usage_error("--list needs a file name");
            o.list = args.values[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return cli_usage_error("unknown option " + arg);
        } else if (o.from == nullptr) {
            o.from = args.values[i];
        } else if (o.to == nullptr) {
            o.to = args.values[i];
        } else {
            return cli_usage_error("range takes two numbers");
        }
    }
    if (o.to == nullptr) return cli_usage_error("usage: " RANGE_USAGE);
    if (o.json && o.list != nullptr) return cli_usage_error("--json and --list do not go together");
    return 0;
}

// Save List's size question: 0 when the list is to be written, else the
// exit code (nobody to ask and no --yes: usage; the answer no: stopped).
int size_question(const RangeBounds& bounds, bool yes) {
    const ListSizeQuestion q =
        list_size_question(bounds.width.len > 0 ? bounds.width.limb[0] : 0, bn_bit_length(bounds.to));
    if (!q.ask || yes) return 0;
    const std::string question = utf16_to_utf8(
        format_text(text(TEXT_RANGE_SAVE_SIZE_QUESTION), {q.million_primes, q.megabytes}).c_str());
    if (QUORVEL_ISATTY(0) == 0) return cli_usage_error(question + " Add --yes to write it.");
    std::fprintf(stderr, "%s [y/N] ", question.c_str());
    std::fflush(stderr);
    char answer[16] = {};
    if (std::fgets(answer, sizeof answer, stdin) != nullptr && (answer[0] == 'y' || answer[0] == 'Y'))
        return 0;
    return EXIT_STOPPED;
}

void on_range_message(void* context, unsigned message, std::uintptr_t, std::intptr_t) {
    if (message == MSG_RANGE_DONE) event_set(*static_cast<Event*>(context));
}

// Waits for the range thread, passing Ctrl+C on; progress on a terminal.
void wait_for_count(RangeRun& run, Event& done) {
    const bool terminal = QUORVEL_ISATTY(2) != 0;
    const double started = clock_seconds();
    bool shown = false;
    while (!event_wait(done, WAIT_SLICE_MS)) {
        if (cancel_requested(&cli_cancel_flag())) range_cancel(run);
        if (!terminal || clock_seconds() - started < PROGRESS_AFTER_SECONDS) continue;
        const RangeProgress p = range_progress(run);
        if (p.writing)
            std::fprintf(stderr, "\rWriting: %.0f%%, %s primes   ", p.percent,
                         utf16_to_utf8(range_grouped(p.written).c_str()).c_str());
        else
            std::fprintf(stderr, "\rCounting: %.0f%%   ", p.percent);
        std::fflush(stderr);
        shown = true;
    }
    if (shown) std::fprintf(stderr, "\r%60s\r", "");
    range_ended(run);
}

std::string json_value(const RangeJob& job, u64 offset, bool present) {
    return present ? "\"" + decimal_text(range_value(job, offset)) + "\"" : "null";
}

void print_json(const RangeRun& run) {
    const RangeJob& job = run.job;
    const RangeTally& t = job.totals;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", job.seconds);
    std::string out = "{\"from\":\"" + decimal_text(job.from) + "\",\"to\":\"" + decimal_text(job.to) + "\"";
    out += ",\"count\":\"" + std::to_string(t.count) + "\",\"twins\":\"" + std::to_string(t.twins) + "\"";
    out += ",\"gap\":\"" + std::to_string(t.gap) +
           "\",\"gap_start\":" + json_value(job, t.gap_start, t.gap != 0);
    out += ",\"first\":" + json_value(job, t.first, t.count > 0) +
           ",\"last\":" + json_value(job, t.last, t.count > 0);
    out += ",\"estimate\":\"" + std::to_string(pnt_estimate(job.from, job.to)) + "\"";
    out += std::string(",\"exact\":") + (job.context.big == 0 ? "true" : "false");
    out += ",\"seconds\":\"" + std::string(seconds) + "\",\"threads\":" + std::to_string(job.threads) + "}";
    std::printf("%s\n", out.c_str());
}

int report(const RangeRun& run, bool json) {
    if (run.save) {
        const std::string line = utf16_to_utf8(range_outcome_text(run).c_str());
        if (run.list_outcome == ListOutcome::saved) {
            std::printf("%s\n", line.c_str());
            return EXIT_DONE;
        }
        std::fprintf(stderr, "quorvel: %s\n", line.c_str());
        return run.list_outcome == ListOutcome::stopped ? EXIT_STOPPED : EXIT_FAILED;
    }
    if (!range_has_result(run)) {
        std::fprintf(stderr, "%s\n", utf16_to_utf8(range_outcome_text(run).c_str()).c_str());
        return run.job.failure != RangeFailure::none ? EXIT_FAILED : EXIT_STOPPED;
    }
    if (json)
        print_json(run);
    else
        print_result_text(range_result_text(run));
    return EXIT_DONE;
}

}  // namespace

int cmd_range(const CliArgs& args) {
    RangeOptions o;
    if (const int code = read_options(args, o); code != 0) return code;
    const std::u16string from = utf8_to_utf16(o.from), to = utf8_to_utf16(o.to);
    RangeBounds bounds;
    const RangeInput input = range_read_bounds(from.data(), from.size(), to.data(), to.size(), bounds);
    if (input != RangeInput::ok) return cli_usage_error(utf16_to_utf8(range_input_message(input).c_str()));
    if (o.list != nullptr)
        if (const int code = size_question(bounds, o.yes); code != 0) return code;

    struct OwnedEvent {
        Event event;
        OwnedEvent() { event_create(event); }
        ~OwnedEvent() { event_destroy(event); }
    } done;
    RangeSettings settings;
    settings.sink = MessageSink{nullptr, on_range_message, &done.event};
    settings.threads = range_thread_count();
    if (o.list != nullptr) settings.list_path = o.list;
    const auto run = std::make_unique<RangeRun>();  // holds the first 10,000 primes: not on the stack
    if (!range_start(*run, bounds, settings)) {
        std::fprintf(stderr, "quorvel: %s\n", utf16_to_utf8(range_no_thread_text().c_str()).c_str());
        return EXIT_FAILED;
    }
    wait_for_count(*run, done.event);
    return report(*run, o.json);
}
