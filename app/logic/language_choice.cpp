// Choosing the interface language at start-up. A -lang code that names no
// language falls back to the user locale (not straight to English), so a
// mistyped code still gives the user's own language.
#include "app/logic/language_choice.h"

#include "i18n/language.h"

int choose_language(bool lang_given, const std::u16string& lang_code, const std::u16string& user_locale) {
    if (lang_given) {
        const int lang = match_language(lang_code.c_str());
        if (lang != NO_LANGUAGE) return lang;
    }
    const int lang = match_language(user_locale.c_str());
    return lang != NO_LANGUAGE ? lang : lang_en_au;
}
