// The menu bar as data, built in the current language from the text
// tables. Items whose feature is not in this build are greyed from the
// start (never placeholders); the busy rule greys the job commands while
// work runs.
#include "app/logic/menu_tree.h"

#include <algorithm>

#include "app/logic/help_menu.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/utf.h"

namespace {

// Method n's item text.
constexpr int METHOD_TEXT[METHOD_COUNT] = {TEXT_MENU_METHOD_BASIC,
                                           TEXT_MENU_METHOD_PRESIEVE_3_ROUNDS,
                                           TEXT_MENU_METHOD_PRESIEVE_1_ROUND,
                                           TEXT_MENU_METHOD_4_AT_ONCE,
                                           TEXT_MENU_METHOD_AVX2,
                                           TEXT_MENU_METHOD_AVX512,
                                           TEXT_MENU_METHOD_GRAPHICS_CARD,
                                           TEXT_MENU_METHOD_SIEVE};
// One size text per speed-test size and one short name per method, in order.
static_assert(TEXT_MENU_SIZE_10_BILLION - TEXT_MENU_SIZE_10_MILLION + 1 == SPEED_TEST_SIZES);
static_assert(TEXT_METHOD_SHORT_SIEVE - TEXT_METHOD_SHORT_BASIC + 1 == METHOD_COUNT);

// Commands that do something in this build. The others wait for their
// features and stay greyed.
constexpr int BUILT_COMMANDS[] = {
    CMD_COPY_RESULT,
    CMD_RUN_SPEED_TEST,
    CMD_COMPARE_ALL,
    CMD_SHOW_HISTORY,
    CMD_EXPORT_HISTORY,
    CMD_CLEAR_HISTORY,
    CMD_CANCEL_SPEED_TEST,
    CMD_EXIT,
    CMD_CERTAINTY_STANDARD,
    CMD_CERTAINTY_MAXIMUM,
    CMD_SELECT_ALL,
    CMD_GENERATE_SCREEN,
    CMD_BACK_TO_FIND,
    CMD_RANGES_SCREEN,
    CMD_CARD_OFF,
    CMD_PRINTABLE_GUIDE,
    CMD_HELP,
    CMD_FIND_COMMAND,
    CMD_GO_TO_SCREEN_ID,
    CMD_LICENCE,
    CMD_ABOUT,
    CMD_DIAGNOSTIC_LOGGING,
    CMD_OPEN_LOG_FOLDER,
    CMD_NOTES,
    CMD_KEY_CARD,
};

MenuNode item(std::u16string text, int command) {
    MenuNode node;
    node.text = std::move(text);
    node.command = command;
    node.enabled = command_built(command);
    return node;
}

MenuNode item(int text_id, int command) {
    return item(text(text_id), command);
}

MenuNode popup(int text_id) {
    MenuNode node;
    node.text = text(text_id);
    node.popup = true;
    return node;
}

MenuNode separator() {
    MenuNode node;
    node.separator = true;
    return node;
}

// Every command item of the submenu belongs to its radio group.
void mark_radio(MenuNode& menu) {
    for (MenuNode& node : menu.items)
        if (!node.separator && !node.popup) node.radio = true;
}

std::u16string before_tab(const char16_t* item_text) {
    std::u16string s(item_text);
    return s.substr(0, s.find(u'\t'));
}

MenuNode file_menu() {
    MenuNode menu = popup(TEXT_MENU_FILE);
    menu.items = {item(TEXT_MENU_COPY_RESULT, CMD_COPY_RESULT), item(TEXT_MENU_PRINT_KEY_CARD, CMD_KEY_CARD),
                  separator(), item(TEXT_MENU_EXIT, CMD_EXIT)};
    return menu;
}

MenuNode graphics_card_menu(const MenuMachine& machine) {
    MenuNode menu = popup(TEXT_MENU_GRAPHICS_CARD);
    MenuNode off = item(TEXT_MENU_CARD_OFF, CMD_CARD_OFF);
    off.checked = machine.card_ready < 0;
    menu.items = {off, separator()};
    const int listed = std::min<int>(static_cast<int>(machine.devices.size()), GRAPHICS_CARDS_MAX);
    for (int k = 0; k < listed; ++k) {
        const GraphicsDevice& d = machine.devices[k];
        MenuNode device =
            item(format_text(text(TEXT_MENU_CARD_DEVICE),
                             {d.name, d.cpu_type ? text(TEXT_MENU_CARD_CPU_DEVICE) : u"", d.compute_units}),
                 CMD_CARD_FIRST + k);
        device.checked = machine.card_ready == k;
        menu.items.push_back(device);
    }
    if (listed == 0) {
        MenuNode none = item(TEXT_MENU_NO_CARD_FOUND, CMD_NONE);
        none.enabled = false;
        menu.items.push_back(none);
    }
    mark_radio(menu);
    if (listed == 0) menu.items.back().radio = false;
    return menu;
}

MenuNode options_menu(const MenuMachine& machine, const MenuChoices& choices) {
    MenuNode certainty = popup(TEXT_MENU_CERTAINTY);
    certainty.items = {item(TEXT_MENU_CERTAINTY_STANDARD, CMD_CERTAINTY_STANDARD),
                       item(TEXT_MENU_CERTAINTY_MAXIMUM, CMD_CERTAINTY_MAXIMUM)};
    certainty.items[choices.certainty != 0 ? 1 : 0].checked = true;
    mark_radio(certainty);
    MenuNode menu = popup(TEXT_MENU_OPTIONS);
    menu.items = {certainty, graphics_card_menu(machine)};
    return menu;
}

MenuNode sizes_menu(const MenuChoices& choices) {
    MenuNode menu = popup(TEXT_MENU_PRIMES_TO_FIND);
    for (int size = 0; size < SPEED_TEST_SIZES; ++size) {
        MenuNode size_item = item(TEXT_MENU_SIZE_10_MILLION + size, CMD_SIZE_FIRST + size);
        size_item.enabled = true;  // a setting kept for the speed test
        size_item.checked = size == choices.bench_size;
        menu.items.push_back(size_item);
    }
    mark_radio(menu);
    return menu;
}

MenuNode method_menu(const MenuMachine& machine, const MenuChoices& choices) {
    const bool card_ready = machine.card_ready >= 0;
    MenuNode menu = popup(TEXT_MENU_METHOD);
    MenuNode fastest =
        item(fastest_method_text(machine.fastest_method, card_ready, false), CMD_METHOD_FASTEST);
    fastest.enabled = true;
    fastest.checked = choices.method == METHOD_FASTEST;
    menu.items = {fastest, separator()};
    for (int method = 0; method < METHOD_COUNT; ++method) {
        const bool available =
            machine.method_available[method] && (method != METHOD_GRAPHICS_CARD || card_ready);
        if (method == METHOD_COUNT - 1) menu.items.push_back(separator());
        MenuNode method_item = item(method_item_text(method, available), CMD_METHOD_FIRST + method);
        method_item.enabled = available;
        method_item.checked = choices.method == method;
        menu.items.push_back(method_item);
    }
    mark_radio(menu);
    return menu;
}

MenuNode threads_menu(const MenuMachine& machine, const MenuChoices& choices) {
    MenuNode menu = popup(TEXT_MENU_THREADS);
    const std::vector<ThreadChoice> list = thread_choices(machine.logical_threads, machine.physical_cores);
    for (std::size_t i = 0; i < list.size(); ++i) {
        MenuNode choice = item(list[i].text, CMD_THREADS_FIRST + static_cast<int>(i));
        choice.enabled = true;
        choice.checked = static_cast<int>(i) == choices.thread_choice;
        menu.items.push_back(choice);
    }
    mark_radio(menu);
    return menu;
}

MenuNode benchmark_menu(const MenuMachine& machine, const MenuChoices& choices) {
    MenuNode menu = popup(TEXT_MENU_BENCHMARK);
    menu.items = {item(TEXT_MENU_RUN_SPEED_TEST, CMD_RUN_SPEED_TEST),
                  item(TEXT_MENU_COMPARE_ALL_METHODS, CMD_COMPARE_ALL),
                  item(TEXT_MENU_CANCEL_SPEED_TEST, CMD_CANCEL_SPEED_TEST),
                  item(TEXT_MENU_BACK_TO_FIND, CMD_BACK_TO_FIND),
                  separator(),
                  item(TEXT_MENU_SHOW_HISTORY, CMD_SHOW_HISTORY),
                  item(TEXT_MENU_EXPORT_HISTORY, CMD_EXPORT_HISTORY),
                  item(TEXT_MENU_CLEAR_HISTORY, CMD_CLEAR_HISTORY),
                  separator(),
                  item(TEXT_MENU_RUN_SELF_TEST, CMD_SELF_TEST),
                  separator(),
                  sizes_menu(choices),
                  method_menu(machine, choices),
                  threads_menu(machine, choices)};
    return menu;
}

}  // namespace

