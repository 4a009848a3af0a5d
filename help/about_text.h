// The texts of the About box, the privacy statement, the licence viewer and
// the help window's footer. Texts of the shared layer are read in the
// program's language.
#pragma once
#include <string>

#include "speedtest/system_description.h"

struct AboutFacts {
    bool demo = false;          // -demo
    bool presentation = false;  // -presentation (with -demo)
    // The processor and system lines (UTF-8, each ending in a line feed),
    // English in every language.
    std::string system_description;
};

constexpr std::size_t ABOUT_SYSTEM_MAX = 4096;  // units of the system description shown

// "About Quorvel".
std::u16string about_title();
// "Quorvel  3.19.0": the product name and version joined by two blanks.
std::u16string about_heading();
// The maker's name, the rights notice and whether the program is free
// software or a demonstration copy, one a line (CR LF).
std::u16string about_maker_lines(bool demo);
// The read-only box: the version line, a blank line, the description (and
// the demonstration note), the language (and the draft note of a
// translation), and "This computer:" with the system lines.
std::u16string about_box_text(const AboutFacts& facts);

// "Privacy" and the statement (English, as the privacy policy is written).
std::u16string privacy_title();
std::u16string privacy_statement();

// "Licence agreement and notices" ("License ..." in en-US) and the text:
// the licence agreement and the third-party notices.
std::u16string licence_title();
std::u16string licence_text();

// "QVL-S-005   ·   Quorvel 3.19.0   ·   Copyright © 2026 Tessmark. All rights reserved."
std::u16string help_footer_text();

// The processor and system lines of the About box for these facts. The
// texts the system gives (the processor's name, the system's name and
// version, the graphics cards) are outside text: each is made one line of
// text only (controls as blanks, blanks at either end gone) and cut to 255
// characters before it is described, so no name can add lines or overrun.
std::string about_system_description(SystemFacts facts);
