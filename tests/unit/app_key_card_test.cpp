// The keyboard and mouse card: the whole en-AU card against its published
// lines, the grouping of long key-less submenus, German menu names beside
// English headings and keys, escaping of hostile menu texts, well-formed
// markup in every language, the growing buffer's failure, and -keycard's
// exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/logic/accelerators.h"
#include "app/logic/exit_codes.h"
#include "app/logic/key_card.h"
#include "app/logic/menu_commands.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "support_scratch.h"

namespace {

class LanguageScope {
public:
    explicit LanguageScope(int lang) : previous_(current_language()) { set_language(lang); }
    ~LanguageScope() { set_language(previous_); }

private:
    int previous_;
};

// 8 cores, 16 threads, AVX2 but no AVX-512, no OpenCL device.
MenuMachine desktop_machine() {
    MenuMachine m;
    m.logical_threads = 16;
    m.physical_cores = 8;
    m.method_available[4] = true;
    return m;
}

std::string card_for(int lang, const MenuMachine& machine) {
    LanguageScope scope(lang);
    const KeyCard card = write_key_card(build_menu_tree(machine, MenuChoices{}));
    EXPECT_FALSE(card.failed);
    return card.html;
}

const char* const EN_AU_CARD =
    "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
    "<title>Quorvel - keyboard and mouse card</title>\n"
    "<style>\n@page{size:A4;margin:8mm}\n"
    "body{font:7.6pt/1.2 'Segoe UI',Arial,sans-serif;color:#000;background:#fff;margin:0}\n"
    "h1{font-size:12pt;margin:0 0 .5mm}h2{font-size:8.6pt;margin:1.8mm 0 .4mm;border-bottom:.3mm solid "
    "#000}\n"
    ".cols{column-count:3;column-gap:5mm}table{border-collapse:collapse;width:100%}\n"
    "th,td{text-align:left;vertical-align:top;padding:0 .8mm}th{white-space:nowrap;font-weight:600}\n"
    "table.menus th{text-align:right;font-weight:400}tr.m td{font-weight:600;padding-top:.7mm}\n"
    ".sub{color:#333;margin:0 0 1.2mm}\n"
    "</style></head><body>\n"
    "<h1>Quorvel - keyboard and mouse card</h1>\n"
    "<p class=\"sub\">Version 3.19.0. Made by the program from its own menus and keys (File &gt; Print the "
    "keyboard and mouse card).</p>\n"
    "<div class=\"cols\">\n"
    "<h2>Mouse</h2>\n<table>\n"
    "<tr><th>Click a tab</th><td>Shows the number in that base: Binary, Octal, Decimal or Hex</td></tr>\n"
    "<tr><th>Click Copy</th><td>Copies that number&#39;s digits, in the base shown</td></tr>\n"
    "<tr><th>Wheel</th><td>Scrolls the result page or the Help</td></tr>\n"
    "<tr><th>Click a contents line</th><td>In the Help window: goes to that topic</td></tr>\n"
    "<tr><th>Right-click a box</th><td>Cut, copy, paste and select all (Windows&#39; own menu)</td></tr>\n"
    "</table>\n<h2>Keys</h2>\n<table>\n"
    "<tr><th>Enter</th><td>Find the nearest prime; on Generate, generate; on Prime Range, count; on "
    "Benchmark, run the speed test; while a large number is searched, cancel the search</td></tr>\n"
    "<tr><th>Esc</th><td>Stop what is running; when nothing is, back to Find Nearest Prime; in Help, close "
    "it</td></tr>\n"
    "<tr><th>Tab / Shift+Tab</th><td>The next or the previous box or button</td></tr>\n"
    "<tr><th>Alt+F4</th><td>Exit (Windows&#39; own key)</td></tr>\n"
    "<tr><th>Left / Right</th><td>On a result page, the previous or next base tab; in Help, the previous or "
    "next topic</td></tr>\n"
    "<tr><th>Up / Down</th><td>On a result page, scroll a little</td></tr>\n"
    "<tr><th>PgUp / PgDn</th><td>On a result page, scroll a page</td></tr>\n"
    "<tr><th>Home / End</th><td>On a result page, the top or the foot</td></tr>\n"
    "<tr><th>Alt</th><td>Then a menu&#39;s underlined letter opens it; then a command&#39;s letter runs "
    "it</td></tr>\n"
    "</table>\n<h2>Shortcut keys</h2>\n<table>\n"
    "<tr><th>F1</th><td>Help &gt; Quorvel Help</td></tr>\n"
    "<tr><th>F5</th><td>Benchmark &gt; Run Speed Test</td></tr>\n"
    "<tr><th>Shift+F5</th><td>Benchmark &gt; Compare All Methods</td></tr>\n"
    "<tr><th>Ctrl+Shift+C</th><td>File &gt; Copy Result</td></tr>\n"
    "<tr><th>Ctrl+A</th><td>Select all the text in the box</td></tr>\n"
    "<tr><th>Ctrl+G</th><td>Generate</td></tr>\n"
    "<tr><th>Ctrl+H</th><td>Benchmark &gt; Show History</td></tr>\n"
    "<tr><th>Ctrl+R</th><td>Ranges</td></tr>\n"
    "<tr><th>Alt+Q</th><td>Help &gt; Find a command...</td></tr>\n"
    "<tr><th>Alt+S</th><td>Help &gt; Go to a screen ID...</td></tr>\n"
    "</table>\n<h2>Menus</h2>\n<table class=\"menus\">\n"
    "<tr class=\"m\"><td>File</td><th></th></tr>\n"
    "<tr><td>Copy Result</td><th>Ctrl+Shift+C</th></tr>\n"
    "<tr><td>Print the keyboard and mouse card...</td><th></th></tr>\n"
    "<tr><td>Exit</td><th>Alt+F4</th></tr>\n"
    "<tr class=\"m\"><td>Options &gt; Certainty</td><th></th></tr>\n"
    "<tr><td>Standard (Baillie-PSW)</td><th></th></tr>\n"
    "<tr><td>Maximum (Baillie-PSW + up to 63 rounds)</td><th></th></tr>\n"
    "<tr class=\"m\"><td>Options &gt; Graphics Card</td><th></th></tr>\n"
    "<tr><td>Off (CPU only)</td><th></th></tr>\n"
    "<tr><td>No graphics card found (OpenCL driver missing?)</td><th></th></tr>\n"
    "<tr class=\"m\"><td>Benchmark</td><th></th></tr>\n"
    "<tr><td>Run Speed Test</td><th>F5</th></tr>\n"
    "<tr><td>Compare All Methods</td><th>Shift+F5</th></tr>\n"
    "<tr><td>Cancel Speed Test</td><th>Esc</th></tr>\n"
    "<tr><td>Back to Find Nearest Prime</td><th>Esc</th></tr>\n"
    "<tr><td>Show History</td><th>Ctrl+H</th></tr>\n"
    "<tr><td>Export History...</td><th></th></tr>\n"
    "<tr><td>Clear History...</td><th></th></tr>\n"
    "<tr><td>Run Self-Test</td><th></th></tr>\n"
    "<tr class=\"m\"><td>Benchmark &gt; Primes to Find</td><th></th></tr>\n"
    "<tr><td>10 million (quick)</td><th></th></tr>\n"
    "<tr><td>100 million (steady timings)</td><th></th></tr>\n"
    "<tr><td>1 billion (64-bit maths)</td><th></th></tr>\n"
    "<tr><td>10 billion (64-bit maths, minutes)</td><th></th></tr>\n"
    "<tr class=\"m\"><td>Benchmark &gt; Method</td><th>9 choices</th></tr>\n"
    "<tr class=\"m\"><td>Benchmark &gt; Threads</td><th></th></tr>\n"
    "<tr><td>16 threads (all)</td><th></th></tr>\n"
    "<tr><td>8 threads (1 per core)</td><th></th></tr>\n"
    "<tr><td>4 threads</td><th></th></tr>\n"
    "<tr><td>2 threads</td><th></th></tr>\n"
    "<tr><td>1 thread</td><th></th></tr>\n"
    "<tr class=\"m\"><td>Menu bar</td><th></th></tr>\n"
    "<tr><td>Generate</td><th></th></tr>\n"
    "<tr><td>Ranges</td><th></th></tr>\n"
    "<tr class=\"m\"><td>Help</td><th></th></tr>\n"
    "<tr><td>Quorvel Help</td><th>F1</th></tr>\n"
    "<tr><td>Printable guide (PDF)</td><th></th></tr>\n"
    "<tr><td>Find a command...</td><th>Alt+Q</th></tr>\n"
    "<tr><td>Go to a screen ID...</td><th>Alt+S</th></tr>\n"
    "<tr><td>What&#39;s new</td><th></th></tr>\n"
    "<tr><td>Notes</td><th></th></tr>\n"
    "<tr><td>Demo</td><th></th></tr>\n"
    "<tr><td>Report a problem...</td><th></th></tr>\n"
    "<tr><td>Licence agreement and notices...</td><th></th></tr>\n"
    "<tr><td>About Quorvel</td><th></th></tr>\n"
    "<tr class=\"m\"><td>Help &gt; Troubleshooting</td><th></th></tr>\n"
    "<tr><td>Diagnostic logging (24 hours)</td><th></th></tr>\n"
    "<tr><td>Copy diagnostic report...</td><th></th></tr>\n"
    "<tr><td>Create support bundle...</td><th></th></tr>\n"
    "<tr><td>Open the diagnostic log folder</td><th></th></tr>\n"
    "</table>\n</div>\n</body></html>\n";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Line by line, so a failure names the first line that differs.
void expect_same_lines(const std::string& actual, const std::string& expected) {
    const std::vector<std::string> a = lines_of(actual), e = lines_of(expected);
    for (std::size_t i = 0; i < std::min(a.size(), e.size()); ++i) EXPECT_EQ(a[i], e[i]) << "line " << i + 1;
    EXPECT_EQ(a.size(), e.size()) << "lines in the card";
    EXPECT_EQ(actual, expected);
}

// The card's markup, checked the way a strict reader would: every tag is
// one the card uses, every element closes in order, text holds no raw "<"
// or ">", and every "&" starts one of the card's character references.
// Returns the first problem, or "".
std::string markup_problem(const std::string& html) {
    static const std::vector<std::string> VOID = {"!doctype html", "meta charset=\"utf-8\""};
    static const std::vector<std::string> ELEMENTS = {"html", "head", "title", "style", "body", "h1", "h2",
                                                      "p",    "div",  "table", "tr",    "th",   "td"};
    static const std::vector<std::string> REFERENCES = {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"};
    std::vector<std::string> open;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '>') return "a raw '>' at byte " + std::to_string(i);
        if (c == '&') {
            bool known = false;
            for (const std::string& r : REFERENCES) known = known || html.compare(i, r.size(), r) == 0;
            if (!known) return "a raw '&' at byte " + std::to_string(i);
            continue;
        }
        if (c != '<') continue;
        const std::size_t end = html.find('>', i);
        if (end == std::string::npos) return "an unclosed tag at byte " + std::to_string(i);
        std::string tag = html.substr(i + 1, end - i - 1);
        i = end;
        if (std::find(VOID.begin(), VOID.end(), tag) != VOID.end()) continue;
        const bool closing = !tag.empty() && tag[0] == '/';
        if (closing) tag.erase(0, 1);
        const std::string name = tag.substr(0, tag.find(' '));
        if (std::find(ELEMENTS.begin(), ELEMENTS.end(), name) == ELEMENTS.end())
            return "the tag <" + tag + ">";
        if (!closing) {
            open.push_back(name);
            // The style sheet is raw text up to its end tag.
            if (name == "style") i = html.find("</style>", i) - 1;
            continue;
        }
        if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open";
        open.pop_back();
    }
    return open.empty() ? std::string() : "<" + open.back() + "> is never closed";
}

