// quorvel find N: the nearest primes below and above N and the nearest twin
// and Sophie Germain pairs on each side, through the same find_nearest as
// the window. Numbers up to 2^128 - 159 are answered at once, pairs
// included; larger ones run on the background search thread and then the
// four pair-search threads, whose messages reach callback sinks here. The
// main thread waits on an event, shows a progress line on a terminal after
// half a second and passes Ctrl+C on as the stop request: during the
// nearest-prime search that cancels the command, during the pair searches
// it stops them and the result shows which ones were stopped.
#include <cstdio>
#include <cstdlib>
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
#include "cli/utf16_text.h"
#include "core/certainty.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "search/pair_job.h"
#include "search/search_job.h"

namespace {

// English texts, by their ids in the language tables.
const char* const TEXT_109_TOO_LARGE = "Number too large. The maximum is 2^4096 - 1 (a 1,234-digit number).";
const char* const TEXT_110_INVALID =
    "Please enter a whole, non-negative number: decimal digits, or 0x hex, 0b binary, 0o octal.";
const char* const TEXT_112_NO_THREAD = "Could not start the search thread.";
const char* const TEXT_114_CANCELLED = "Search cancelled.";
const char* const TEXT_115_EMPTY = "Enter a number, then press Find or Enter.";

constexpr double PROGRESS_AFTER_SECONDS = 0.5;
constexpr int WAIT_SLICE_MS = 100;
constexpr double DEFAULT_FACTOR_SECONDS = 60;

struct FindOptions {
    const char* number = nullptr;
    bool json = false;
    bool maximum = false;
    bool pairs = true;
    bool factors = true;
    double factor_seconds = DEFAULT_FACTOR_SECONDS;  // accepted; the factorisation is not wired in yet
};

// 0 when the arguments were read, else the exit code.
int read_options(const CliArgs& args, FindOptions& o) {
    for (int i = 0; i < args.count; ++i) {
        const std::string arg = args.values[i];
        if (arg == "--json")
            o.json = true;
        else if (arg == "--maximum")
            o.maximum = true;
        else if (arg == "--no-pairs")
            o.pairs = false;
        else if (arg == "--no-factors")
            o.factors = false;
        else if (arg == "--factor-seconds") {
            char* end = nullptr;
            if (i + 1 >= args.count) return cli_usage_error("--factor-seconds needs a number of seconds");
            o.factor_seconds = std::strtod(args.values[++i], &end);
            if (end == args.values[i] || *end != '\0' || !(o.factor_seconds > 0))
                return cli_usage_error("--factor-seconds needs a positive number of seconds");
        } else if (arg.rfind("--", 0) == 0) {
            return cli_usage_error("unknown option " + arg);
        } else if (o.number == nullptr) {
            o.number = args.values[i];
        } else {
            return cli_usage_error("find takes one number");
        }
    }
    if (o.number == nullptr) return cli_usage_error("usage: " FIND_USAGE);
    return 0;
}

// The end message of the search thread, delivered on that thread.
void on_search_message(void* context, unsigned message, std::uintptr_t, std::intptr_t) {
    if (message == MSG_SEARCH_DONE) event_set(*static_cast<Event*>(context));
}

// Each pair search's end message.
void on_pair_message(void* context, unsigned message, std::uintptr_t, std::intptr_t) {
    if (message == MSG_PAIR_RESULT) event_set(*static_cast<Event*>(context));
}

struct ProgressLine {
    bool terminal = QUORVEL_ISATTY(2) != 0;
    bool shown = false;