bool command_built(int command) {
    return std::find(std::begin(BUILT_COMMANDS), std::end(BUILT_COMMANDS), command) !=
           std::end(BUILT_COMMANDS);
}

bool busy_rule_enabled(int command, const MenuBusy& busy) {
    const bool any_job = busy.search || busy.generation || busy.speed_test || busy.count;
    switch (command) {
        case CMD_RUN_SPEED_TEST:
        case CMD_COMPARE_ALL:
        case CMD_SHOW_HISTORY:
        case CMD_CLEAR_HISTORY:
        case CMD_SELF_TEST:
            return !any_job;
        case CMD_CANCEL_SPEED_TEST:
            return busy.speed_test;
        case CMD_BACK_TO_FIND:
            return busy.benchmark_showing;
        default:
            return true;
    }
}

void apply_busy_rule(MenuNode& bar, const MenuBusy& busy) {
    for (int command : busy_ruled_commands()) {
        MenuNode* node = find_menu_command(bar, command);
        if (node != nullptr) node->enabled = command_built(command) && busy_rule_enabled(command, busy);
    }
}

const std::vector<int>& busy_ruled_commands() {
    static const std::vector<int> commands = {CMD_RUN_SPEED_TEST, CMD_COMPARE_ALL, CMD_SHOW_HISTORY,
                                              CMD_CLEAR_HISTORY,  CMD_SELF_TEST,   CMD_CANCEL_SPEED_TEST,
                                              CMD_BACK_TO_FIND};
    return commands;
}

