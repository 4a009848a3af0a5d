// quorvel bench: the speed test on the command line, through the same run
// and engine as the Benchmark screen. Finds the first N primes (--size 0..3:
// 10^7 .. 10^10) with one method (--method 1..8 or fastest, the default) or
// the Compare All list (--method all) on --threads N (default all), and
// prints the single-run text or the Compare All table (--json: one object).
// Every finished method is added to the speed-test history of the data
// folder (--no-history: not). A progress bar
// shows on a terminal; Ctrl+C stops the test (exit 3). A method whose last
// prime or sum does not match the known answer exits 1.
#include <atomic>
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

#include "app/logic/program_identity.h"
#include "cli/cli.h"
#include "cli/find_output.h"
#include "core/certainty.h"
#include "core/number_format.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "speed_history/history_record.h"
#include "speed_run/compare_report.h"
#include "speed_run/speed_report.h"
#include "speedtest/method_choice.h"
#include "speedtest/speed_methods.h"

namespace {

constexpr int WAIT_SLICE_MS = 100;
constexpr int BAR_WIDTH = 40;

struct BenchOptions {
    int size = 1;
    int method = SPEED_FASTEST;
    int threads = 0;
    bool json = false;
    bool history = true;
};

bool read_int(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 4) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    value = v;
    return true;
}

int read_method(const std::string& text, int& method) {
    if (text == "fastest") {
        method = SPEED_FASTEST;
    } else if (text == "all") {
        method = SPEED_COMPARE_ALL;
    } else if (int shown = 0; read_int(text, 1, SPEED_METHOD_COUNT, shown)) {
        method = shown - 1;
    } else {
        return cli_usage_error("--method takes 1-8, fastest or all");
    }
    return 0;
}

int read_options(const CliArgs& args, BenchOptions& o) {
    for (int i = 0; i < args.count; ++i) {
        const std::string arg = args.values[i];
        const bool has_value = i + 1 < args.count;
        if (arg == "--json") {
            o.json = true;
        } else if (arg == "--no-history") {
            o.history = false;
        } else if (arg == "--size") {
            if (!has_value || !read_int(args.values[++i], 0, SPEED_SIZE_COUNT - 1, o.size))
                return cli_usage_error("--size takes 0, 1, 2 or 3");
        } else if (arg == "--method") {
            if (!has_value) return cli_usage_error("--method takes 1-8, fastest or all");
            if (const int code = read_method(args.values[++i], o.method); code != 0) return code;
        } else if (arg == "--threads") {
            if (!has_value || !read_int(args.values[++i], 1, THREADS_MAX, o.threads))
                return cli_usage_error("--threads takes 1 to 256");
        } else {
            return cli_usage_error("usage: " BENCH_USAGE);
        }
    }
    if (o.method >= 0 && !method_available(o.method))
        return cli_usage_error(utf16_to_utf8(text(TEXT_SPEED_METHOD_NEEDS_CPU_FEATURE)));
    return 0;
}

struct BenchWait {
    Event done;
    std::atomic<int> progress{0};
};

void on_bench_message(void* context, unsigned message, std::uintptr_t word, std::intptr_t) {
    auto& wait = *static_cast<BenchWait*>(context);
    if (message == MSG_SPEED_PROGRESS) wait.progress.store(static_cast<int>(word));
    if (message == MSG_SPEED_DONE) event_set(wait.done);
}

// Waits for the run thread, passing Ctrl+C on; a bar on a terminal.
void wait_for_test(SpeedRun& run, BenchWait& wait) {
    const bool terminal = QUORVEL_ISATTY(2) != 0;
    bool shown = false;
    while (!event_wait(wait.done, WAIT_SLICE_MS)) {
        if (cancel_requested(&cli_cancel_flag())) speed_run_cancel(run);
        if (!terminal) continue;
        const int position = wait.progress.load();
        const int filled = position * BAR_WIDTH / 1000;
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(BAR_WIDTH - filled), ' ').c_str(), position / 10);
        std::fflush(stderr);
        shown = true;
    }
    if (shown) std::fprintf(stderr, "\r%60s\r", "");
    speed_run_ended(run);
}

std::string u128_text(u128 v) {
    char out[48];
    const int length = format_u128_grouped(v, out, static_cast<int>(sizeof out));
    std::string digits;
    for (int i = 0; i < length; ++i)
        if (out[i] != ',') digits += out[i];
    return digits;
}

