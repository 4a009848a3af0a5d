// Looking up interface texts by id: the program's own texts (UTF-16) in the
// language chosen at start-up, and the shared dialogs' texts (UTF-8) in the
// shared layer's current language. Ids and their English are listed in
// docs/text-ids.md.
#pragma once
#include "i18n/text_ids.h"
#include "i18n/text_tables.h"

// The language's tables are built in (the others read English).
bool language_available(int lang);
// lang when its tables are built in, else English (Australia).
int usable_language(int lang);

// The program's language: set once at start-up, before any worker starts.
// An unavailable language sets English (Australia).
void set_language(int lang);
int current_language();

// The program text with that id in the current language. A missing or empty
// entry reads the en-AU text; an id outside 0..728, or one kept free, gives the empty text.
const char16_t* text(int id);
// The same in a given language; a language outside 0..10 gives the empty text.
const char16_t* text_for(int lang, int id);
// The same in a set of tables given as data (nullptr: a language whose
// tables are not built in): what they lack or leave empty reads en-AU.
const char16_t* text_in(const TextTables* tables, int id);

// The shared layer's language, changed only around shared calls.
int shared_language();
void set_shared_language(int lang);
// The shared text with that id in the shared layer's language, falling back
// to the en-AU shared text; an id outside 0..65 gives the empty text.
const char* shared_text(int id);
const char* shared_text_for(int lang, int id);
const char* shared_text_in(const TextTables* tables, int id);

// Sets the shared layer's language from the program's language code for the
// life of the scope and restores the previous one afterwards.
class SharedLanguageScope {
public:
    SharedLanguageScope();
    ~SharedLanguageScope();
    SharedLanguageScope(const SharedLanguageScope&) = delete;
    SharedLanguageScope& operator=(const SharedLanguageScope&) = delete;

private:
    int previous_;
};
