// Naming a menu command after its item text.
#include "app/logic/menu_text.h"

std::u16string menu_command_name(const char16_t* item_text) {
    std::u16string name;
    for (const char16_t* c = item_text; *c != 0 && *c != u'\t'; ++c) {
        if (*c == u'&') {
            if (c[1] != u'&') continue;  // a mnemonic mark
            ++c;                         // "&&": one literal "&"
        }
        name += *c;
    }
    return name;
}
