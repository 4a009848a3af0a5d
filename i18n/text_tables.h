// The built-in text tables of one language: the program's own texts (UTF-16,
// one per text id) and the texts of the shared dialogs (UTF-8). Each language
// file (lang_*.cpp) defines its tables_xx; registry.cpp lists the ones built in.
#pragma once
#include <cstddef>

constexpr int TEXT_COUNT = 729;
constexpr int SHARED_TEXT_COUNT = 66;

// Program ids kept free while the texts of work done beside this one are
// merged: every table leaves them without a text (the entries are null), the
// checks require exactly that, and text() gives the empty text for them.
// They are 552-699 but for the ids already taken inside that block.
constexpr int TEXT_FREE_FIRST = 552;
constexpr int TEXT_FREE_END = 700;
constexpr int TEXT_TAKEN_FIRST = 570;  // the demo tour's texts
constexpr int TEXT_TAKEN_END = 571;
constexpr bool text_id_free(int id) {
    return id >= TEXT_FREE_FIRST && id < TEXT_FREE_END && !(id >= TEXT_TAKEN_FIRST && id < TEXT_TAKEN_END);
}
constexpr int TEXT_FREE_COUNT = (TEXT_FREE_END - TEXT_FREE_FIRST) - (TEXT_TAKEN_END - TEXT_TAKEN_FIRST);
#define QUORVEL_TEXT_FREE_2 nullptr, nullptr,
#define QUORVEL_TEXT_FREE_10 \
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
#define QUORVEL_TEXT_FREE_50 \
    QUORVEL_TEXT_FREE_10 QUORVEL_TEXT_FREE_10 QUORVEL_TEXT_FREE_10 QUORVEL_TEXT_FREE_10 QUORVEL_TEXT_FREE_10
// The entries of ids 552-569 and 571-699 in a program table.
#define QUORVEL_TEXT_FREE_552_569 \
    QUORVEL_TEXT_FREE_10 QUORVEL_TEXT_FREE_2 QUORVEL_TEXT_FREE_2 QUORVEL_TEXT_FREE_2 QUORVEL_TEXT_FREE_2
#define QUORVEL_TEXT_FREE_571_699                                                                           \
    QUORVEL_TEXT_FREE_50 QUORVEL_TEXT_FREE_50 QUORVEL_TEXT_FREE_10 QUORVEL_TEXT_FREE_10 QUORVEL_TEXT_FREE_2 \
        QUORVEL_TEXT_FREE_2 QUORVEL_TEXT_FREE_2 QUORVEL_TEXT_FREE_2 nullptr,
static_assert(TEXT_TAKEN_FIRST - TEXT_FREE_FIRST == 18, "QUORVEL_TEXT_FREE_552_569 holds 18 entries");
static_assert(TEXT_FREE_END - TEXT_TAKEN_END == 129, "QUORVEL_TEXT_FREE_571_699 holds 129 entries");

struct TextTables {
    const char16_t* const* program;  // program texts by id
    std::size_t program_count;       // TEXT_COUNT in a complete table
    const char* const* shared;       // shared texts by id
    std::size_t shared_count;        // SHARED_TEXT_COUNT in a complete table
};

// One per language, in language order. Only the languages listed in
// registry.cpp need a definition.
extern const TextTables tables_en_au;
extern const TextTables tables_en_us;
extern const TextTables tables_es;
extern const TextTables tables_ar;
extern const TextTables tables_hi;
extern const TextTables tables_fr;
extern const TextTables tables_pt_br;
extern const TextTables tables_id;
extern const TextTables tables_bn;
extern const TextTables tables_de;
extern const TextTables tables_ja;

// The tables of a language, or nullptr when they are not built in (or the
// index is outside 0..10).
const TextTables* tables_for(int lang);
