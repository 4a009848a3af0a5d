// The About box's texts, put together in the formats of the box: the
// heading "%s  %s", the maker lines, and the box text
// "%ls%ls%ls\r\n\r\n%ls%ls%ls\r\n\r\n%ls\r\n" after the version line.
#include "help/about_text.h"

#include <string_view>

#include "app/logic/program_identity.h"
#include "help/box_text.h"
#include "help/screen_directory.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/utf.h"

extern const std::string_view LICENCE_AGREEMENT_TEXT;
extern const std::string_view THIRD_PARTY_NOTICES_TEXT;

namespace {

constexpr std::size_t OUTSIDE_NAME_MAX = 255;  // characters of one name the system gives

std::u16string shared(int id, std::initializer_list<FormatArg> args) {
    SharedLanguageScope scope;
    return utf8_to_utf16(format_utf8(shared_text(id), args).c_str());
}

std::u16string rights_notice() {
    return shared(SHARED_TEXT_RIGHTS_NOTICE, {RIGHTS_YEAR, MAKER_NAME});
}

// The system lines are English: in a right-to-left language each starts
// with a left-to-right mark, so that its words and signs keep their order.
std::u16string system_lines(const std::string& description, bool right_to_left_reading) {
    std::u16string lines = box_text(utf8_to_utf16(description), ABOUT_SYSTEM_MAX + 1);
    if (!right_to_left_reading) return lines;
    std::u16string marked;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find(u"\r\n", start);
        const std::size_t next = end == std::u16string::npos ? lines.size() : end + 2;
        marked += u'\u200e';
        marked.append(lines, start, next - start);
        start = next;
    }
    return marked;
}

const char16_t* demo_note(const AboutFacts& facts) {
    if (!facts.demo) return u"";
    return text(facts.presentation ? TEXT_ABOUT_DEMO_PRESENTATION : TEXT_ABOUT_DEMO);
}

}  // namespace

std::u16string about_title() {
    return shared(SHARED_TEXT_ABOUT_TITLE, {PRODUCT_NAME});
}

std::u16string about_heading() {
    return format_text(u"%ls  %ls", {PRODUCT_NAME_16, PRODUCT_VERSION_16});
}

std::u16string about_maker_lines(bool demo) {
    return shared(SHARED_TEXT_ABOUT_MADE_BY, {MAKER_NAME}) + u"\r\n" + rights_notice() + u"\r\n" +
           text(demo ? TEXT_ABOUT_DEMO_COPY : TEXT_ABOUT_FREE_SOFTWARE);
}

std::u16string about_box_text(const AboutFacts& facts) {
    const int lang = current_language();
    const bool draft = lang != lang_en_au;
    const std::u16string system = system_lines(facts.system_description, right_to_left(lang));
    const std::u16string computer = std::u16string(text(TEXT_ABOUT_THIS_COMPUTER)) + u"\r\n" + system;
    const std::u16string language =
        format_text(text(TEXT_ABOUT_LANGUAGE), {language_name(lang), language_code(lang)});
    const std::u16string body =
        format_text(u"%ls%ls%ls\r\n\r\n%ls%ls%ls\r\n\r\n%ls\r\n",
                    {text(TEXT_ABOUT_DESCRIPTION), facts.demo ? u"\r\n\r\n" : u"", demo_note(facts), language,
                     draft ? u"\r\n" : u"", draft ? text(TEXT_ABOUT_DRAFT_NOTE) : u"", computer});
    return shared(SHARED_TEXT_VERSION_LINE, {PRODUCT_VERSION, BUILD_NUMBER, BUILD_TIME}) + u"\r\n\r\n" + body;
}

std::u16string privacy_title() {
    return shared(SHARED_TEXT_PRIVACY_TITLE, {});
}

// The statement is the one English text of its kind in every language: it is
// a fixed statement of what the program keeps, not a table text.
std::u16string privacy_statement() {
    return u"Quorvel sends nothing to Tessmark or anyone else: it does not use the network at all.\r\n\r\n"
           u"It keeps its settings and the speed-test history in settings.json and Quorvel-benchmarks.csv in "
           u"%APPDATA%\\Tessmark\\Quorvel on this PC. Save List... and Export History... write only the "
           u"files "
           u"you choose. Random primes are made with Windows' own cryptographic generator and are never "
           u"kept.\r\n\r\n"
           u"Crash reports and the diagnostic report stay on this PC unless you choose to send them. "
           u"Diagnostic "
           u"logging (off unless you turn it on) records what the program did, never the numbers you type or "
           u"the primes it finds.";
}

std::u16string licence_title() {
    return shared(SHARED_TEXT_LICENCE_AND_NOTICES_TITLE, {});
}

std::u16string licence_text() {
    const std::u16string agreement = utf8_to_utf16(LICENCE_AGREEMENT_TEXT);
    const std::u16string notices = utf8_to_utf16(THIRD_PARTY_NOTICES_TEXT);
    return box_text(agreement + u"\n\n" + notices, agreement.size() * 2 + notices.size() * 2 + 8);
}

std::u16string help_footer_text() {
    return format_text(u"%ls   \u00b7   %ls %ls   \u00b7   %ls",
                       {screen_id_text(SCREEN_HELP), PRODUCT_NAME_16, PRODUCT_VERSION_16, rights_notice()});
}

std::string about_system_description(SystemFacts facts) {
    const auto one_line = [](std::string& outside) {
        std::u16string line = box_line(utf8_to_utf16(outside), OUTSIDE_NAME_MAX + 1);
        const std::size_t first = line.find_first_not_of(u' ');
        line = first == std::u16string::npos ? std::u16string()
                                             : line.substr(first, line.find_last_not_of(u' ') + 1 - first);
        outside = utf16_to_utf8(line.c_str());
    };
    one_line(facts.processor);
    if (facts.processor.empty()) facts.processor = "(unknown)";
    one_line(facts.os.product);
    one_line(facts.os.display_version);
    for (GraphicsCardFacts& card : facts.cards) {
        one_line(card.name);
        one_line(card.vendor);
        one_line(card.version);
    }
    return system_description(facts);
}
