// The menu dump: the bar built as at window creation, walked and written
// as UTF-8 through the atomic save, so a failed write never leaves half a
// dump behind.
#include "app/logic/menu_dump.h"

#include "app/logic/exit_codes.h"
#include "app/logic/menu_walk.h"
#include "i18n/utf.h"
#include "support/file_save.h"
#include "support/log.h"

int write_menu_dump(const SwitchPath& path, const MenuMachine& machine, const MenuChoices& choices) {
    if (!path.given || path.too_long || path.path.empty()) return EXIT_EXPORT_FAILED;
    const std::string dump = menu_dump_text(walk_menu(build_menu_tree(machine, choices)));
    if (!save_file(utf16_to_utf8(path.path.c_str()), dump.data(), dump.size())) {
        log("menu dump: the file could not be written");
        return EXIT_EXPORT_FAILED;
    }
    return EXIT_EXPORT_WRITTEN;
}