MenuNode item_node(const char16_t* text, int command) {
    MenuNode node;
    node.text = text;
    node.command = command;
    return node;
}

}  // namespace

TEST(KeyCard, EnglishAustraliaCardMatchesThePublishedLines) {
    const std::string card = card_for(lang_en_au, desktop_machine());
    expect_same_lines(card, EN_AU_CARD);
    EXPECT_EQ(markup_problem(card), "");
}

// The Threads and Graphics Card lists of a large machine collapse to their
// counts; a list with a key in it, or shorter than seven, is listed item by item.
TEST(KeyCard, LongListsWithoutKeysBecomeOneHeadingWithTheirCount) {
    MenuMachine big = desktop_machine();
    big.logical_threads = 512;
    big.physical_cores = 512;
    for (int i = 0; i < 6; ++i) big.devices.push_back({"Card " + std::to_string(i), false, 16});
    const std::string card = card_for(lang_en_au, big);
    for (const char* line : {"<tr class=\"m\"><td>Benchmark &gt; Threads</td><th>9 choices</th></tr>\n",
                             "<tr class=\"m\"><td>Options &gt; Graphics Card</td><th>7 choices</th></tr>\n",
                             "<tr class=\"m\"><td>Benchmark &gt; Method</td><th>9 choices</th></tr>\n",
                             "<tr class=\"m\"><td>Benchmark</td><th></th></tr>\n"})
        EXPECT_NE(card.find(line), std::string::npos) << line;
    for (const char* hidden : {"256 threads", "Card 0", "Off (CPU only)", "Fastest available"})
        EXPECT_EQ(card.find(hidden), std::string::npos) << hidden;

    // Seven items, one with a key: every item is listed.
    MenuNode bar, menu;
    menu.popup = true;
    menu.text = u"&Seven";
    for (int i = 0; i < 7; ++i) menu.items.push_back(item_node(i == 3 ? u"Four\tCtrl+4" : u"Item", 400 + i));
    bar.items.push_back(menu);
    const std::string seven = write_key_card(bar).html;
    EXPECT_NE(seven.find("<tr class=\"m\"><td>Seven</td><th></th></tr>\n"), std::string::npos);
    EXPECT_NE(seven.find("<tr><td>Four</td><th>Ctrl+4</th></tr>\n"), std::string::npos);
    // Six items without keys: still listed.
    menu.items.resize(6);
    menu.items[3] = item_node(u"Four", 403);
    bar.items[0] = menu;
    const std::string six = write_key_card(bar).html;
    EXPECT_NE(six.find("<tr class=\"m\"><td>Seven</td><th></th></tr>\n<tr><td>Item</td>"), std::string::npos);
}

