// The languages whose tables are built into the program. Adding a language
// takes its table file (i18n/lang_xx.cpp, defining tables_xx) and one line
// below; until then the language reads English and is not offered as
// complete (language_available).
#include <array>

#include "i18n/language.h"
#include "i18n/text_tables.h"

namespace {

struct Registration {
    int lang;
    const TextTables* tables;
};

// clang-format off
constexpr Registration built_in[] = {
    {lang_en_au, &tables_en_au},
    {lang_en_us, &tables_en_us},
    {lang_es, &tables_es},
    {lang_ar, &tables_ar},
    {lang_fr, &tables_fr},
    {lang_hi, &tables_hi},
    {lang_pt_br, &tables_pt_br},
    {lang_id, &tables_id},
    {lang_bn, &tables_bn},
    {lang_de, &tables_de},
    {lang_ja, &tables_ja},
};
// clang-format on

constexpr std::array<const TextTables*, LANGUAGE_COUNT> index_by_language() {
    std::array<const TextTables*, LANGUAGE_COUNT> index{};
    for (const Registration& r : built_in) index[r.lang] = r.tables;
    return index;
}

constexpr std::array<const TextTables*, LANGUAGE_COUNT> by_language = index_by_language();
static_assert(built_in[0].lang == lang_en_au,
              "English (Australia), the fallback of every lookup, comes first");

}  // namespace

const TextTables* tables_for(int lang) {
    if (lang < 0 || lang >= LANGUAGE_COUNT) return nullptr;
    return by_language[lang];
}
