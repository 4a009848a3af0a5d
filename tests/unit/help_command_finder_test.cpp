// Find a command over the menu tree: the entries of the bar and the screens,
// the filter ("hist", "qvl-s-00", nothing), commands greyed while a job
// runs, the limits of an entry, and every language's menu words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/logic/menu_commands.h"
#include "app/logic/menu_tree.h"
#include "help/command_finder.h"
#include "help/screen_directory.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"

namespace {

// Sets the current language for one scope and restores the previous language on destruction,
// including after a failed ASSERT.
class LanguageScope {
public:
    explicit LanguageScope(int lang) : previous_(current_language()) { set_language(lang); }
    ~LanguageScope() { set_language(previous_); }

private:
    int previous_;
};

// Converts to UTF-8 for comparison with narrow literals and for readable failure messages.
std::string utf8(const std::u16string& s) {
    return utf16_to_utf8(s.c_str());
}

// Every feature built: the greying left is the busy rule's (as the window
// applies it) and the machine's.
void enable_every_command(MenuNode& menu) {
    // Recurses into each popup and enables every real command in it. Separators and CMD_NONE
    // entries are skipped, and the methods CMD_METHOD_FIRST+5 and +6 keep the state the tree was
    // built with. This is why later tests expect FIRST+5 to stay greyed.
    for (MenuNode& node : menu.items) {
        if (node.popup) enable_every_command(node);
        if (!node.separator && node.command != CMD_NONE && node.command != CMD_METHOD_FIRST + 5 &&
            node.command != CMD_METHOD_FIRST + 6)
            node.enabled = true;
    }
}

// Builds the whole bar for a machine with 8 logical threads and 4 cores and the default choices,
// then applies the busy rule to each command it governs. The default MenuBusy gives the idle
// state. The find result is dereferenced unchecked, so every command the busy rule governs must be
// in the tree.
MenuNode whole_bar(const MenuBusy& busy = MenuBusy{}) {
    MenuMachine machine;
    machine.logical_threads = 8;
    machine.physical_cores = 4;
    MenuNode bar = build_menu_tree(machine, MenuChoices{});
    enable_every_command(bar);
    for (int command : busy_ruled_commands())
        find_menu_command(bar, command)->enabled = busy_rule_enabled(command, busy);
    return bar;
}

// filter_entries returns indices into entries. Each one is rendered by finder_line as name, menu
// path and key, separated by tabs.
std::vector<std::string> listed(const std::vector<FinderEntry>& entries, const char16_t* typed) {
    std::vector<std::string> lines;
    for (int i : filter_entries(entries, typed)) lines.push_back(utf8(finder_line(entries[i])));
    return lines;
}

// Entries with screen 0 are commands. Screen entries are skipped because they can share a command,
// as the Benchmark screen does with Show History.
const FinderEntry* entry_for(const std::vector<FinderEntry>& entries, int command) {
    for (const FinderEntry& e : entries)
        if (e.command == command && e.screen == 0) return &e;
    return nullptr;
}

// The expected lines follow menu order, and only Show History carries a key.
TEST(FindCommand, TypingHistListsTheHistoryCommandsWithMenuAndKey) {
    LanguageScope scope(lang_en_au);
    const std::vector<FinderEntry> entries = finder_entries(whole_bar());
    const std::vector<std::string> expected = {
        "Show History\tBenchmark\tCtrl+H", "Export History...\tBenchmark\t", "Clear History...\tBenchmark\t"};
    EXPECT_EQ(listed(entries, u"hist"), expected);
    EXPECT_EQ(listed(entries, u"HIST"), expected) << "case is ignored";
}

TEST(FindCommand, TypingAScreenIdPrefixListsTheScreensByTheirIds) {
    LanguageScope scope(lang_en_au);
    const std::vector<FinderEntry> entries = finder_entries(whole_bar());
    // Screen entries read "ID name", with "Screen" as their menu. "qvl-s-00" matches 001 to 009
    // but not 010 to 012, whose IDs continue "01". Screen 008, Find a command, is not listed at
    // all.
    const std::vector<std::string> expected = {"QVL-S-001 Find Nearest Prime\tScreen\t",
                                               "QVL-S-002 Benchmark\tScreen\t",
                                               "QVL-S-003 Generate\tScreen\t",
                                               "QVL-S-004 Prime Range\tScreen\t",
                                               "QVL-S-005 Help\tScreen\t",
                                               "QVL-S-006 About Quorvel\tScreen\t",
                                               "QVL-S-007 What's new\tScreen\t",
                                               "QVL-S-009 Go to a screen ID\tScreen\t"};
    EXPECT_EQ(listed(entries, u"qvl-s-00"), expected);
    EXPECT_TRUE(listed(entries, u"no command is called this").empty());
    // An empty filter keeps every entry.
    EXPECT_EQ(filter_entries(entries, u"").size(), entries.size());
}

TEST(FindCommand, PathsKeysAndWhatEachEntryRuns) {
    LanguageScope scope(lang_en_au);
    const std::vector<FinderEntry> entries = finder_entries(whole_bar());
    const FinderEntry* method = entry_for(entries, CMD_METHOD_FIRST);
    ASSERT_NE(method, nullptr);
    // The third field is the text after the tab in the item. For a method it describes the method
    // rather than giving a key.
    EXPECT_EQ(utf8(finder_line(*method)), "Basic\tBenchmark > Method\ttrial division + 3 rounds");
    const FinderEntry* ranges = entry_for(entries, CMD_RANGES_SCREEN);
    ASSERT_NE(ranges, nullptr);
    // A command placed directly on the bar shows "Menu bar" as its menu.
    EXPECT_EQ(utf8(finder_line(*ranges)), "Ranges\tMenu bar\t");
    const FinderEntry* logging = entry_for(entries, CMD_DIAGNOSTIC_LOGGING);
    ASSERT_NE(logging, nullptr);
    // Nested menu names are joined with " > ".
    EXPECT_EQ(utf8(logging->menu), "Help > Troubleshooting");
    // Not listed: Find a command itself, the greyed AVX-512 method, the
    // greyed "No graphics card found" (command 0), Cancel Speed Test and
    // Back to Find (nothing runs, Find shows).
    for (int command : {(int)CMD_FIND_COMMAND, CMD_METHOD_FIRST + 5, (int)CMD_NONE,
                        (int)CMD_CANCEL_SPEED_TEST, (int)CMD_BACK_TO_FIND})
        EXPECT_EQ(entry_for(entries, command), nullptr) << command;
    // Screens: 1 and 10 have no command and open Go to a screen ID; 8 is not listed.
    for (const FinderEntry& e : entries) {
        // Command entries were checked above, so only screen entries are checked here.
        if (e.screen == 0) continue;
        EXPECT_NE(e.screen, SCREEN_FIND_COMMAND);
        const int expected = e.screen == SCREEN_FIND || e.screen == SCREEN_CRASH_REPORT
                                 ? CMD_GO_TO_SCREEN_ID
                                 : screen_command(e.screen);
        // Every other listed screen runs its own screen command.
        EXPECT_EQ(e.command, expected) << "screen " << e.screen;
    }
}

// Simulates a speed test running while the Benchmark screen is showing.
TEST(FindCommand, CommandsGreyedWhileAJobRunsAreMissing) {
    LanguageScope scope(lang_en_au);
    MenuBusy busy;
    busy.speed_test = true;
    busy.benchmark_showing = true;
    const std::vector<FinderEntry> running = finder_entries(whole_bar(busy));
    for (int command :
         {CMD_RUN_SPEED_TEST, CMD_COMPARE_ALL, CMD_SHOW_HISTORY, CMD_CLEAR_HISTORY, CMD_SELF_TEST})
        EXPECT_EQ(entry_for(running, command), nullptr) << command;
    // Cancel Speed Test and Back to Find are not listed when idle but appear here, because the
    // busy rule enables them.
    for (int command : {CMD_CANCEL_SPEED_TEST, CMD_BACK_TO_FIND, CMD_EXPORT_HISTORY})
        EXPECT_NE(entry_for(running, command), nullptr) << command;
    // The Benchmark screen's command (Show History) is greyed: its entry
    // shows where the screen is instead of running it.
    for (const FinderEntry& e : running) {
        // When a screen's command is greyed, its entry falls back to Go to a screen ID instead of
        // being dropped.
        if (e.screen == SCREEN_BENCHMARK) {
            EXPECT_EQ(e.command, CMD_GO_TO_SCREEN_ID);
        }
    }

    // The idle bar lists them again, which shows that their absence above comes from the busy rule
    // and not from how the bar is built.
    const std::vector<FinderEntry> idle = finder_entries(whole_bar());
    EXPECT_NE(entry_for(idle, CMD_RUN_SPEED_TEST), nullptr);
    EXPECT_NE(entry_for(idle, CMD_COMPARE_ALL), nullptr);
}

// A one-item menu builds entries with oversized texts to test the length limits.
TEST(FindCommand, EntriesKeepTheirLimitsWithoutSplittingACharacter) {
    LanguageScope scope(lang_en_au);
    MenuNode bar;
    bar.popup = true;
    MenuNode menu;
    menu.popup = true;
    menu.text = std::u16string(200, u'M');
    MenuNode item;
    item.command = CMD_EXIT;
    // The tab splits the name from the key. The 94 'a' plus the two-unit pair would make 96 units,
    // passing 95, so the pair is dropped whole. The 200-unit menu and the 40-unit key are cut to
    // their maximums.
    item.text = std::u16string(94, u'a') + u"\U0001D400" + u"\t" + std::u16string(40, u'k');
    menu.items.push_back(item);
    bar.items.push_back(menu);
    const std::vector<FinderEntry> entries = finder_entries(bar);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].name, std::u16string(94, u'a')) << "the pair that would pass 95 units goes whole";
    EXPECT_EQ(entries[0].menu.size(), FINDER_MENU_MAX);
    EXPECT_EQ(entries[0].key.size(), FINDER_KEY_MAX);
}