// German menu names under the English headings, fixed rows and key names.
TEST(KeyCard, GermanMenuNamesStandBesideEnglishHeadingsAndKeys) {
    const std::string card = card_for(lang_de, desktop_machine());
    const std::string english = card_for(lang_en_au, desktop_machine());
    EXPECT_EQ(markup_problem(card), "");
    // Everything up to the shortcut rows is the same in both languages.
    const std::size_t shortcuts = english.find("<h2>Shortcut keys</h2>");
    ASSERT_NE(shortcuts, std::string::npos);
    EXPECT_EQ(card.substr(0, shortcuts), english.substr(0, shortcuts));
    LanguageScope scope(lang_de);
    const std::string copy = key_card_text(utf16_to_utf8(text(TEXT_MENU_COPY_RESULT)));
    const std::string copy_name = copy.substr(0, copy.find('\t'));
    const std::string file_menu = key_card_text(utf16_to_utf8(text(TEXT_MENU_FILE)));
    ASSERT_NE(copy_name, "Copy Result");
    for (const std::string& line :
         {"<tr><th>Ctrl+Shift+C</th><td>" + file_menu + " &gt; " + copy_name + "</td></tr>\n",
          "<tr class=\"m\"><td>" + file_menu + "</td><th></th></tr>\n",
          "<tr><td>" + copy_name + "</td><th>Ctrl+Shift+C</th></tr>\n", std::string("<h2>Menus</h2>\n")})
        EXPECT_NE(card.find(line), std::string::npos) << line;
    EXPECT_NE(card.find("<th>9 choices</th>"), std::string::npos);
    EXPECT_EQ(card.find("Copy Result"), std::string::npos);
}

