// The processor name and the thread, feature and size texts, from the
// language tables where the user reads them.
#include "speedtest/cpu_texts.h"

#include <algorithm>

#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "i18n/utf.h"
#include "platform/cpu_features.h"
#include "platform/processor_info.h"
#include "speedtest/core_table.h"

namespace {

constexpr std::size_t CHOICES_MAX = 16;

const char16_t* plural(int count) {
    return count == 1 ? u"" : text(TEXT_PLURAL_ENDING);
}

}  // namespace

std::string trim_processor_name(const std::string& raw) {
    const std::size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = raw.find_last_not_of(" \t");
    return raw.substr(first, last - first + 1);
}

std::string cpu_name() {
    const std::string name = trim_processor_name(processor_name_text());
    return name.empty() ? "(unknown)" : name;
}

std::u16string cpu_name_text() {
    const std::string name = trim_processor_name(processor_name_text());
    return name.empty() ? std::u16string(text(TEXT_CPU_UNKNOWN)) : utf8_to_utf16(name);
}

std::u16string thread_description_for(int threads, int logical, int cores, int groups) {
    const char16_t* per_core = nullptr;
    if (cores < logical && threads >= 2 && threads <= cores)
        per_core = text(TEXT_THREADS_ONE_PER_CORE);
    else if (cores < logical && threads == logical)
        per_core = text(TEXT_THREADS_TWO_PER_CORE);
    std::u16string group_label;
    if (groups >= 2 && threads >= 2)
        group_label = format_text(text(TEXT_THREADS_PROCESSOR_GROUPS),
                                  {per_core != nullptr ? list_separator(current_language()) : u"", groups});
    if (per_core == nullptr && group_label.empty())
        return format_text(text(TEXT_THREADS_WITHOUT_LABELS), {threads, plural(threads)});
    return format_text(text(TEXT_THREADS_WITH_LABELS),
                       {threads, plural(threads), per_core != nullptr ? per_core : u"", group_label});
}

std::u16string thread_description(int threads) {
    return thread_description_for(threads, logical_thread_count(), core_count(),
                                  active_processor_group_count());
}

std::vector<ThreadChoice> thread_choices(int logical, int cores) {
    const int all = std::clamp(logical, 1, THREADS_MAX);
    const int c = std::clamp(cores, 1, all);
    std::vector<ThreadChoice> list;
    if (c < all) {
        list.push_back({all, format_text(text(TEXT_MENU_THREADS_ALL_SHARED_CORES), {all})});
        list.push_back({c, format_text(text(TEXT_MENU_THREADS_ONE_PER_CORE), {c})});
    } else {
        list.push_back({all, format_text(text(TEXT_MENU_THREADS_ALL_OWN_CORES), {all, plural(all)})});
    }
    int power = 1;
    while (power * 2 < c) power *= 2;
    for (; power >= 1 && list.size() < CHOICES_MAX; power /= 2) {
        if (power >= c || power == list.back().threads) continue;
        list.push_back({power, format_text(text(TEXT_MENU_THREADS_POWER_OF_TWO), {power, plural(power)})});
    }
    return list;
}

std::u16string cpu_feature_text_for(bool avx2, bool avx512f, bool ifma) {
    return format_text(text(TEXT_CPU_FEATURES), {text(avx2 ? TEXT_CPU_FEATURE_YES : TEXT_CPU_FEATURE_NO),
                                                 text(avx512f ? TEXT_CPU_FEATURE_YES : TEXT_CPU_FEATURE_NO),
                                                 avx512f && ifma ? text(TEXT_CPU_FEATURE_IFMA) : u""});
}

std::u16string cpu_feature_text() {
    return cpu_feature_text_for(has_avx2(), has_avx512f(), has_avx512_ifma());
}

std::string format_size(std::uint64_t bytes) {
    // The program's own formatter rounds the same on every build.
    const double b = static_cast<double>(bytes);
    if (bytes >= (std::uint64_t{1} << 30)) return format_utf8("%.1f GB", {b / 1073741824.0});
    if (bytes < (std::uint64_t{1} << 20)) return format_utf8("%.0f KB", {b / 1024.0});
    return format_utf8("%.0f MB", {b / 1048576.0});
}
