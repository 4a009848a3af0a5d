// quorvel cpu [--json]: what the speed test knows about this machine. The
// plain form is the system description of the About box and the support
// bundle, then the Threads menu's choices with the text a result page shows
// for each; --json gives the same facts as one object.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "i18n/utf.h"
#include "platform/cpu_features.h"
#include "platform/processor_info.h"
#include "speedtest/core_table.h"
#include "speedtest/cpu_texts.h"
#include "speedtest/method_choice.h"
#include "speedtest/speed_methods.h"
#include "speedtest/system_description.h"

namespace {

const char* json_bool(bool b) {
    return b ? "true" : "false";
}

std::string json_text(const std::string& text) {
    std::string quoted(1, '"');
    quoted += json_escape(text);
    quoted += '"';
    return quoted;
}

std::string json_threads(const std::vector<ThreadChoice>& choices) {
    std::string list;
    for (const ThreadChoice& c : choices) {
        if (!list.empty()) list += ",";
        list += "{\"threads\":" + std::to_string(c.threads) +
                ",\"description\":" + json_text(utf16_to_utf8(thread_description(c.threads).c_str())) + "}";
    }
    return "[" + list + "]";
}

void print_json(const SystemFacts& facts, const std::vector<ThreadChoice>& choices) {
    std::printf(
        "{\"processor\":%s,\"cores\":%d,\"logical_processors\":%d,\"processor_groups\":%d,"
        "\"avx2\":%s,\"avx512f\":%s,\"fma\":%s,\"avx512_ifma\":%s,\"features\":%s,"
        "\"fastest_method_32bit\":%s,\"fastest_method_64bit\":%s,\"thread_choices\":%s,"
        "\"description\":%s}\n",
        json_text(facts.processor).c_str(), core_count(), logical_thread_count(),
        active_processor_group_count(), json_bool(facts.avx2), json_bool(facts.avx512f), json_bool(has_fma()),
        json_bool(facts.avx512_ifma), json_text(utf16_to_utf8(cpu_feature_text().c_str())).c_str(),
        json_text(method_short_name(facts.fastest_32bit)).c_str(),
        json_text(method_short_name(facts.fastest_64bit)).c_str(), json_threads(choices).c_str(),
        json_text(system_description(facts)).c_str());
}

void print_text(const SystemFacts& facts, const std::vector<ThreadChoice>& choices) {
    std::printf("%s\n\nThread choices:\n", system_description(facts).c_str());
    for (const ThreadChoice& c : choices)
        std::printf("  %s\n", utf16_to_utf8(thread_description(c.threads).c_str()).c_str());
}

}  // namespace

int cmd_cpu(const CliArgs& args) {
    bool json = false;
    for (int i = 0; i < args.count; ++i) {
        const std::string arg = args.values[i];
        if (arg == "--json")
            json = true;
        else
            return cli_usage_error("usage: quorvel " CPU_USAGE);
    }
    const SystemFacts facts = gather_system_facts();
    const std::vector<ThreadChoice> choices = thread_choices(logical_thread_count(), core_count());
    if (json)
        print_json(facts, choices);
    else
        print_text(facts, choices);
    return EXIT_DONE;
}