// Every language's card is whole and well formed, each shortcut described
// by a menu item (Select All aside), under the same English headings.
TEST(KeyCard, EveryLanguageGivesACompleteWellFormedCard) {
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        SCOPED_TRACE(language_code_utf8(lang));
        const std::string card = card_for(lang, desktop_machine());
        EXPECT_EQ(markup_problem(card), "");
        EXPECT_EQ(card.find("The command with no menu"), std::string::npos);
        for (const char* part :
             {"<h2>Mouse</h2>", "<h2>Keys</h2>", "<h2>Shortcut keys</h2>", "<h2>Menus</h2>",
              "<tr><th>Ctrl+A</th><td>Select all the text in the box</td></tr>", "<th>Ctrl+Shift+C</th></tr>",
              "<th>Alt+F4</th></tr>", "</body></html>\n"})
            EXPECT_NE(card.find(part), std::string::npos) << part;
        std::size_t valid_units = 0;
        EXPECT_TRUE(utf8_valid(card, valid_units));
    }
}

// No menu text can become markup: "&" marks go first ("&&" keeps one),
// then "&", "<", ">" and both quotes are escaped, in names, paths and the
// shortcut descriptions alike.
TEST(KeyCard, HostileMenuTextsAreEscaped) {
    const struct {
        const char* menu_text;
        const char* card_text;
    } cases[] = {
        {"&Copy Result", "Copy Result"},
        {"Save && &quit", "Save &amp; quit"},
        {"<script>alert(\"x\")</script>", "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"},
        {"Tom's <b>&amp;</b>", "Tom&#39;s &lt;b&gt;amp;&lt;/b&gt;"},
        {"a&&&&b", "a&amp;&amp;b"},
        {"trailing &", "trailing "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(key_card_text(c.menu_text), c.card_text) << c.menu_text;

    MenuNode bar, menu;
    menu.popup = true;
    menu.text = u"&File <i>\"";
    menu.items.push_back(item_node(u"<img src=x onerror=alert(1)> && 'q'\tCtrl+Shift+C", CMD_COPY_RESULT));
    menu.items.push_back(item_node(u"Go <b>\tnot </td> a key", 900));
    bar.items.push_back(menu);
    const KeyCard card = write_key_card(bar);
    ASSERT_FALSE(card.failed);
    EXPECT_EQ(markup_problem(card.html), "");
    const std::string name = "&lt;img src=x onerror=alert(1)&gt; &amp; &#39;q&#39;";
    for (const std::string& line : {
             "<tr><th>Ctrl+Shift+C</th><td>File &lt;i&gt;&quot; &gt; " + name + "</td></tr>\n",
             std::string("<tr class=\"m\"><td>File &lt;i&gt;&quot;</td><th></th></tr>\n"),
             "<tr><td>" + name + "</td><th>Ctrl+Shift+C</th></tr>\n",
             std::string("<tr><td>Go &lt;b&gt; (not &lt;/td&gt; a key)</td><th></th></tr>\n"),
         })
        EXPECT_NE(card.html.find(line), std::string::npos) << line;
    EXPECT_EQ(card.html.find("<img"), std::string::npos);
    // The other accelerators have no item here.
    EXPECT_NE(card.html.find("<tr><th>F1</th><td>The command with no menu</td></tr>"), std::string::npos);
}

TEST(KeyCard, AcceleratorKeysNameModifiersInOrderThenTheKey) {
    const struct {
        unsigned modifiers;
        int key;
        const char* text;
    } cases[] = {
        {0, ACCEL_F1, "F1"},       {ACCEL_SHIFT, ACCEL_F1 + 4, "Shift+F5"},
        {0, ACCEL_F1 + 23, "F24"}, {ACCEL_ALT | ACCEL_SHIFT | ACCEL_CTRL, 'C', "Ctrl+Shift+Alt+C"},
        {ACCEL_ALT, 'Q', "Alt+Q"}, {ACCEL_CTRL, 0x1B, "Ctrl+Esc"},
        {0, 0x0D, "Enter"},        {ACCEL_CTRL, '7', "Ctrl+7"},
    };
    for (const auto& c : cases) EXPECT_EQ(accelerator_key_text(c.modifiers, c.key), c.text) << c.text;
}

// A shortcut description longer than 399 bytes is cut at a character and
// marked "..." (the limit holds before escaping).
TEST(KeyCard, ALongShortcutDescriptionIsCutWithDots) {
    MenuNode bar, menu;
    menu.popup = true;
    menu.text = std::u16string(300, u'p');  // the path keeps 199 bytes
    std::u16string name = u"x";
    for (int i = 0; i < 149; ++i) name += u"\u00E9";  // 199 bytes kept; byte 396 falls inside an "é"
    menu.items.push_back(item_node((name + u"\tCtrl+H").c_str(), CMD_SHOW_HISTORY));
    bar.items.push_back(menu);
    const std::string html = write_key_card(bar).html;
    const std::string start = "<tr><th>Ctrl+H</th><td>";
    const std::size_t at = html.find(start);
    ASSERT_NE(at, std::string::npos);
    std::string description = html.substr(at + start.size(), html.find("</td>", at) - at - start.size());
    ASSERT_EQ(description.substr(199, 6), " &gt; ");
    description.replace(199, 6, " > ");
    EXPECT_EQ(description.size(), 398u);
    EXPECT_EQ(description.substr(description.size() - 3), "...");
    std::size_t units = 0;
    EXPECT_TRUE(utf8_valid(description, units));
}

// The buffer starts at 16 KiB and doubles: a card that needs more than a
// growth allows is failed and empty, never half a card.
TEST(KeyCard, AFailedGrowthFailsTheWholeCard) {
    LanguageScope scope(lang_en_au);
    const MenuNode bar = build_menu_tree(desktop_machine(), MenuChoices{});
    const KeyCard whole = write_key_card(bar);
    ASSERT_FALSE(whole.failed);
    const KeyCard cut = write_key_card(bar, whole.html.size() / 2);
    EXPECT_TRUE(cut.failed);
    EXPECT_TRUE(cut.html.empty());
    EXPECT_FALSE(write_key_card(bar, 4 * KEY_CARD_FIRST_BUFFER).failed);
}

TEST(KeyCardFile, ExitCodesForWrittenRefusedAndUnwritablePaths) {
    LanguageScope scope(lang_en_au);
    support_test::ScratchFolder scratch("key-card");
    const auto path_of = [](const std::string& utf8, bool too_long = false) {
        SwitchPath p;
        p.given = true;
        p.too_long = too_long;
        if (!too_long) p.path = utf8_to_utf16(utf8.c_str());
        return p;
    };
    const std::string written = scratch.file("card \xC3\xA9.html");
    EXPECT_EQ(write_key_card_file(path_of(written), desktop_machine(), MenuChoices{}), EXIT_EXPORT_WRITTEN);
    EXPECT_EQ(support_test::read_bytes(written), EN_AU_CARD);
    EXPECT_EQ(write_key_card_file(path_of(scratch.file("no such folder/card.html")), desktop_machine(),
                                  MenuChoices{}),
              EXIT_EXPORT_FAILED);
    EXPECT_EQ(write_key_card_file(path_of(scratch.folder()), desktop_machine(), MenuChoices{}),
              EXIT_EXPORT_FAILED);
    EXPECT_EQ(write_key_card_file(path_of("", true), desktop_machine(), MenuChoices{}), EXIT_EXPORT_FAILED);
    EXPECT_EQ(write_key_card_file(SwitchPath{}, desktop_machine(), MenuChoices{}), EXIT_EXPORT_FAILED);
    EXPECT_EQ(scratch.names(), std::set<std::string>{"card \xC3\xA9.html"});
}
