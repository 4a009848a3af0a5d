// The About box's texts in English, German and Arabic, in demo mode, with
// the system lines; the privacy statement and licence; and outside text
// (a processor name, a system description) shown only as text, cut to the
// box, never overrunning a fixed buffer.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "help/about_text.h"
#include "help/box_text.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/utf.h"

namespace {

// Sets the current language for one scope and restores the one that was current before when the
// scope ends. Because the destructor also runs when a failed ASSERT returns early, a test's
// language never carries over into later tests.
class LanguageScope {
public:
    explicit LanguageScope(int lang) : previous_(current_language()) { set_language(lang); }
    ~LanguageScope() { set_language(previous_); }

private:
    // The language that was current at construction; the destructor puts it back.
    int previous_;
};

// Converts to UTF-8 so that results can be compared with narrow literals and printed readably in
// failure messages.
std::string utf8(const std::u16string& s) {
    return utf16_to_utf8(s.c_str());
}

// The system lines use bare LF. The expected box in the first test shows each LF turned into CR
// LF.
const char* const SYSTEM =
    "Processor: Example CPU\nVector instructions: AVX2 yes, AVX-512 no, AVX-512 IFMA no\n";

// English (Australia) has no draft note. The language line is followed directly by a blank line
// and then "This computer:".
TEST(AboutBox, EnglishAustraliaReadsWithoutADraftNote) {
    LanguageScope scope(lang_en_au);
    AboutFacts facts;
    facts.system_description = SYSTEM;
    EXPECT_EQ(utf8(about_title()), "About Quorvel");
    EXPECT_EQ(utf8(about_heading()), "Quorvel  3.19.0");
    EXPECT_EQ(utf8(about_maker_lines(false)),
              "Made by Tessmark\r\nCopyright \u00a9 2026 Tessmark. All rights reserved.\r\n"
              "Quorvel is free software: use it and share it at no cost.");
    // The box is laid out as the version line, the description, the language line and "This
    // computer:", with a blank line between each part. The system lines follow with their LF
    // turned into CR LF, so "...IFMA no\n" ends as "...IFMA no\r\n", and one more CR LF closes the
    // box.
    EXPECT_EQ(utf8(about_box_text(facts)),
              "Version 3.19.0, build 1012, built 6 Dec 2026 08:52\r\n\r\n" +
                  utf8(text(TEXT_ABOUT_DESCRIPTION)) +
                  "\r\n\r\nLanguage: English (Australia) (en-AU)\r\n\r\nThis computer:\r\nProcessor: Example "
                  "CPU\r\nVector instructions: AVX2 yes, AVX-512 no, AVX-512 IFMA no\r\n\r\n");
}

TEST(AboutBox, TranslationsCarryTheirDraftNoteAndDemoModeSaysSo) {
    // Each of these languages must show its draft note directly under the language line. The int
    // casts give the braced list a single element type.
    for (int lang : {(int)lang_en_us, (int)lang_de, (int)lang_ar, (int)lang_ja}) {
        LanguageScope scope(lang);
        AboutFacts facts;
        facts.system_description = SYSTEM;
        const std::u16string box = about_box_text(facts);
        // Builds the language line the way the box is expected to build it: the
        // TEXT_ABOUT_LANGUAGE template filled with the language's name and code. For en-AU this
        // gives "Language: English (Australia) (en-AU)".
        const std::u16string language =
            format_text(text(TEXT_ABOUT_LANGUAGE), {language_name(lang), language_code(lang)});
        EXPECT_NE(box.find(language + u"\r\n" + text(TEXT_ABOUT_DRAFT_NOTE) + u"\r\n\r\n"),
                  std::u16string::npos)
            << language_code_utf8(lang) << ": " << utf8(box);
        // English lines keep their order in right-to-left text behind a left-to-right mark.
        const std::u16string mark = right_to_left(lang) ? u"\u200e" : u"";
        // Each system line must start right after a CR LF, with the mark first when one is used,
        // so the lines keep their breaks and their order.
        EXPECT_NE(box.find(std::u16string(text(TEXT_ABOUT_THIS_COMPUTER)) + u"\r\n" + mark +
                           u"Processor: Example CPU\r\n" + mark + u"Vector instructions: "),
                  std::u16string::npos)
            << language_code_utf8(lang);
    }
    // Demo mode is checked in English (Australia). The demonstration line sits between the
    // description and the language line, with a blank line on each side.
    LanguageScope scope(lang_en_au);
    AboutFacts demo;
    demo.demo = true;
    EXPECT_NE(about_box_text(demo).find(std::u16string(text(TEXT_ABOUT_DESCRIPTION)) +
                                        u"\r\n\r\nDemonstration: nothing is saved.\r\n\r\nLanguage: "),
              std::u16string::npos);
    // Presentation mode on top of demo mode changes the demonstration line to the presentation
    // wording.
    demo.presentation = true;
    EXPECT_NE(about_box_text(demo).find(u"\r\n\r\nDemonstration (presentation mode).\r\n\r\n"),
              std::u16string::npos);
    // With demo set, the maker lines carry the demo copy text.
    EXPECT_NE(about_maker_lines(true).find(text(TEXT_ABOUT_DEMO_COPY)), std::u16string::npos);
}

// The names the system gives, as a machine could report them, and the line
// each becomes in the description.
TEST(AboutBox, NamesTheSystemGivesAreShownAsOneLineOfTextCut) {
    // One processor name as the system could report it, and the exact line it must become.
    struct Case {
        std::string processor;
        std::string shown;
    };
    // The expected lines trace each rule. Blanks at both ends are trimmed. Format specifiers stay
    // as literal text. CR, LF and tab each become a space, so "A\r\nOperating system:" stays on
    // one line and the trailing control does not appear. An empty or all-blank name reads
    // "(unknown)". 5000 bytes are cut to 255. With 254 Z followed by a 4-byte UTF-8 character, the
    // total of 258 would pass 255, so the whole character is dropped.
    const Case cases[] = {
        {"   Intel(R) Core(TM) i7-9700   ", "Processor: Intel(R) Core(TM) i7-9700\n"},
        {"%s%n%ls %d", "Processor: %s%n%ls %d\n"},  // a format stays as typed
        {"A\r\nOperating system: forged\tC\x01", "Processor: A  Operating system: forged C\n"},
        {"", "Processor: (unknown)\n"},
        {" \t\r\n ", "Processor: (unknown)\n"},
        {std::string(5000, 'Z'), "Processor: " + std::string(255, 'Z') + "\n"},
        {std::string(254, 'Z') + "\xF0\x9F\x98\x80", "Processor: " + std::string(254, 'Z') + "\n"},
    };
    for (const Case& c : cases) {
        SystemFacts facts;
        facts.processor = c.processor;
        // The OS fields also carry line breaks. The first line must still read "Windows 11 23H2",
        // and the build shows 0 because it is never set.
        facts.os.product = "Windows\n11";
        facts.os.display_version = "\r23H2";
        facts.avx2 = true;
        const std::string text = about_system_description(facts);
        // The leading "\n" requires the processor line to start a line of its own, after the
        // operating system line.
        EXPECT_NE(text.find("\n" + c.shown), std::string::npos) << c.processor.substr(0, 40) << ":\n" << text;
        // rfind with position 0 is a starts-with check.
        EXPECT_EQ(text.rfind("Operating system: ", 0), 0u) << text;
        // A name that contains "Operating system:" must never produce a second line of that kind.
        EXPECT_EQ(text.find("\nOperating system: "), std::string::npos) << "no line added by a name";
        EXPECT_EQ(text.substr(0, text.find('\n')), "Operating system: Windows 11 23H2 (build 0)");
        // Only avx2 is set, so both AVX-512 flags read "no".
        EXPECT_NE(text.find("Vector instructions: AVX2 yes, AVX-512 no, AVX-512 IFMA no\n"),
                  std::string::npos);
    }
    SystemFacts with_card;
    // The card's name, maker and version also carry CR, LF or tab.
    with_card.cards.push_back(
        {"Card\nProcessor: forged", "Maker\r", "OpenCL 1.2\t", 8, 1000, 1ull << 30, true});
    const std::string text = about_system_description(with_card);
    EXPECT_EQ(text.find("\nProcessor: forged"), std::string::npos) << text;
    // The card line shows the name with its LF made a space and the maker in brackets without its
    // CR.
    EXPECT_NE(text.find("Card Processor: forged (Maker)"), std::string::npos) << text;
}

TEST(AboutBox, SystemDescriptionIsCutToTheBox) {
    LanguageScope scope(lang_en_au);
    AboutFacts facts;
    facts.system_description = std::string(10000, 'y') + "\n";
    const std::u16string box = about_box_text(facts);
    // 16 is the length of "This computer:\r\n": 14 characters plus CR LF.
    const std::size_t start = box.find(u"This computer:\r\n") + 16;
    // The 10000 y's are cut to exactly ABOUT_SYSTEM_MAX units. Their trailing LF is cut off with
    // them, so only the box's own closing CR LF, 2 units, follows.
    EXPECT_EQ(box.size() - start, ABOUT_SYSTEM_MAX + 2) << "4,096 units and the closing line break";
    // A lone CR, a lone LF and a CR LF each become one CR LF, and the BEL becomes a space. "d
    // \r\n" is the d, that space and the closing break.
    facts.system_description = "a\rb\nc\r\nd\x07";
    EXPECT_NE(about_box_text(facts).find(u"This computer:\r\na\r\nb\r\nc\r\nd \r\n"), std::u16string::npos);
}

// For box_line and box_text the size is a capacity that counts the terminator, so at most size-1
// units are kept. "abcdef" with 4 keeps "abc". "ab" plus a pair would need 4 units and the
// terminator, which makes 5, so the pair is dropped. "a" plus a pair, at 3 units, fits.
TEST(BoxText, CutsAtACharacterBoundaryAndNeverOverrunsTheBuffer) {
    const std::u16string pair = u"\U0001F600";  // two units
    EXPECT_EQ(box_line(u"abcdef", 4), u"abc");
    EXPECT_EQ(box_line(u"ab" + pair, 4), u"ab") << "the pair would need the terminator's unit";
    EXPECT_EQ(box_line(u"a" + pair, 4), u"a" + pair);
    // A capacity of 1 holds only the terminator, and 0 holds nothing. Both give empty text.
    EXPECT_EQ(box_line(u"abc", 1), u"");
    EXPECT_EQ(box_line(u"abc", 0), u"");
    // LF is widened to CR LF. With capacity 4, 3 units are free and "ab\r\n" needs 4, so the break
    // is dropped whole. With 5 it fits and fills the space.
    EXPECT_EQ(box_text(u"ab\ncd", 4), u"ab") << "never half of a CR LF";
    EXPECT_EQ(box_text(u"ab\ncd", 5), u"ab\r\n");
    // CR alone and LF alone each become CR LF, so "\n\n" gives two breaks.
    EXPECT_EQ(box_text(u"one\rtwo\n\nthree", 100), u"one\r\ntwo\r\n\r\nthree");
    // Half of a pair with no other half is shown as U+FFFD, never kept as half a character.
    EXPECT_EQ(box_line(std::u16string(u"a") + char16_t(0xD9FF), 10), u"a\uFFFD");
    // A low surrogate with no high one before it is also replaced.
    EXPECT_EQ(box_text(std::u16string(1, char16_t(0xDC00)) + u"b", 10), u"\uFFFDb");
    // The first high surrogate is followed by another high one, so it is replaced. The following
    // valid pair is kept as it is.
    EXPECT_EQ(box_line(std::u16string(1, char16_t(0xD800)) + char16_t(0xD800) + char16_t(0xDC00), 10),
              std::u16string(u"\uFFFD") + char16_t(0xD800) + char16_t(0xDC00));

    // The viewer keeps the whole text, however long, with its controls made harmless.
    using namespace std::string_view_literals;
    // The sv literal carries its length, so the NUL and the text after it reach viewer_text. LF
    // becomes CR LF, ESC and NUL become spaces, and an existing CR LF stays one break.
    EXPECT_EQ(viewer_text(u"a\nb\x1b[31m\r\n\0c"sv), u"a\r\nb [31m\r\n c");
    // 100000 LFs become 200000 units, showing that viewer_text applies no length cut.
    const std::u16string lines(100000, u'\n');
    EXPECT_EQ(viewer_text(lines).size(), 200000u);
    EXPECT_EQ(viewer_text(lines).substr(199998), u"\r\n");
    EXPECT_EQ(viewer_text(u""), u"");

    // The '#' units mark which slots copy_box_line has written.
    char16_t buffer[8];
    for (char16_t& c : buffer) c = u'#';
    // Capacity 5 leaves room for 4 units and the terminator. The return value is the count of
    // units copied, without the terminator.
    EXPECT_EQ(copy_box_line(buffer, 5, u"0123456789"), 4u);
    EXPECT_EQ(std::u16string(buffer), u"0123");
    EXPECT_EQ(buffer[5], u'#') << "nothing written past the capacity";
    // Capacity 0 writes nothing, so buffer[0] still holds the '0' from the previous copy.
    EXPECT_EQ(copy_box_line(buffer, 0, u"x"), 0u);
    EXPECT_EQ(buffer[0], u'0');
}

TEST(AboutBox, PrivacyAndLicenceTexts) {
    LanguageScope scope(lang_en_us);
    EXPECT_EQ(utf8(privacy_title()), "Privacy");
    const std::u16string privacy = privacy_statement();
    // Only a 32-unit prefix of the statement is compared.
    EXPECT_EQ(privacy.substr(0, 32), u"Quorvel sends nothing to Tessmar");
    // The folder is shown with %APPDATA% unexpanded.
    EXPECT_NE(privacy.find(u"%APPDATA%\\Tessmark\\Quorvel on this PC"), std::u16string::npos);
    EXPECT_EQ(utf8(licence_title()), "License agreement and notices");
    const std::u16string licence = licence_text();
    // 36 is the 34-character title plus its CR LF.
    EXPECT_EQ(licence.substr(0, 36), u"QUORVEL END USER LICENCE AGREEMENT\r\n");
    EXPECT_NE(licence.find(u"\r\n\r\nTHIRD-PARTY NOTICES\r\n"), std::u16string::npos);
    EXPECT_EQ(licence.find(u'\n', 0) - 1, licence.find(u'\r', 0)) << "line breaks are CR LF";
    // Every LF in the licence must follow a CR. ASSERT stops at the first bad one instead of
    // flooding the output.
    for (std::size_t at = 0; (at = licence.find(u'\n', at)) != std::u16string::npos; ++at)
        ASSERT_EQ(licence[at - 1], u'\r') << "at " << at;
    // This nested scope is destroyed first, back to en-US, and then the outer scope restores the
    // original language.
    LanguageScope english(lang_en_au);
    EXPECT_EQ(utf8(help_footer_text()),
              "QVL-S-005   \u00b7   Quorvel 3.19.0   \u00b7   Copyright \u00a9 2026 Tessmark. All rights "
              "reserved.");
}

}  // namespace
