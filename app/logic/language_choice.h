// The interface language of a run: the -lang code when it names a language,
// else the user's locale, else English (Australia).
#pragma once
#include <string>

int choose_language(bool lang_given, const std::u16string& lang_code, const std::u16string& user_locale);
