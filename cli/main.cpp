// quorvel: the command-line front end on the same core as the window. It
// prints the same plain-text reports the window copies.
#include <cstdio>
#include <cstring>

#include "app/logic/crash_reports.h"
#include "cli/cli.h"
#include "cli/notes_commands.h"
#include "platform/files.h"
#include "support/data_folder.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const CliArgs& args);
    const char* summary;
};

const Command COMMANDS[] = {
    {"find", cmd_find,
     FIND_USAGE
     "\n      the nearest primes below and above N (up to 2^4096 - 1), whether the answer is exact,\n"
     "      the nearest twin and Sophie Germain pairs below and above (--no-pairs: leave them\n"
     "      out; they can take minutes for large N) and the prime factors of a composite N\n"
     "      (--no-factors: leave them out; --factor-seconds S: stop factoring after S s, default\n"
     "      60; --json prints no factors); --maximum: more random-base rounds"},
    {"isprime", cmd_isprime, "isprime N [--json] [--maximum]   is N prime (N up to 2^4096 - 1; 0x, 0b, 0o)"},
    {"factor", cmd_factor,
     "factor N [--json] [--seconds S]  the prime factors of N (stops after S s, default 60)"},
    {"generate", cmd_generate,
     GENERATE_USAGE
     "\n      a random prime of BITS bits: general (2 to 4096), rsa (two primes of BITS/2 bits whose\n"
     "      product has BITS bits; BITS even, 10 to 4096), safe (p = 2q + 1, 3 to 4096) or proven (with\n"
     "      a Pocklington certificate, 2 to 4096); prints the Generate screen's report (--json: one\n"
     "      object per line; --count K: K of them)"},
    {"certificate", cmd_certificate,
     CERTIFICATE_USAGE
     "\n      checks the certificate of a proven prime (the output of generate proven --json, or its\n"
     "      report) step by step; exit 0 when every step holds, 1 naming the step that fails"},
    {"range", cmd_range,
     RANGE_USAGE "\n      the primes, twin pairs and largest gap from FROM to TO (both included; above 2^64\n"
                 "      at most 10,000,000 numbers wide) and the first 10,000 primes; --list FILE writes\n"
                 "      every prime to FILE, one per line (--yes: without asking first when it is large)"},
    {"cpu", cmd_cpu,
     CPU_USAGE "                    the processor, its cores and features, the computer, and the\n"
               "      speed test's thread choices"},
    {"bench", cmd_bench,
     BENCH_USAGE
     "\n      the speed test: the first 10^7 (size 0), 10^8 (1, the default), 10^9 or 10^10 primes\n"
     "      with one method or all, checked against the known last prime and sum"},
    {"history", cmd_history,
     HISTORY_USAGE "                 the speed-test history: the newest runs per size and the fastest\n"
                   "      (--csv: the history file's own text)"},
    {"notes", cmd_notes, NOTES_USAGE "\n      the notebook pages, one page, or the pages with every word"},
    {"notes-serve", cmd_notes_serve, NOTES_SERVE_USAGE "  notebook requests on stdin, answers on stdout"},
    {"notes-page", cmd_notes_page,
     NOTES_PAGE_USAGE "\n      the notebook page as HTML; --copy: the read-only copy with the notes inside"},
};

void print_help() {
    std::printf("usage: quorvel COMMAND [ARGS]\n\ncommands:\n");
    for (const Command& c : COMMANDS) std::printf("  %s\n", c.summary);
    std::printf("\nexit codes: 0 done, 1 failed, 2 bad input or usage, 3 stopped\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        print_help();
        return EXIT_USAGE;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "help") == 0) {
        print_help();
        return EXIT_DONE;
    }
    cli_install_interrupt_handler();
    // A fatal signal leaves a report in the data folder's "crash" folder
    // (made only then), as a crash of the window program does.
    start_crash_reports(choose_data_folder(false, app_data_root(), temp_folder()));
    for (const Command& c : COMMANDS)
        if (std::strcmp(argv[1], c.name) == 0) return c.run(CliArgs{argc - 2, argv + 2});
    std::fprintf(stderr, "quorvel: unknown command '%s' (see quorvel --help)\n", argv[1]);
    return EXIT_USAGE;
}
