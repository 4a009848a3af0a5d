// The menu tree: the dump of the whole bar in English (Australia and United
// States) against the published menu lines, the Help items of other
// languages, key recognition, greying while work runs, the Threads submenu
// for several processor layouts, graphics-card items, the recent-action
// ring and the -dumpmenus exit codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/logic/accelerators.h"
#include "app/logic/exit_codes.h"
#include "app/logic/menu_dump.h"
#include "app/logic/menu_walk.h"
#include "app/logic/recent_actions.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "support_scratch.h"

namespace {

// Sets a language for one scope and puts the earlier one back in its destructor, so a test that
// stops early on a failed ASSERT still leaves the next test in the language it found.
class LanguageScope {
public:
    // previous_ is filled in the initialiser list, which runs before the body's set_language, so
    // the language saved is the one in force before the scope.
    explicit LanguageScope(int lang) : previous_(current_language()) { set_language(lang); }
    ~LanguageScope() { set_language(previous_); }

private:
    int previous_;
};

// 8 cores, 16 threads, AVX2 but no AVX-512, no OpenCL device.
MenuMachine desktop_machine() {
    // Fields not set keep their MenuMachine defaults; devices stays empty, which is why the dump
    // below has the "No graphics card found" line with command 0.
    MenuMachine m;
    m.logical_threads = 16;
    m.physical_cores = 8;
    // Only index 4 is marked available, and the greying test below expects CMD_METHOD_FIRST + 4
    // enabled while + 5 and + 6 are greyed.
    m.method_available[4] = true;
    return m;
}

std::string dump_for(int lang, const MenuMachine& machine) {
    // The scope is destroyed only after the return expression has been evaluated, so the whole
    // tree is built and written out in lang, and the caller's language is back afterwards.
    LanguageScope scope(lang);
    // Builds the tree with default MenuChoices, flattens it with walk_menu into one entry per item
    // and per popup, and formats the entries. The part of a text after its tab shows in
    // parentheses, so 16 threads\tall becomes 16 threads (all).
    return menu_dump_text(walk_menu(build_menu_tree(machine, MenuChoices{})));
}

// The bar as its table lays it out, for the desktop machine above.
const char* const EN_AU_DUMP =
    "|Menu bar|&File||popup\n"
    "|&File|&Copy Result|Ctrl+Shift+C|201\n"
    "|&File|Print the &keyboard and mouse card...||210\n"
    "|&File|E&xit|Alt+F4|203\n"
    "|Menu bar|&Options||popup\n"
    "|&Options|&Certainty||popup\n"
    "|&Options > &Certainty|&Standard (Baillie-PSW)||206\n"
    "|&Options > &Certainty|&Maximum (Baillie-PSW + up to 63 rounds)||207\n"
    "|&Options|&Graphics Card||popup\n"
    "|&Options > &Graphics Card|&Off (CPU only)||280\n"
    "|&Options > &Graphics Card|No graphics card found (OpenCL driver missing?)||0\n"
    "|Menu bar|&Benchmark||popup\n"
    "|&Benchmark|&Run Speed Test|F5|202\n"
    "|&Benchmark|&Compare All Methods|Shift+F5|221\n"
    "|&Benchmark|Ca&ncel Speed Test|Esc|222\n"
    "|&Benchmark|&Back to Find Nearest Prime|Esc|223\n"
    "|&Benchmark|Show &History|Ctrl+H|224\n"
    "|&Benchmark|&Export History...||225\n"
    "|&Benchmark|C&lear History...||226\n"
    "|&Benchmark|Run &Self-Test||227\n"
    "|&Benchmark|&Primes to Find||popup\n"
    "|&Benchmark > &Primes to Find|&10 million (quick)||230\n"
    "|&Benchmark > &Primes to Find|10&0 million (steady timings)||231\n"
    "|&Benchmark > &Primes to Find|1 &billion (64-bit maths)||232\n"
    "|&Benchmark > &Primes to Find|10 b&illion (64-bit maths, minutes)||233\n"
    "|&Benchmark|&Method||popup\n"
    "|&Benchmark > &Method|&Fastest available (4 at once here)||240\n"
    "|&Benchmark > &Method|&Basic (trial division + 3 rounds)||241\n"
    "|&Benchmark > &Method|Pre-sieve + &3 rounds (interleaved)||242\n"
    "|&Benchmark > &Method|Pre-sieve + 1 &round + table (one at a time)||243\n"
    "|&Benchmark > &Method|1 round, &4 at once (interleaved)||244\n"
    "|&Benchmark > &Method|1 round, AVX&2 (32 at once)||245\n"
    "|&Benchmark > &Method|1 round, AVX-&512 (not on this CPU)||246\n"
    "|&Benchmark > &Method|1 round, &graphics card (choose a card in Options)||247\n"
    "|&Benchmark > &Method|&Sieve of Eratosthenes (reference)||248\n"
    "|&Benchmark|&Threads||popup\n"
    "|&Benchmark > &Threads|16 threads (all)||260\n"
    "|&Benchmark > &Threads|8 threads (1 per core)||261\n"
    "|&Benchmark > &Threads|4 threads||262\n"
    "|&Benchmark > &Threads|2 threads||263\n"
    "|&Benchmark > &Threads|1 thread||264\n"
    "|Menu bar|&Generate||209\n"
    "|Menu bar|&Ranges||228\n"
    "|Menu bar|&Help||popup\n"
    "|&Help|Quorvel &Help|F1|204\n"
    "|&Help|&Printable guide (PDF)||320\n"
    "|&Help|&Find a command...|Alt+Q|321\n"
    "|&Help|Go to a &screen ID...|Alt+S|322\n"
    "|&Help|&What's new||323\n"
    "|&Help|&Notes||332\n"
    "|&Help|&Demo||324\n"
    "|&Help|&Report a problem...||329\n"
    "|&Help|&Troubleshooting||popup\n"
    "|&Help > &Troubleshooting|&Diagnostic logging (24 hours)||325\n"
    "|&Help > &Troubleshooting|&Copy diagnostic report...||326\n"
    "|&Help > &Troubleshooting|Create &support bundle...||328\n"
    "|&Help > &Troubleshooting|&Open the diagnostic log folder||327\n"
    "|&Help|Licence a&greement and notices...||331\n"
    "|&Help|&About Quorvel||205\n";

// Splits on '\n' and drops it; text after the last newline is lost, so "a\nb\n" gives {"a", "b"},
// "a\nb" gives {"a"} and "" gives none. A '\r' before the newline stays in the line, which the
// recent-actions test relies on.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass finds the next newline from start, and the step moves start one past it.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Line by line, so a failure names the first line that differs.
void expect_same_lines(const std::string& actual, const std::string& expected) {
    const std::vector<std::string> a = lines_of(actual), e = lines_of(expected);
    // Compares only the lines both texts have, so a shorter dump is never indexed past its end;
    // the size check after it then reports missing or extra lines.
    for (std::size_t i = 0; i < std::min(a.size(), e.size()); ++i) EXPECT_EQ(a[i], e[i]) << "line " << i + 1;
    EXPECT_EQ(a.size(), e.size()) << "lines in the dump";
}

}  // namespace

