// quorvel generate KIND BITS [--json] [--count K]: a random prime of the
// kind (general, rsa, safe, proven) and size, through the same Generate run
// and report as the window's Generate screen. Prints the report's plain
// text, exactly as File > Copy Result copies it (with --count, one report
// after another, a blank line between), or one JSON object per line. The
// main thread waits, shows a progress line on a terminal after half a
// second and passes Ctrl+C on as the cancel.
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "cli/generate_output.h"
#include "core/number_format.h"
#include "generation/gen_report.h"
#include "generation/generation_run.h"
#include "i18n/utf.h"

namespace {

constexpr double PROGRESS_AFTER_SECONDS = 0.5;
constexpr int WAIT_SLICE_MS = 100;
constexpr long COUNT_MAX = 1000000;

struct GenerateOptions {
    int kind = -1;
    int bits = 0;
    bool json = false;
    long count = 1;
};

int kind_from_name(const std::string& name) {
    for (int kind = 0; kind < GEN_KINDS; ++kind)
        if (name == gen_kind_name(kind)) return kind;
    return -1;
}

// A whole number from 1 to limit in plain decimal digits; 0 otherwise.
long whole_number(const char* text, long limit) {
    if (text == nullptr || *text == '\0' || std::strlen(text) > 9) return 0;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c < '0' || *c > '9') return 0;
    const long value = std::strtol(text, nullptr, 10);
    return value >= 1 && value <= limit ? value : 0;
}

std::string size_rule(int kind) {
    switch (kind) {
        case GEN_RSA:
            return "an even number of bits from 10 to 4096";
        case GEN_SAFE:
            return "3 to 4096 bits";
        default:
            return "2 to 4096 bits";
    }
}

// 0 when the arguments were read, else the exit code.
int read_options(const CliArgs& args, GenerateOptions& o) {
    const char* kind = nullptr;
    const char* bits = nullptr;
    for (int i = 0; i < args.count; ++i) {
        const std::string arg = args.values[i];
        if (arg == "--json") {
            o.json = true;
        } else if (arg == "--count") {
            if (i + 1 >= args.count) return cli_usage_error("--count needs a number");
            o.count = whole_number(args.values[++i], COUNT_MAX);
            if (o.count == 0) return cli_usage_error("--count needs a whole number from 1 to 1000000");
        } else if (arg.rfind("--", 0) == 0) {
            return cli_usage_error("unknown option " + arg);
        } else if (kind == nullptr) {
            kind = args.values[i];
        } else if (bits == nullptr) {
            bits = args.values[i];
        } else {
            return cli_usage_error("generate takes a kind and a size");
        }
    }
    if (kind == nullptr || bits == nullptr) return cli_usage_error("usage: " GENERATE_USAGE);
    o.kind = kind_from_name(kind);
    if (o.kind < 0)
        return cli_usage_error("unknown kind '" + std::string(kind) + "' (general, rsa, safe or proven)");
    o.bits = static_cast<int>(whole_number(bits, 100000));
    if (!gen_size_valid(o.kind, o.bits))
        return cli_usage_error(std::string("a ") + gen_kind_name(o.kind) + " prime takes " +
                               size_rule(o.kind) + ", not '" + bits + "'");
    return 0;
}

// The end message of the generator thread, delivered on that thread.
void on_generation_message(void* context, unsigned message, std::uintptr_t, std::intptr_t) {
    if (message == MSG_GENERATE_DONE) event_set(*static_cast<Event*>(context));
}

struct ProgressLine {
    bool terminal = QUORVEL_ISATTY(2) != 0;
    bool shown = false;

    void show(const GenerationJob& job, double elapsed) {
        if (!terminal || elapsed < PROGRESS_AFTER_SECONDS) return;
        char count[U128_GROUPED_MAX + 1];
        format_u128_grouped(job.candidates.load(), count, sizeof count);
        std::fprintf(stderr, "\rGenerating: %s candidates tested, %.1f s   ", count, elapsed);
        std::fflush(stderr);
        shown = true;
    }
    void clear() {
        if (shown) std::fprintf(stderr, "\r%72s\r", "");
        shown = false;
    }
};

struct OwnedEvent {
    Event event;
    OwnedEvent() { event_create(event); }
    ~OwnedEvent() { event_destroy(event); }
};

// One generation from start to end; the exit code of a generation without a result, else EXIT_DONE.
int generate_once(GenerationRun& run, const GenerateOptions& o) {
    OwnedEvent done;
    GenerationSettings settings;
    settings.sink = MessageSink{nullptr, on_generation_message, &done.event};
    if (gen_start(run, o.bits, o.kind, settings) != GenStartOutcome::started) {
        std::fprintf(stderr, "quorvel: %s\n", cli_text(TEXT_GENERATOR_THREAD_NOT_STARTED).c_str());
        return EXIT_FAILED;
    }
    ProgressLine progress;
    const double started = clock_seconds();
    while (!event_wait(done.event, WAIT_SLICE_MS)) {
        if (cancel_requested(&cli_cancel_flag())) generation_cancel(run);
        progress.show(run.job, clock_seconds() - started);
    }
    progress.clear();
    if (generation_ended(run)) return EXIT_DONE;
    std::fprintf(stderr, "%s\n", utf16_to_utf8(gen_unfinished_text(run.job).c_str()).c_str());
    return run.job.cancelled != 0 ? EXIT_STOPPED : EXIT_FAILED;
}

}  // namespace

int cmd_generate(const CliArgs& args) {
    GenerateOptions options;
    if (const int code = read_options(args, options); code != 0) return code;
    const auto run = std::make_unique<GenerationRun>();  // about 60 KB: not on the stack
    for (long i = 0; i < options.count; ++i) {
        if (const int code = generate_once(*run, options); code != EXIT_DONE) return code;
        if (options.json) {
            std::printf("%s\n", generation_json(run->job).c_str());
        } else {
            if (i > 0) std::printf("\n");
            print_result_text(gen_report_text(run->job));
        }
        std::fflush(stdout);
    }
    return EXIT_DONE;
}
