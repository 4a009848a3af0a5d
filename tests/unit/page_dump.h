// A result page's items as one line each, for comparing a built page with
// the items it should hold: "kind tone label | text", and for a number card
// its slot and the decimal digits of its panel ("card 1 #2 Prime above |
// input + 1 = 11").
#pragma once
#include <string>
#include <vector>

#include "i18n/utf.h"
#include "pages/page_model.h"

namespace page_dump {

inline const char* kind_name(PageKind kind) {
    switch (kind) {
        case PageKind::title:
            return "title";
        case PageKind::chip:
            return "chip";
        case PageKind::heading:
            return "heading";
        case PageKind::field:
            return "field";
        case PageKind::toned_note:
            return "note";
        case PageKind::base_tabs:
            return "tabs";
        case PageKind::number_card:
            return "card";
        case PageKind::card_start:
            return "card-start";
        case PageKind::card_end:
            return "card-end";
        default:
            return "other";
    }
}

inline std::vector<std::string> items(const ResultPage& page) {
    std::vector<std::string> out;
    for (int i = 0; i < page.item_count; ++i) {
        const PageItem& item = page.items[i];
        std::string line = std::string(kind_name(item.kind)) + " " + std::to_string(item.tone);
        if (item.kind == PageKind::number_card) line += " #" + std::to_string(item.index);
        if (item.kind == PageKind::base_tabs) {
            out.push_back(line);
            continue;
        }
        line += " " + utf16_to_utf8(item.label);
        if (item.text[0] != 0) line += " | " + utf16_to_utf8(item.text);
        if (item.kind == PageKind::number_card) {
            const PanelDigits* digits = item.index >= 0 && item.index < NUMBER_PANELS
                                            ? &page.panels[item.index].base[BASE_TAB_DECIMAL]
                                            : nullptr;
            line += " = " + (digits != nullptr ? digits->digits : std::string("(none)"));
        }
        out.push_back(line);
    }
    return out;
}

// Both lists, one item a line, for a failure message.
inline std::string side_by_side(const std::vector<std::string>& expected,
                                const std::vector<std::string>& actual) {
    std::string text = "expected:\n";
    for (const std::string& s : expected) text += "  " + s + "\n";
    text += "actual:\n";
    for (const std::string& s : actual) text += "  " + s + "\n";
    return text;
}

}  // namespace page_dump