TEST(FindCommand, MenuTextsLoseTheirMnemonicMarks) {
    const struct {
        const char16_t* item;
        const char16_t* name;
    } cases[] = {
        {u"Show &History\tCtrl+H", u"Show History"},
        {u"R&un Speed && Test", u"Run Speed & Test"},
        {u"\u30d5\u30a1\u30a4\u30eb(&F)...", u"\u30d5\u30a1\u30a4\u30eb..."},
        {u"(&&)", u"(&)"},
        {u"\u0645\u0627 \u0647\u0630\u0627\u061f(&W)", u"\u0645\u0627 \u0647\u0630\u0627\u061f"},
    };
    // A single & is removed and && becomes &. A "(&F)"-style mnemonic is removed together with its
    // brackets, while "..." is kept.
    for (const auto& c : cases) EXPECT_EQ(plain_menu_text(c.item), c.name) << utf8(c.item);
    // Folding lowers each letter. This table expects U+0130 to fold to the dotless U+0131.
    EXPECT_EQ(fold_case(u"\u00dcBER \u0130 \u0178 \u0414"), u"\u00fcber \u0131 \u00ff \u0434");
}

// A user of any language finds every command by typing its name as the menu
// shows it, in either case, or a word of its menu.
TEST(FindCommand, EveryLanguagesMenuWordsFindTheirCommands) {
    // For each language, every entry must be found by its own name, by its folded name and by its
    // menu path. No mnemonic & may be left in them.
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        LanguageScope scope(lang);
        const std::vector<FinderEntry> entries = finder_entries(whole_bar());
        int commands = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const FinderEntry& e = entries[i];
            const std::string where = std::string(language_code_utf8(lang)) + " " + utf8(e.name);
            EXPECT_EQ(e.name.find(u'&'), std::u16string::npos) << where;
            EXPECT_EQ(e.menu.find(u'&'), std::u16string::npos) << where;
            for (const std::u16string& typed : {e.name, fold_case(e.name), e.menu}) {
                // Other entries may match as well. The test only requires that entry i is among
                // them.
                const std::vector<int> shown = filter_entries(entries, typed);
                EXPECT_NE(std::find(shown.begin(), shown.end(), static_cast<int>(i)), shown.end())
                    << where << " by \"" << utf8(typed) << "\"";
            }
            if (e.screen == 0) ++commands;
        }
        // Counts only command entries, not screen entries.
        EXPECT_GT(commands, 40) << language_code_utf8(lang);
    }
    LanguageScope german(lang_de);
    const std::vector<FinderEntry> entries = finder_entries(whole_bar());
    EXPECT_EQ(listed(entries, u"verlauf"),
              (std::vector<std::string>{"Verlauf anzeigen\tBenchmark\tCtrl+H",
                                        "Verlauf exportieren...\tBenchmark\t",
                                        "Verlauf l\u00f6schen...\tBenchmark\t"}));
    // The German screen entry is labelled "Bildschirm".
    EXPECT_EQ(listed(entries, u"QVL-S-003"), (std::vector<std::string>{"QVL-S-003 Erzeugen\tBildschirm\t"}));
}

}  // namespace