TEST(MenuDump, EnglishAustraliaListsEveryItemWithPathKeyAndCommand) {
    // The en-AU dump must match EN_AU_DUMP line for line: path, text with its parenthesised tail,
    // key and command number.
    expect_same_lines(dump_for(lang_en_au, desktop_machine()), EN_AU_DUMP);
}

TEST(MenuDump, EnglishUnitedStatesDiffersOnlyInTheLicenceSpelling) {
    // The expected text is EN_AU_DUMP with the one licence line swapped, so any other difference
    // between the two English dumps fails.
    std::string expected = EN_AU_DUMP;
    const std::string au = "|&Help|Licence a&greement and notices...||331\n";
    expected.replace(expected.find(au), au.size(), "|&Help|License a&greement and notices...||331\n");
    expect_same_lines(dump_for(lang_en_us, desktop_machine()), expected);
}

// Outside en-AU ten Help items take the program's texts; Notes, Report a
// problem, the support bundle and the licence item keep the shared texts.
TEST(MenuDump, OtherLanguagesTakeTheProgramTextsForTenHelpItems) {
    // A new LanguageScope for each pass restores the language when that pass ends, or when an
    // ASSERT stops the test.
    for (int lang = lang_en_us; lang < LANGUAGE_COUNT; ++lang) {
        LanguageScope scope(lang);
        const MenuNode bar = build_menu_tree(desktop_machine(), MenuChoices{});
        // Four texts come from text_for as UTF-16 and four from shared_text_for, which are
        // converted from UTF-8 before comparing, because node->text is a UTF-16 string.
        const struct {
            int command;
            std::u16string expected;
        } cases[] = {
            {CMD_HELP, text_for(lang, TEXT_MENU_HELP_PRODUCT_HELP)},
            {CMD_PRINTABLE_GUIDE, text_for(lang, TEXT_MENU_HELP_PRINTABLE_GUIDE)},
            {CMD_DIAGNOSTIC_LOGGING, text_for(lang, TEXT_MENU_HELP_DIAGNOSTIC_LOGGING)},
            {CMD_OPEN_LOG_FOLDER, text_for(lang, TEXT_MENU_HELP_OPEN_LOG_FOLDER)},
            {CMD_NOTES, utf8_to_utf16(shared_text_for(lang, SHARED_TEXT_HELP_NOTES))},
            {CMD_REPORT_PROBLEM, utf8_to_utf16(shared_text_for(lang, SHARED_TEXT_HELP_REPORT_PROBLEM))},
            {CMD_SUPPORT_BUNDLE, utf8_to_utf16(shared_text_for(lang, SHARED_TEXT_HELP_SUPPORT_BUNDLE))},
            {CMD_LICENCE, utf8_to_utf16(shared_text_for(lang, SHARED_TEXT_HELP_LICENCE_AND_NOTICES))},
        };
        for (const auto& c : cases) {
            const MenuNode* node = find_menu_command(bar, c.command);
            // Stops the test before node is dereferenced when a command has no item.
            ASSERT_NE(node, nullptr) << "command " << c.command;
            std::u16string expected = c.expected;
            // Only the first %ls in an expected text is filled, with Quorvel, the name the en-AU
            // dump shows in "Quorvel &Help"; texts without %ls are compared as they are.
            const std::size_t conversion = expected.find(u"%ls");
            if (conversion != std::u16string::npos) expected.replace(conversion, 3, u"Quorvel");
            EXPECT_EQ(node->text, expected) << language_code_utf8(lang) << " command " << c.command;
        }
        // The dump shows popup rather than a command for Troubleshooting, so this check reaches it
        // by position instead: index 9 among the items of the last top-level menu, Help.
        // Reordering the Help menu changes what this line checks.
        EXPECT_EQ(bar.items.back().items[9].text, text_for(lang, TEXT_MENU_HELP_TROUBLESHOOTING))
            << language_code_utf8(lang);
    }
}

