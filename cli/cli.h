// Shared pieces of the quorvel command: exit codes, Ctrl+C, small output helpers.
#pragma once
#include <string>

#include "core/bignum.h"
#include "core/cancel.h"
#include "i18n/text_ids.h"

enum ExitCode { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2, EXIT_STOPPED = 3 };

struct CliArgs {
    int count;
    char** values;
};

// The flag that Ctrl+C sets for whichever job the command runs.
CancelFlag& cli_cancel_flag();
void cli_install_interrupt_handler();

// Prints "quorvel: <message>" on stderr and returns EXIT_USAGE.
int cli_usage_error(const std::string& message);
// A text of the language tables in UTF-8 (the command line runs in English (Australia)).
std::string cli_text(int id);
// The reader's message for a number that parse_number refused with code.
std::string cli_number_error(int code);
bool cli_has_flag(const CliArgs& args, const char* flag);
std::string json_escape(const std::string& text);
// Reads a number argument; on bad input prints the reader's message and
// returns EXIT_USAGE, else EXIT_DONE.
int cli_read_number(const char* text, BigNum& value);

int cmd_isprime(const CliArgs& args);
int cmd_find(const CliArgs& args);
int cmd_factor(const CliArgs& args);
int cmd_generate(const CliArgs& args);
int cmd_certificate(const CliArgs& args);
int cmd_range(const CliArgs& args);

#define RANGE_USAGE "range FROM TO [--json] [--list FILE [--yes]]"
int cmd_cpu(const CliArgs& args);

#define CPU_USAGE "cpu [--json]"
int cmd_bench(const CliArgs& args);
int cmd_history(const CliArgs& args);
#define HISTORY_USAGE "history [--csv]"
#define BENCH_USAGE "bench [--size 0-3] [--method 1-8|fastest|all] [--threads N] [--json] [--no-history]"
#define FIND_USAGE "find N [--json] [--no-pairs] [--no-factors] [--factor-seconds S] [--maximum]"
#define GENERATE_USAGE "generate general|rsa|safe|proven BITS [--json] [--count K]"
#define CERTIFICATE_USAGE "certificate FILE"