void print_json(const SpeedRun& run) {
    const SpeedTestJob& job = run.job;
    std::string out = "{\"size\":" + std::to_string(job.size) + ",\"target\":\"" +
                      std::to_string(known_answer(job.size).target) +
                      "\",\"threads\":" + std::to_string(job.threads) +
                      ",\"cancelled\":" + (job.cancelled != 0 ? "true" : "false") + ",\"methods\":[";
    bool first = true;
    for (int k = 0; k < run.list_count; ++k) {
        const int m = run.list[k];
        if (job.ran[m] == 0) continue;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", job.seconds[m]);
        out += std::string(first ? "" : ",") + "{\"method\":" + std::to_string(m + 1) + ",\"name\":\"" +
               json_escape(method_short_name(m)) + "\",\"seconds\":\"" + seconds + "\",\"last\":\"" +
               std::to_string(job.last[m]) + "\",\"sum\":\"" + u128_text(job.sum[m]) + "\",\"count\":\"" +
               std::to_string(job.count[m]) + "\",\"tested\":\"" + std::to_string(job.tested[m]) +
               "\",\"passed\":" + (job.passed[m] != 0 ? "true" : "false") + "}";
        first = false;
    }
    std::printf("%s]}\n", out.c_str());
}

SpeedTextContext text_context() {
    SpeedTextContext context;
    context.program = PRODUCT_NAME_16;
    context.version = PRODUCT_VERSION_16;
    context.maximum_certainty = CertaintyMode.load() == CERTAINTY_MAXIMUM;
    return context;
}

void print_texts(SpeedRun& run) {
    if (run.compare_all) {
        print_result_text(compare_text(run, -1, text_context()));
        return;
    }
    const SpeedTextContext context = text_context();
    const int shown = run.job.shown_method;
    bool first = true;
    for (int k = 0; k < run.list_count; ++k) {
        const int m = run.list[k];
        if (run.job.ran[m] == 0) continue;
        if (!first) std::printf("\n\n");
        run.job.shown_method = m;
        print_result_text(speed_single_text(run.job, context));
        first = false;
    }
    run.job.shown_method = shown;
}

int report(SpeedRun& run, const BenchOptions& o) {
    const bool json = o.json;
    if (o.history) {
        const std::u16string not_saved =
            history_not_saved_text(record_speed_history(run.job, PRODUCT_VERSION_16));
        if (!not_saved.empty())
            std::fprintf(stderr, "quorvel: %s\n", utf16_to_utf8(not_saved.c_str()).c_str());
    }
    const SpeedOutcome outcome = speed_outcome(run);
    if (outcome != SpeedOutcome::result) {
        std::fprintf(stderr, "quorvel: %s\n", utf16_to_utf8(speed_outcome_text(run).c_str()).c_str());
        if (outcome == SpeedOutcome::engine_failed)
            std::fprintf(stderr,
                         "quorvel: the speed test could not start its workers or allocate its arrays\n");
        return outcome == SpeedOutcome::cancelled ? EXIT_STOPPED : EXIT_FAILED;
    }
    if (json)
        print_json(run);
    else
        print_texts(run);
    if (run.job.cancelled != 0) return EXIT_STOPPED;
    if (run.engine_failed) return EXIT_FAILED;
    for (int k = 0; k < run.list_count; ++k)
        if (run.job.ran[run.list[k]] != 0 && run.job.passed[run.list[k]] == 0) return EXIT_FAILED;
    return EXIT_DONE;
}

}  // namespace

int cmd_bench(const CliArgs& args) {
    BenchOptions o;
    if (const int code = read_options(args, o); code != 0) return code;
    struct OwnedWait : BenchWait {
        OwnedWait() { event_create(done); }
        ~OwnedWait() { event_destroy(done); }
    } wait;
    auto run = std::make_unique<SpeedRun>();  // the engine's pool record is large: not on the stack
    SpeedRunSettings settings;
    settings.sink = MessageSink{nullptr, on_bench_message, &wait};
    settings.threads = o.threads;
    settings.size = o.size;
    settings.method = o.method;
    if (!speed_run_start(*run, settings)) {
        std::fprintf(stderr, "quorvel: %s\n", cli_text(TEXT_SPEED_THREAD_NOT_STARTED).c_str());
        return EXIT_FAILED;
    }
    wait_for_test(*run, wait);
    return report(*run, o);
}