// Every language's dump walks the same commands in the same order, and
// its keys stay the English key names.
TEST(MenuDump, EveryLanguageHasTheSameCommandsAndKeys) {
    // Restores the caller's language at the end; the loop below switches with set_language
    // directly and relies on this scope to undo the last switch.
    LanguageScope scope(lang_en_au);
    // The en-AU walk is the reference that every language is compared against, position by
    // position.
    const std::vector<MenuEntry> english = walk_menu(build_menu_tree(desktop_machine(), MenuChoices{}));
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        set_language(lang);
        const std::vector<MenuEntry> entries = walk_menu(build_menu_tree(desktop_machine(), MenuChoices{}));
        // Stops before the loop indexes past the shorter list when a language adds or loses an
        // entry.
        ASSERT_EQ(entries.size(), english.size()) << language_code_utf8(lang);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].command, english[i].command) << language_code_utf8(lang) << " entry " << i;
            // Keys are compared as walked, so a translated key name fails here.
            EXPECT_EQ(entries[i].key, english[i].key) << language_code_utf8(lang) << " entry " << i;
        }
    }
}

TEST(MenuWalk, KeyTextsAreModifiersThenOneKeyName) {
    // The texts accepted are modifiers from Ctrl+, Shift+ and Alt+, in the orders tested, then one
    // key name: F1 to F12, Esc, PgDn, or, after a modifier, an upper-case letter or a digit. F0
    // and F123 fall outside the function-key range. A trailing plus, lower case, a bare lower-case
    // letter and the empty text are refused. So are words that stand in parentheses in the dump,
    // such as quick, 64-bit maths and Baillie-PSW.
    const struct {
        const char16_t* text;
        bool key;
    } cases[] = {
        {u"F1", true},
        {u"F5", true},
        {u"Shift+F5", true},
        {u"F12", true},
        {u"F0", false},
        {u"F123", false},
        {u"Ctrl+Shift+C", true},
        {u"Shift+Ctrl+Alt+Q", true},
        {u"Alt+F4", true},
        {u"Esc", true},
        {u"PgDn", true},
        {u"Ctrl+7", true},
        {u"Ctrl+", false},
        {u"ctrl+c", false},
        {u"c", false},
        {u"quick", false},
        {u"64-bit maths", false},
        {u"", false},
        {u"Ctrl+Esc+", false},
        {u"Baillie-PSW", false},
    };
    // Each failure names its case, converted to UTF-8 for the message.
    for (const auto& c : cases) EXPECT_EQ(is_key_text(c.text), c.key) << utf16_to_utf8(c.text);
}