std::u16string graphics_method_text(bool card_ready) {
    return format_text(text(TEXT_MENU_METHOD_GRAPHICS_CARD_STATE),
                       {card_ready ? u"OpenCL" : text(TEXT_MENU_CHOOSE_CARD_IN_OPTIONS)});
}

std::u16string fastest_method_text(int fastest_method, bool card_ready, bool card_was_chosen) {
    if (card_ready) return text(TEXT_MENU_FASTEST_WITH_CARD);
    if (card_was_chosen || fastest_method < 0 || fastest_method >= METHOD_COUNT)
        return text(TEXT_MENU_FASTEST_CHOSEN_AT_START);
    return format_text(text(TEXT_MENU_FASTEST_AVAILABLE), {text(TEXT_METHOD_SHORT_BASIC + fastest_method)});
}

std::u16string method_item_text(int method, bool available) {
    if (method == METHOD_GRAPHICS_CARD) return graphics_method_text(available);
    if (available) return text(METHOD_TEXT[method]);
    return before_tab(text(METHOD_TEXT[method])) + u'\t' + text(TEXT_MENU_NOT_ON_THIS_CPU);
}

MenuNode build_menu_tree(const MenuMachine& machine, const MenuChoices& choices) {
    MenuNode bar;
    bar.popup = true;
    bar.items = {file_menu(),
                 options_menu(machine, choices),
                 benchmark_menu(machine, choices),
                 item(TEXT_MENU_GENERATE, CMD_GENERATE_SCREEN),
                 item(TEXT_MENU_RANGES, CMD_RANGES_SCREEN),
                 help_menu(current_language(), choices.logging)};
    apply_busy_rule(bar, MenuBusy{});
    return bar;
}

const MenuNode* find_menu_command(const MenuNode& bar, int command) {
    for (const MenuNode& node : bar.items) {
        if (node.popup) {
            if (const MenuNode* found = find_menu_command(node, command)) return found;
        } else if (!node.separator && node.command == command) {
            return &node;
        }
    }
    return nullptr;
}

MenuNode* find_menu_command(MenuNode& bar, int command) {
    return const_cast<MenuNode*>(find_menu_command(static_cast<const MenuNode&>(bar), command));
}