    void show(const SearchJob& job, double elapsed) {
        if (!terminal || elapsed < PROGRESS_AFTER_SECONDS) return;
        char count[U128_GROUPED_MAX + 1];
        format_u128_grouped(job.candidates_tested.load(), count, sizeof count);
        std::fprintf(stderr, "\rSearching: %s candidates tested, %.1f s   ", count, elapsed);
        std::fflush(stderr);
        shown = true;
    }
    void show_pairs(const PairJob& pairs, double elapsed) {
        if (!terminal || elapsed < PROGRESS_AFTER_SECONDS) return;
        int done = 0;
        for (int i = 0; i < PAIR_SEARCHES; ++i) done += pairs.done[i].load() != 0 ? 1 : 0;
        std::fprintf(stderr, "\rSearching for twin and Sophie Germain pairs: %d of %d done, %.1f s   ", done,
                     PAIR_SEARCHES, elapsed);
        std::fflush(stderr);
        shown = true;
    }
    void clear() {
        if (shown) std::fprintf(stderr, "\r%72s\r", "");
        shown = false;
    }
};

// Waits for the background search, passing Ctrl+C on. True when it ended by itself.
bool wait_for_search(SearchJob& job, ThreadHandle& thread, Event& done) {
    ProgressLine progress;
    const double started = clock_seconds();
    while (!event_wait(done, WAIT_SLICE_MS)) {
        if (cancel_requested(&cli_cancel_flag())) job.cancel.store(1);
        progress.show(job, clock_seconds() - started);
    }
    thread_join(thread);
    progress.clear();
    return job.stopped == 0;
}

// Runs the four pair searches of n on their threads to their end, or until
// Ctrl+C stops them. True when none was stopped by Ctrl+C.
bool run_background_pairs(PairJob& pairs, const BigNum& n) {
    Event message;
    event_create(message);
    start_pair_searches(pairs, n, MessageSink{nullptr, on_pair_message, &message});
    ProgressLine progress;
    const double started = clock_seconds();
    bool interrupted = false;
    while (!pair_searches_finished(pairs)) {
        event_wait(message, WAIT_SLICE_MS);
        event_reset(message);
        if (cancel_requested(&cli_cancel_flag())) {
            interrupted = true;
            break;
        }
        progress.show_pairs(pairs, clock_seconds() - started);
    }
    stop_pair_searches(pairs);  // joins every thread; a search never started counts as stopped
    progress.clear();
    event_destroy(message);
    return !interrupted;
}

int run_find(const FindOptions& o) {
    set_certainty_mode(o.maximum ? CERTAINTY_MAXIMUM : CERTAINTY_STANDARD);
    seed_random_stream_128(search_seed());
    Event done;
    event_create(done);
    const std::u16string text = utf8_to_utf16(o.number);
    ThreadHandle thread;
    FindRequest request;
    request.text = text.data();
    request.length = text.size();
    request.job = &g_search_job;
    request.pairs = &g_pair_job;
    request.with_pairs = o.pairs;
    request.threads = search_thread_count();
    request.sink = MessageSink{nullptr, on_search_message, &done};
    request.thread = &thread;
    const FindResult found = find_nearest(request);

    FindReport report;
    report.job = &g_search_job;
    int code = EXIT_DONE;
    switch (found.outcome) {
        case FindOutcome::invalid:
            code = cli_usage_error(TEXT_110_INVALID);
            break;
        case FindOutcome::empty:
            code = cli_usage_error(TEXT_115_EMPTY);
            break;
        case FindOutcome::too_large:
            code = cli_usage_error(TEXT_109_TOO_LARGE);
            break;
        case FindOutcome::no_thread:
            std::fprintf(stderr, "quorvel: %s\n", TEXT_112_NO_THREAD);
            code = EXIT_FAILED;
            break;
        case FindOutcome::foreground:
            report.exact = found.foreground.exact;
            report.seconds = found.foreground.milliseconds / 1000.0;
            if (o.pairs) report.pairs = &g_pair_job;
            break;
        case FindOutcome::background:
            if (!wait_for_search(g_search_job, thread, done)) {
                std::fprintf(stderr, "%s\n", TEXT_114_CANCELLED);
                code = EXIT_STOPPED;
                break;
            }
            report.background = true;
            report.seconds = g_search_job.seconds;
            report.threads_used = search_threads_used(g_search_job);
            if (o.pairs) {
                // The result is printed either way; a stop shows as "stopped" per search.
                if (!run_background_pairs(g_pair_job, g_search_job.number)) code = EXIT_STOPPED;
                report.pairs = &g_pair_job;
            }
            break;
    }
    event_destroy(done);
    // A stop during the pair searches still prints the result, with the stopped searches marked.
    if (code != EXIT_DONE && report.pairs == nullptr) return code;
    if (o.json)
        print_find_json(report);
    else
        print_find_plain(report);
    return code;
}

}  // namespace

int cmd_find(const CliArgs& args) {
    FindOptions options;
    const int code = read_options(args, options);
    if (code != 0) return code;
    return run_find(options);
}