// One popup holding 500 commands, 1000 to 1499, is more than the walk takes. The popup itself is
// the first entry, so a limit of N keeps the popup and N - 1 items, the last being command 1000 +
// N - 2; with 400, as the test name has it, that is 1398.
TEST(MenuWalk, StopsAtFourHundredEntries) {
    MenuNode bar;
    MenuNode menu;
    menu.popup = true;
    menu.text = u"&Many";
    for (int i = 0; i < 500; ++i) {
        MenuNode item;
        item.text = u"item";
        item.command = 1000 + i;
        menu.items.push_back(item);
    }
    bar.items.push_back(menu);
    const std::vector<MenuEntry> entries = walk_menu(bar);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(MENU_ENTRIES_MAX));
    EXPECT_EQ(entries.back().command, 1000 + MENU_ENTRIES_MAX - 2);
}

TEST(MenuGreying, JobCommandsFollowTheBusyStates) {
    // Designated initialisers set only the named busy flags; the rest stay false. Across these
    // cases, Run, Compare, History, Clear and Self-Test are enabled only when no job runs. Cancel
    // is enabled only during a speed test, and Back follows benchmark_showing whether or not a
    // test runs. Copy Result and Export History stay enabled in every state.
    const struct {
        const char* name;
        MenuBusy busy;
        bool run, compare, cancel, back, history, clear, self_test;
    } cases[] = {
        {"idle on Find", {}, true, true, false, false, true, true, true},
        {"idle on Benchmark", {.benchmark_showing = true}, true, true, false, true, true, true, true},
        {"search", {.search = true}, false, false, false, false, false, false, false},
        {"generation", {.generation = true}, false, false, false, false, false, false, false},
        {"count", {.count = true}, false, false, false, false, false, false, false},
        {"speed test on Benchmark",
         {.speed_test = true, .benchmark_showing = true},
         false,
         false,
         true,
         true,
         false,
         false,
         false},
        {"speed test elsewhere", {.speed_test = true}, false, false, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(busy_rule_enabled(CMD_RUN_SPEED_TEST, c.busy), c.run) << c.name;
        EXPECT_EQ(busy_rule_enabled(CMD_COMPARE_ALL, c.busy), c.compare) << c.name;
        EXPECT_EQ(busy_rule_enabled(CMD_CANCEL_SPEED_TEST, c.busy), c.cancel) << c.name;
        EXPECT_EQ(busy_rule_enabled(CMD_BACK_TO_FIND, c.busy), c.back) << c.name;
        EXPECT_EQ(busy_rule_enabled(CMD_SHOW_HISTORY, c.busy), c.history) << c.name;
        EXPECT_EQ(busy_rule_enabled(CMD_CLEAR_HISTORY, c.busy), c.clear) << c.name;
        EXPECT_EQ(busy_rule_enabled(CMD_SELF_TEST, c.busy), c.self_test) << c.name;
        EXPECT_TRUE(busy_rule_enabled(CMD_COPY_RESULT, c.busy)) << c.name;
        EXPECT_TRUE(busy_rule_enabled(CMD_EXPORT_HISTORY, c.busy)) << c.name;
    }
}

// At creation nothing runs and Find shows; features not in this build are
// greyed rather than offered.
TEST(MenuGreying, TheNewBarGreysCancelBackAndUnbuiltFeatures) {
    // Self-Test is greyed here although the busy rule enables it on an idle Find screen, so this
    // greying comes from the tree, not from busy_rule_enabled. The method items + 5 and + 6 are
    // greyed to match desktop_machine, which marks only method 4 available.
    LanguageScope scope(lang_en_au);
    const MenuNode bar = build_menu_tree(desktop_machine(), MenuChoices{});
    const struct {
        int command;
        bool enabled;
    } cases[] = {
        {CMD_COPY_RESULT, true},
        {CMD_EXIT, true},
        {CMD_GENERATE_SCREEN, true},
        {CMD_RANGES_SCREEN, true},
        {CMD_CANCEL_SPEED_TEST, false},
        {CMD_BACK_TO_FIND, false},
        {CMD_CERTAINTY_MAXIMUM, true},
        {CMD_SIZE_FIRST + 3, true},
        {CMD_METHOD_FASTEST, true},
        {CMD_METHOD_FIRST + 4, true},
        {CMD_METHOD_FIRST + 5, false},
        {CMD_METHOD_FIRST + 6, false},
        {CMD_THREADS_FIRST + 4, true},
        {CMD_KEY_CARD, true},
        {CMD_COMPARE_ALL, true},
        {CMD_SELF_TEST, false},
        {CMD_HELP, true},
        {CMD_FIND_COMMAND, true},
        {CMD_GO_TO_SCREEN_ID, true},
        {CMD_WHATS_NEW, false},
        {CMD_NOTES, true},
        {CMD_LICENCE, true},
        {CMD_ABOUT, true},
        {CMD_DIAGNOSTIC_LOGGING, true},
        {CMD_OPEN_LOG_FOLDER, true},
    };
    for (const auto& c : cases) {
        const MenuNode* node = find_menu_command(bar, c.command);
        // Stops before a missing item's null pointer is dereferenced.
        ASSERT_NE(node, nullptr) << c.command;
        EXPECT_EQ(node->enabled, c.enabled) << "command " << c.command;
    }
}

TEST(MenuThreads, ChoicesForSeveralProcessorLayouts) {
    LanguageScope scope(lang_en_au);
    // The first choice is every logical thread, tagged all. The core count follows, tagged 1 per
    // core, when it is smaller. Then come the powers of two below the last choice, down to 1. So
    // 16 threads on 8 cores gives 16, 8, 4, 2, 1, and 6 on 6 gives 6, 4, 2, 1. Zero threads is
    // taken as one, and 512 is capped at 256. With 2 threads on 1 core, the per-core choice reads
    // "1 threads" and no separate "1 thread" follows.
    const struct {
        int threads, cores;
        std::vector<std::u16string> expected;
    } cases[] = {
        {16, 8, {u"16 threads\tall", u"8 threads\t1 per core", u"4 threads", u"2 threads", u"1 thread"}},
        {6, 6, {u"6 threads\tall", u"4 threads", u"2 threads", u"1 thread"}},
        {1, 1, {u"1 thread\tall"}},
        {0, 0, {u"1 thread\tall"}},
        {2, 1, {u"2 threads\tall", u"1 threads\t1 per core"}},
        {3, 2, {u"3 threads\tall", u"2 threads\t1 per core", u"1 thread"}},
        {8, 8, {u"8 threads\tall", u"4 threads", u"2 threads", u"1 thread"}},
        {512,
         512,
         {u"256 threads\tall", u"128 threads", u"64 threads", u"32 threads", u"16 threads", u"8 threads",
          u"4 threads", u"2 threads", u"1 thread"}},
    };
    for (const auto& c : cases) {
        const std::vector<ThreadChoice> list = thread_choices(c.threads, c.cores);
        std::vector<std::u16string> texts;
        for (const ThreadChoice& choice : list) texts.push_back(choice.text);
        EXPECT_EQ(texts, c.expected) << c.threads << " threads, " << c.cores << " cores";
        // Each choice's threads value must equal the number that starts its text, up to the first
        // space: "8 threads\t1 per core" must carry 8, and the 0-thread case must carry 1.
        for (const ThreadChoice& choice : list)
            EXPECT_EQ(std::to_string(choice.threads),
                      utf16_to_utf8(choice.text.substr(0, choice.text.find(u' ')).c_str()));
    }
}

TEST(MenuGraphicsCard, DevicesAndAReadyCardRelabelTheMethods) {
    LanguageScope scope(lang_en_au);
    MenuMachine machine = desktop_machine();
    // The second field is false for the graphics card and true for pthread-cpu, which the dump
    // labels CPU device; the third field shows as the units count.
    machine.devices = {{"Radeon RX 7600", false, 32}, {"pthread-cpu", true, 8}};
    // A card_ready of 1 checks CMD_CARD_FIRST + 1 and clears Off, as the checks further down
    // expect.
    machine.card_ready = 1;
    machine.method_available[METHOD_GRAPHICS_CARD] = true;
    // The dump is searched for single lines rather than compared whole. The device items take
    // commands 281 and 282 after Off's 280, and the Fastest and graphics-card method items change
    // their tails.
    const std::string dump = menu_dump_text(walk_menu(build_menu_tree(machine, MenuChoices{})));
    for (const char* line : {"|&Options > &Graphics Card|Radeon RX 7600 (32 units)||281\n",
                             "|&Options > &Graphics Card|pthread-cpu (CPU device, 8 units)||282\n",
                             "|&Benchmark > &Method|&Fastest available (CPU or graphics card)||240\n",
                             "|&Benchmark > &Method|1 round, &graphics card (OpenCL)||247\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "in\n" << dump;
    // With devices present, the no-card line is gone.
    EXPECT_EQ(dump.find("No graphics card found"), std::string::npos);
    // A second tree is built because the dump lines carry no checked or enabled state.
    const MenuNode bar = build_menu_tree(machine, MenuChoices{});
    EXPECT_TRUE(find_menu_command(bar, CMD_CARD_FIRST + 1)->checked);
    EXPECT_FALSE(find_menu_command(bar, CMD_CARD_OFF)->checked);
    EXPECT_TRUE(find_menu_command(bar, CMD_METHOD_FIRST + METHOD_GRAPHICS_CARD)->enabled);
    EXPECT_EQ(fastest_method_text(3, false, true), u"&Fastest available\tchosen at start");
}

TEST(MenuChecks, TheTreeStartsWithTheChoicesGiven) {
    LanguageScope scope(lang_en_au);
    // Each field picks one item in its group: certainty 1 is Maximum, bench_size 3 the fourth
    // size, method 4 the item at CMD_METHOD_FIRST + 4, and thread_choice 2 the third thread
    // choice. logging checks Diagnostic logging.
    MenuChoices choices;
    choices.certainty = 1;
    choices.bench_size = 3;
    choices.method = 4;
    choices.thread_choice = 2;
    choices.logging = true;
    const MenuNode bar = build_menu_tree(desktop_machine(), choices);
    for (int command :
         std::initializer_list<int>{CMD_CERTAINTY_MAXIMUM, CMD_SIZE_FIRST + 3, CMD_METHOD_FIRST + 4,
                                    CMD_THREADS_FIRST + 2, CMD_DIAGNOSTIC_LOGGING})
        EXPECT_TRUE(find_menu_command(bar, command)->checked) << command;
    // Other items in the same groups, among them Standard, Fastest and the first thread choice,
    // are left unchecked.
    for (int command : std::initializer_list<int>{CMD_CERTAINTY_STANDARD, CMD_SIZE_FIRST + 1,
                                                  CMD_METHOD_FASTEST, CMD_THREADS_FIRST})
        EXPECT_FALSE(find_menu_command(bar, command)->checked) << command;
}

// Every accelerator's command has a menu item with that key after its tab,
// but Select All, which has no item, and the two commands on the bar
// itself, whose items carry no key.
TEST(MenuAccelerators, EachKeyMatchesItsMenuItem) {
    LanguageScope scope(lang_en_au);
    const std::vector<MenuEntry> entries = walk_menu(build_menu_tree(desktop_machine(), MenuChoices{}));
    for (const Accelerator& a : ACCELERATORS) {
        std::string key;
        // Builds the key name the menu should show: modifiers in the order Ctrl, Shift, Alt, then
        // either a function key or the key code taken as one character. Any value at or above
        // ACCEL_F1 is a function key numbered from it, so Shift with ACCEL_F1 + 4 gives Shift+F5.
        if (a.modifiers & ACCEL_CTRL) key += "Ctrl+";
        if (a.modifiers & ACCEL_SHIFT) key += "Shift+";
        if (a.modifiers & ACCEL_ALT) key += "Alt+";
        key += a.key >= ACCEL_F1 ? "F" + std::to_string(a.key - ACCEL_F1 + 1) : std::string(1, char(a.key));
        const MenuEntry* found = nullptr;
        // Keeps the first entry with the command, should the walk list a command more than once.
        for (const MenuEntry& e : entries)
            if (e.command == a.command && !found) found = &e;
        // Select All has no menu item at all, so the search must come back empty.
        if (a.command == CMD_SELECT_ALL) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr) << key;
        // Generate and Ranges are items on the bar itself, whose dump lines have an empty key
        // field, so their key must be empty even though they have accelerators.
        const bool on_the_bar = a.command == CMD_GENERATE_SCREEN || a.command == CMD_RANGES_SCREEN;
        EXPECT_EQ(found->key, on_the_bar ? std::string() : key) << "command " << a.command;
    }
}

TEST(RecentActions, KeepsTheLastTwentyOldestFirstCutAtACharacter) {
    // The ring is shared state, so it is emptied here and again at the end, keeping other tests'
    // records out of this one and this test's out of theirs; an empty ring lists "(none)".
    reset_recent_actions();
    EXPECT_EQ(recent_actions_text(), "  (none)\r\n");
    // 25 commands and then one screen make 26 records. Keeping the last RECENT_ACTIONS_MAX, 20 by
    // the test name, drops actions 1 to 6, so the first line is action 7 and the last is the
    // screen.
    for (int i = 1; i <= 25; ++i) record_recent_action(RecentKind::command, "action " + std::to_string(i));
    record_recent_action(RecentKind::screen, "QVL-S-003 Generate");
    // Lines keep their '\r' because lines_of splits on '\n' only. Each line is two spaces, the
    // kind padded to nine characters (command plus two spaces, screen plus three), then the text.
    const std::vector<std::string> lines = lines_of(recent_actions_text());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(RECENT_ACTIONS_MAX));
    EXPECT_EQ(lines.front(), "  command  action 7\r");
    EXPECT_EQ(lines.back(), "  screen   QVL-S-003 Generate\r");

    reset_recent_actions();
    // The text is 49 bytes: 45 x and two two-byte é.
    const std::string long_text = std::string(45, 'x') + "\xC3\xA9\xC3\xA9";  // é at bytes 45..48
    record_recent_action(RecentKind::command, long_text);
    // The record keeps 47 bytes, the first é whole and the second dropped entirely, so the cut
    // leaves no half of a UTF-8 sequence.
    EXPECT_EQ(recent_actions_text(), "  command  " + std::string(45, 'x') + "\xC3\xA9\r\n");
    reset_recent_actions();
}

TEST(MenuDumpFile, ExitCodesForWrittenRefusedAndUnwritablePaths) {
    LanguageScope scope(lang_en_au);
    support_test::ScratchFolder scratch("menu-dump");
    // Builds a switch value as the command line would: given is set, and a too-long switch carries
    // no path.
    const auto path_of = [](const std::string& utf8, bool too_long = false) {
        SwitchPath p;
        p.given = true;
        p.too_long = too_long;
        if (!too_long) p.path = utf8_to_utf16(utf8.c_str());
        return p;
    };
    const std::string written = scratch.file("menus.txt");
    // The written file must equal EN_AU_DUMP byte for byte, so it has '\n' line ends and nothing
    // before the first line.
    EXPECT_EQ(write_menu_dump(path_of(written), desktop_machine(), MenuChoices{}), EXIT_EXPORT_WRITTEN);
    EXPECT_EQ(support_test::read_bytes(written), EN_AU_DUMP);
    // A path inside a folder that does not exist makes the write report EXIT_EXPORT_FAILED.
    EXPECT_EQ(
        write_menu_dump(path_of(scratch.file("no such folder/menus.txt")), desktop_machine(), MenuChoices{}),
        EXIT_EXPORT_FAILED);
    EXPECT_EQ(write_menu_dump(path_of("", true), desktop_machine(), MenuChoices{}), EXIT_EXPORT_FAILED);
    // Only the one written file is in the scratch folder, so neither failed write left a file or a
    // folder behind.
    EXPECT_EQ(scratch.names(), std::set<std::string>{"menus.txt"});
}
