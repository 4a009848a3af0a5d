// The result page model: the one formatted page of the main window, a list of
// at most 400 items in reading order and 16 number panels that NumberCard
// items show in the current base. Features clear it, add items, fill panels
// and show it; the view lays it out, paints it and handles input.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>

#include "core/bignum.h"
#include "i18n/text_format.h"

enum class PageKind : int {
    title = 0,
    subtitle = 1,
    heading = 2,
    chip = 3,
    banner = 4,
    tile = 5,
    card_start = 6,
    card_end = 7,
    field = 8,
    toned_note = 9,
    bar_header = 10,
    bar_row = 11,
    base_tabs = 12,
    number_card = 13,
    gap = 14,
    monospace = 15,
};
constexpr int PAGE_KIND_COUNT = 16;

// Colour schemes of an item. A Gap's tone is its height in pixels instead.
enum Tone : int {
    TONE_NONE = 0,
    TONE_GOOD = 1,
    TONE_BAD = 2,
    TONE_MUTED = 3,
    TONE_INFO = 4,
    TONE_WARNING = 5
};
constexpr int TONE_COUNT = 6;

constexpr int PAGE_ITEMS_MAX = 400;
constexpr int NUMBER_PANELS = 16;
constexpr int LABEL_CHARS = 199;
constexpr int TEXT_CHARS = 599;
constexpr int COLUMN_CHARS = 47;

// Base tabs: 0 binary, 1 octal, 2 decimal, 3 hex.
constexpr int BASE_TABS = 4;
constexpr int BASE_TAB_DECIMAL = 2;
constexpr int TAB_RADIX[BASE_TABS] = {2, 8, 10, 16};
constexpr int TAB_BLOCK[BASE_TABS] = {8, 6, 6, 8};
constexpr int TAB_BLOCKS_PER_LINE[BASE_TABS] = {8, 10, 10, 8};

// What the mouse is over (ResultPage::hover).
constexpr int HOVER_NONE = -1;
constexpr int HOVER_TAB = 100;   // + tab
constexpr int HOVER_COPY = 200;  // + item index

struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct PageItem {
    PageKind kind = PageKind::title;
    int tone = TONE_NONE;  // Gap: height in pixels (0 = 8)
    int index = 0;      // NumberCard: panel slot; Field: label column (layout); Bar*: name column (0 = 236)
    int highlight = 0;  // BarRow: the fastest row
    char16_t label[LABEL_CHARS + 1] = {};
    char16_t text[TEXT_CHARS + 1] = {};
    char16_t time[COLUMN_CHARS + 1] = {};
    char16_t threads[COLUMN_CHARS + 1] = {};
    char16_t check[COLUMN_CHARS + 1] = {};
    double bar = 0;            // BarRow: 0..1 of the bar column; 0 or less = no bar
    std::u16string long_text;  // Monospace: shown instead of label when not empty
    PageRect rect;             // layout; CardStart: the whole card
    PageRect rect2;            // layout; NumberCard: Copy button; CardStart: its title line
};

// Copies text into a fixed field, cut at the field's length (never between
// the halves of a surrogate pair). A null text empties the field.
void set_field(char16_t* field, std::size_t field_chars, const char16_t* text);
template <std::size_t N>
void set_field(char16_t (&field)[N], const char16_t* text) {
    set_field(field, N - 1, text);
}

// The digits of one number in one base.
struct PanelDigits {
    std::string digits;    // bare digits, upper-case hex
    std::string laid_out;  // digits in blocks, line feeds, ending in a line feed
    int count = 0;         // digits.size()
    int per_line = 0;      // the blocks per line laid_out was made with
};

// One number in the four bases, indexed by base tab.
struct NumberPanel {
    PanelDigits base[BASE_TABS];
};

// Lays the panel's digits of one base out again with per_line blocks per line.
void panel_relayout(PanelDigits& digits, int tab, int per_line);

// Told when a page is shown: the view stores the plain text in the main
// window's plain result box, lays the page out, shows it and repaints.
class PageHost {
public:
    virtual void show_page(const char16_t* plain_text) = 0;

protected:
    ~PageHost() = default;
};

// About 800 KB: keep it in static storage or on the heap, never on a stack.
struct ResultPage {
    PageItem items[PAGE_ITEMS_MAX];
    int item_count = 0;
    PageItem scratch;  // what add returns when the page is full; never shown
    NumberPanel panels[NUMBER_PANELS];
    int page_height = 0;  // layout: bottom of the last item + 10
    int scroll = 0;       // 0 .. max(0, page height - view height)
    int base_tab = BASE_TAB_DECIMAL;
    int hover = HOVER_NONE;
    int copied = -1;       // item whose Copy button says "Copied"
    int copy_failed = -1;  // item whose Copy button says that copying failed
    PageRect tab_rects[BASE_TABS];
    PageHost* host = nullptr;

    void clear();
    PageItem& add(PageKind kind, int tone, const char16_t* label = nullptr, const char16_t* text = nullptr);
    void add_chip(int tone, const char16_t* format, std::initializer_list<FormatArg> args = {});
    void set_number(int slot, const BigNum& n);
    void show(const char16_t* plain_text, bool keep_scroll);
};

// The panel a NumberCard shows, or nullptr when its slot is outside 0..15.
const NumberPanel* card_panel(const ResultPage& page, const PageItem& item);
// The digits a NumberCard shows in the current base, or nullptr when it shows none.
const PanelDigits* card_digits(const ResultPage& page, const PageItem& item);
// Whether the page holds a BaseTabs item.
bool page_has_tabs(const ResultPage& page);
