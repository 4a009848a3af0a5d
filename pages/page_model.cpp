// The result page model: appending items (silently dropped past 400, texts
// cut at their field sizes), filling number panels in the four bases, and
// handing the page to the view to show.
//
// A panel keeps, for each base, the bare digits (what Copy puts on the
// clipboard) and the digits laid out in blocks counted from the right
// (layout_blocks with line feeds). The layout re-makes the laid-out text of
// the current base when the width changes the blocks per line.
#include "pages/page_model.h"

#include <vector>

#include "core/number_format.h"

namespace {

bool is_high_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

}  // namespace

void set_field(char16_t* field, std::size_t field_chars, const char16_t* text) {
    std::size_t n = 0;
    if (text != nullptr)
        while (n < field_chars && text[n] != 0) ++n;
    // A cut between the two halves of a pair would leave half a character.
    if (n > 0 && n == field_chars && text[n] != 0 && is_high_surrogate(text[n - 1])) --n;
    for (std::size_t i = 0; i < n; ++i) field[i] = text[i];
    field[n] = 0;
}

void panel_relayout(PanelDigits& digits, int tab, int per_line) {
    int block = TAB_BLOCK[tab];
    int capacity = layout_blocks_capacity(digits.count, block, per_line, LineEnd::lf);
    std::vector<char> out(static_cast<std::size_t>(capacity));
    int length =
        layout_blocks(digits.digits.data(), digits.count, block, per_line, LineEnd::lf, out.data(), capacity);
    digits.laid_out.assign(out.data(), static_cast<std::size_t>(length));
    digits.per_line = per_line;
}

void ResultPage::clear() {
    item_count = 0;
    for (NumberPanel& panel : panels)
        for (PanelDigits& digits : panel.base) digits = PanelDigits{};
    copied = -1;
    copy_failed = -1;
}

PageItem& ResultPage::add(PageKind kind, int tone, const char16_t* label, const char16_t* text) {
    PageItem& item = item_count < PAGE_ITEMS_MAX ? items[item_count++] : scratch;
    item = PageItem{};
    item.kind = kind;
    item.tone = tone;
    set_field(item.label, label);
    set_field(item.text, text);
    return item;
}

void ResultPage::add_chip(int tone, const char16_t* format, std::initializer_list<FormatArg> args) {
    if (item_count >= PAGE_ITEMS_MAX) return;
    PageItem& chip = add(PageKind::chip, tone);
    format_text(chip.label, LABEL_CHARS + 1, format, args);
}

void ResultPage::set_number(int slot, const BigNum& n) {
    if (slot < 0 || slot >= NUMBER_PANELS) return;
    char buffer[MAX_BITS + 2];
    for (int tab = 0; tab < BASE_TABS; ++tab) {
        PanelDigits& digits = panels[slot].base[tab];
        digits.count = format_digits(n, TAB_RADIX[tab], buffer, sizeof buffer);
        digits.digits.assign(buffer, static_cast<std::size_t>(digits.count));
        panel_relayout(digits, tab, TAB_BLOCKS_PER_LINE[tab]);
    }
}

void ResultPage::show(const char16_t* plain_text, bool keep_scroll) {
    if (!keep_scroll) scroll = 0;
    hover = HOVER_NONE;
    if (host != nullptr) host->show_page(plain_text);
}

const NumberPanel* card_panel(const ResultPage& page, const PageItem& item) {
    if (item.index < 0 || item.index >= NUMBER_PANELS) return nullptr;
    return &page.panels[item.index];
}

const PanelDigits* card_digits(const ResultPage& page, const PageItem& item) {
    const NumberPanel* panel = card_panel(page, item);
    if (panel == nullptr || page.base_tab < 0 || page.base_tab >= BASE_TABS) return nullptr;
    const PanelDigits& digits = panel->base[page.base_tab];
    return digits.count > 0 ? &digits : nullptr;
}

bool page_has_tabs(const ResultPage& page) {
    for (int i = 0; i < page.item_count; ++i)
        if (page.items[i].kind == PageKind::base_tabs) return true;
    return false;
}
