// The settings record and settings.json: round trips through the file,
// damaged files of every kind kept as settings.bad.json with the defaults
// used, the reader's leniencies, the writer's escaping, the int reading,
// the entry limits, demo mode, the safe-start reset and the carry-over of
// an earlier version's Quorvel.ini.
#include <gtest/gtest.h>

#include <string>

#include "app/logic/settings.h"
#include "app/logic/settings_carry_over.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "support_scratch.h"

using support_test::read_bytes;
using support_test::ScratchFolder;
using support_test::write_bytes;

namespace {

// Lays out a scratch tree with data, program and appdata/Quorvel folders. settings.json lives in
// data, and the carry-over tests place their old Quorvel.ini files in program and appdata/Quorvel.
struct SettingsFolder {
    ScratchFolder scratch;
    explicit SettingsFolder(const char* name) : scratch(name) {
        std::filesystem::create_directories(scratch.root / "data");
        std::filesystem::create_directories(scratch.root / "program");
        std::filesystem::create_directories(scratch.root / "appdata" / "Quorvel");
    }
    // fresh only sets places. The file is read later, when the settings are first used. That is
    // why tests that set loaded to true by hand can work on entries without any file.
    Settings fresh(bool demo = false) const {
        Settings s;
        s.places = {scratch.file("data"), scratch.file("program"), scratch.file("appdata"), demo};
        return s;
    }
    // Paths inside the data folder, where settings.json, settings.bad.json, the carried history
    // and the carry-over note go.
    std::string data(const std::string& name) const { return scratch.file("data/" + name); }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(support_test::path_of(data(name)));
    }
};

// Shows each byte below 0x20 as \x and its decimal value, so a tab prints as \x9 and a newline as
// \x10. Other bytes, including those of UTF-8 sequences, are copied unchanged.
std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) out += c < 0x20 ? "\\x" + std::to_string(c) : std::string(1, char(c));
    return out;
}

}  // namespace

TEST(SettingsFile, RoundTripKeepsOrderKindsAndEveryCharacter) {
    SettingsFolder folder("settings-round-trip");
    // The text mixes a tab, quotes, a backslash, CR LF, two- and three-byte characters, a
    // surrogate pair and a control character, each of which the writer must escape or carry
    // through.
    const std::u16string awkward = u"tab\there \"quoted\" back\\slash\r\nline \u00E9\u4E2D \U0001F600 \x01";
    {
        Settings s = folder.fresh();
        s.set_int(u"WinX", -8);
        s.set_text(u"RangeFrom", awkward);
        s.set_int(u"BenchMethod", -2);
        s.set_text(u"GenBits", u"2048");
        s.set_text(u"key \"with\" quote", u"v");
        // save clears changed once the file is written.
        ASSERT_TRUE(s.save());
        EXPECT_FALSE(s.changed);
    }
    const std::string text = read_bytes(folder.data("settings.json"));
    EXPECT_EQ(text.rfind("{\n  \"format\": 1,\n  \"WinX\": -8,\n  \"RangeFrom\": \"tab\\u0009here", 0), 0u)
        << printable(text);
    EXPECT_NE(text.find("\"key \\\"with\\\" quote\": \"v\""), std::string::npos) << printable(text);
    // The writer ends the object with a newline, a brace and a final newline.
    EXPECT_EQ(text.substr(text.size() - 3), "\n}\n") << printable(text);

    Settings back = folder.fresh();
    EXPECT_EQ(back.get_int(u"WinX", 0), -8);
    EXPECT_EQ(back.get_text(u"RangeFrom"), awkward);
    // format is not among the entries read back. The five set keys come back in order, RangeFrom
    // as text and BenchMethod as a number, the kinds set_text and set_int gave them.
    ASSERT_EQ(back.entries.size(), 5u);
    EXPECT_EQ(back.entries[1].key, u"RangeFrom");
    EXPECT_FALSE(back.entries[1].is_number);
    EXPECT_TRUE(back.entries[2].is_number);
    EXPECT_EQ(back.get_text(u"key \"with\" quote"), u"v");
    // A freshly read file is not marked changed.
    EXPECT_FALSE(back.changed);
    EXPECT_FALSE(folder.exists("settings.bad.json"));
}

// A range box accepts 1,400 characters: a value that long, even of
// three-byte characters, comes back whole.
TEST(SettingsFile, ValuesAsLongAsTheRangeBoxesSurvive) {
    SettingsFolder folder("settings-long");
    const std::u16string digits(1400, u'7');
    // U+4E00 takes three bytes in UTF-8, so this value is 4,200 bytes in the file while still
    // 1,400 characters.
    const std::u16string wide(1400, u'\u4E00');
    {
        Settings s = folder.fresh();
        s.set_text(u"RangeFrom", digits);
        s.set_text(u"RangeTo", wide);
        s.set_text(u"Longer", digits + u"89");
        ASSERT_TRUE(s.save());
    }
    Settings back = folder.fresh();
    EXPECT_EQ(back.get_text(u"RangeFrom"), digits);
    EXPECT_EQ(back.get_text(u"RangeTo"), wide);
    // A value set two characters over the limit comes back as its first 1,400 characters.
    EXPECT_EQ(back.get_text(u"Longer"), digits);
}

TEST(SettingsFile, DamagedFilesAreKeptAsBadJsonAndTheDefaultsUsed) {
    // Each text fails the parse in its own way: nothing or only whitespace, not an object, an
    // unclosed object or string, a missing colon or value, an unquoted key, a nested object or
    // array, null, an escape cut off at the end, a value without a key, or a byte-order mark
    // alone.
    const char* const cases[] = {
        "",
        " \r\n\t ",
        "[]",
        "{",
        "{\"BaseTab\": 1",
        "{\"BaseTab\" 1}",
        "{BaseTab: 1}",
        "{\"BaseTab\": }",
        "{\"BaseTab\": ,}",
        "{\"BaseTab\": {\"x\": 1}}",
        "{\"BaseTab\": [1]}",
        "{\"BaseTab\": \"1}",
        "{\"BaseTab\": null}",
        "{\"BaseTab\": 1, \"GenBits\": \"16\\",
        "{\"BaseTab\": 1, 7}",
        "\xEF\xBB\xBF",
    };
    for (const char* bytes : cases) {
        SettingsFolder folder("settings-damaged");
        write_bytes(folder.data("settings.json"), bytes);
        Settings s = folder.fresh();
        // A damaged file gives no entries, so get_int returns its fallback.
        EXPECT_EQ(s.get_int(u"BaseTab", 2), 2) << printable(bytes);
        EXPECT_TRUE(s.entries.empty()) << printable(bytes);
        // Falling back to the defaults does not mark the settings changed.
        EXPECT_FALSE(s.changed) << printable(bytes);
        // The damaged bytes are kept, unchanged, as settings.bad.json.
        EXPECT_EQ(read_bytes(folder.data("settings.bad.json")), bytes) << printable(bytes);
        EXPECT_EQ(read_bytes(folder.data("settings.json")), bytes) << "left for the next close to replace";
    }
}

TEST(SettingsFile, LenientReadingOfGoodFiles) {
    // A byte-order mark and whitespace are skipped, and true and false read as 1 and 0. format is
    // not offered as an entry, and a repeated key keeps its last value. Stray commas are skipped,
    // and text after the closing brace is ignored.
    const struct {
        const char* bytes;
        const char16_t* key;
        const char16_t* value;  // nullptr: absent
    } cases[] = {
        {"{}", u"BaseTab", nullptr},
        {"\xEF\xBB\xBF { \"WinMax\": true }", u"WinMax", u"1"},
        {"{\"WinMax\": false}", u"WinMax", u"0"},
        {"{\"format\": 1}", u"format", nullptr},
        {"{\"a\": 1, \"a\": \"two\"}", u"a", u"two"},
        {"{,,\"a\"\t:\r\n3,,}", u"a", u"3"},
        {"{\"a\": 1} trailing [ garbage", u"a", u"1"},
        {"{\"a\": \"\\u00e9\\u4e2d\\ud83d\\ude00\\/\\q\"}", u"a", u"\u00E9\u4E2D\U0001F600/q"},
        {"{\"a\": \"\\b\\f\\n\\r\\t\"}", u"a", u"\b\f\n\r\t"},
        {"{\"a\": \"\\ud800x\"}", u"a", u"\uFFFDx"},
        {"{\"a\": \"\\u12\"}", u"a", u"u12"},
        {"{\"a\": -0x1F}", u"a", u"-0x1F"},
        {"{\"0123456789012345678901234567890\": 5}", u"0123456789012345678901234567890", u"5"},
        {"{\"01234567890123456789012345678901\": 5}", u"01234567890123456789012345678901", nullptr},
    };
    for (const auto& c : cases) {
        SettingsFolder folder("settings-good");
        write_bytes(folder.data("settings.json"), c.bytes);
        Settings s = folder.fresh();
        const std::optional<std::u16string> value = s.get_text(c.key);
        // A nullptr value in the table means the key must be absent.
        if (c.value == nullptr)
            EXPECT_FALSE(value.has_value()) << printable(c.bytes);
        else
            EXPECT_EQ(value, std::u16string(c.value)) << printable(c.bytes);
        // None of these files counts as damaged.
        EXPECT_FALSE(folder.exists("settings.bad.json")) << printable(c.bytes);
    }
}

// A 1,401-character string and a 5,000-digit number are each kept as an empty text, and the file
// still counts as good: BaseTab after them reads as 3.
TEST(SettingsFile, TooLongAValueIsStoredEmpty) {
    SettingsFolder folder("settings-too-long");
    write_bytes(folder.data("settings.json"), "{\"RangeTo\": \"" + std::string(1401, '9') +
                                                  "\", \"BaseTab\": 3, \"N\": " + std::string(5000, '1') +
                                                  "}");
    Settings s = folder.fresh();
    // A value set too long comes back cut, as in the test above, while one read too long from the
    // file comes back empty.
    EXPECT_EQ(s.get_text(u"RangeTo"), u"");
    EXPECT_EQ(s.get_text(u"N"), u"");
    EXPECT_EQ(s.get_int(u"BaseTab", 2), 3);
}

TEST(SettingsValues, GetIntReadsOnlyWholeIntegers) {
    // Only an optional minus and digits within int's range are read. A plus sign, a space, a
    // trailing letter, a lone minus or an empty text gives the fallback 99, as does 2147483648,
    // one past the largest int. The smallest int is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit in int.
    const struct {
        const char16_t* value;
        int expected;
    } cases[] = {
        {u"12", 12},
        {u"-3", -3},
        {u"0", 0},
        {u"", 99},
        {u"12a", 99},
        {u"+1", 99},
        {u" 1", 99},
        {u"-", 99},
        {u"2147483647", 2147483647},
        {u"2147483648", 99},
        {u"-2147483648", -2147483647 - 1},
        {u"99999999999999999999", 99},
    };
    for (const auto& c : cases) {
        Settings s;
        // loaded is set by hand, so get_int works on these entries and no file is read; the third
        // field marks the entry as a number.
        s.loaded = true;
        s.entries = {{u"k", c.value, true}};
        EXPECT_EQ(s.get_int(u"k", 99), c.expected) << utf16_to_utf8(c.value);
    }
}

TEST(SettingsValues, SetsChangeOnlyWhatDiffersAndRespectTheLimits) {
    // set_int and set_text mark changed only when the value or its kind differs. An equal number
    // leaves it unset, while writing the same digits with set_text turns the number into a string
    // and counts as a change.
    Settings s;
    s.loaded = true;
    s.set_int(u"BaseTab", 2);
    EXPECT_TRUE(s.changed);
    s.changed = false;
    s.set_int(u"BaseTab", 2);
    EXPECT_FALSE(s.changed) << "an equal number";
    s.set_text(u"BaseTab", u"2");
    EXPECT_TRUE(s.changed) << "a number entry becomes a string";
    s.changed = false;
    s.set_text(u"BaseTab", u"2");
    EXPECT_FALSE(s.changed) << "an equal string";

    // A 32-character key is refused, as the reader also drops keys of 32 characters.
    s.set_int(std::u16string(32, u'k'), 1);
    EXPECT_FALSE(s.changed) << "a key of 32 characters";
    // BaseTab plus k1 to k63 make 64 entries, the limit. A 65th key is refused without marking
    // changed, while an existing key can still be set.
    for (int i = 1; i < 64; ++i) s.set_int(u"k" + settings_utf16(std::to_string(i)), i);
    EXPECT_EQ(s.entries.size(), 64u);
    s.changed = false;
    s.set_int(u"one too many", 1);
    EXPECT_FALSE(s.changed);
    EXPECT_EQ(s.entries.size(), 64u);
    s.set_int(u"k5", 50);
    EXPECT_TRUE(s.changed) << "an existing key still changes";
    EXPECT_EQ(s.get_int(u"k5", 0), 50);
}

// A number entry whose text is not a bare token (an empty one, say) must
// not make the written file unreadable.
TEST(SettingsValues, NumberEntriesThatAreNotTokensAreWrittenAsStrings) {
    // Three number entries hold texts that are not number tokens: "", "1 2" and x. Written bare
    // they would not parse, and the test needs the text to parse with all four values back, 7
    // still a number.
    const std::vector<SettingsEntry> entries = {
        {u"a", u"", true}, {u"b", u"1 2", true}, {u"c", u"7", true}, {u"d", u"x", true}};
    const std::string text = settings_json_text(entries);
    std::vector<SettingsEntry> back;
    ASSERT_TRUE(parse_settings_json(text, back)) << text;
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].value, u"");
    EXPECT_EQ(back[1].value, u"1 2");
    EXPECT_EQ(back[2].value, u"7");
    EXPECT_TRUE(back[2].is_number);
    EXPECT_EQ(back[3].value, u"x");
}

TEST(SettingsFile, DemoModeNeitherReadsNorWrites) {
    // In demo mode the file is not read, so BaseTab stays 2. It is not written either: save
    // reports success and settings.json keeps its bytes.
    SettingsFolder folder("settings-demo");
    write_bytes(folder.data("settings.json"), "{\"BaseTab\": 1}");
    Settings s = folder.fresh(true);
    EXPECT_EQ(s.get_int(u"BaseTab", 2), 2);
    s.set_int(u"BaseTab", 3);
    EXPECT_EQ(s.get_int(u"BaseTab", 2), 3) << "kept in memory";
    EXPECT_TRUE(s.save());
    EXPECT_EQ(read_bytes(folder.data("settings.json")), "{\"BaseTab\": 1}");
}

TEST(SettingsFile, SafeStartKeepsTheFileAndWritesTheDefaults) {
    SettingsFolder folder("settings-safe-start");
    write_bytes(folder.data("settings.json"), "{\"GraphicsCard\": \"Card\", \"BaseTab\": 1}");
    // reset_to_defaults keeps the current file's bytes as settings.bad.json, empties the entries
    // and marks them changed, so the next save writes a file holding only the format entry.
    Settings s = folder.fresh();
    s.reset_to_defaults();
    EXPECT_TRUE(s.entries.empty());
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(s.get_text(u"GraphicsCard"), std::nullopt);
    EXPECT_EQ(read_bytes(folder.data("settings.bad.json")), "{\"GraphicsCard\": \"Card\", \"BaseTab\": 1}");
    ASSERT_TRUE(s.save());
    EXPECT_EQ(read_bytes(folder.data("settings.json")), "{\n  \"format\": 1\n}\n");
}

TEST(SettingsFile, UnwritableFolderReportsTheFailure) {
    SettingsFolder folder("settings-unwritable");
    Settings s = folder.fresh();
    // The data folder points at a folder that does not exist, so save returns false and the
    // settings stay marked changed.
    s.places.data_folder = folder.scratch.file("no such folder");
    s.set_int(u"BaseTab", 1);
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(s.changed);
}

TEST(SettingsIni, EntriesAndTheirKinds) {
    // Only the section named settings is read, with a lower-case or capital S, as the tests use
    // both. [Other] before it and [Next] after it are ignored. Spaces around = are trimmed, a ;
    // line and a line without = are skipped, and a value keeps any later =. WinX, Zero and the
    // nine-digit Nine become numbers, while 0123, -, the empty value and the ten-digit Big stay
    // text.
    const std::vector<SettingsEntry> entries = ini_settings_entries(
        "[Other]\r\nBaseTab=3\r\n[settings]\r\nBaseTab = 1\r\nWinX=-20\r\nZip=0123\r\nZero=0\r\nEmpty=\r\n"
        "Minus=-\r\nBig=1234567890\r\nNine=123456789\r\nName=Radeon RX\r\n; comment=1\r\nno equals\r\n"
        "Eq=a=b\r\n[Next]\r\nAfter=1\r\n");
    const struct {
        const char16_t* key;
        const char16_t* value;
        bool number;
    } expected[] = {
        {u"BaseTab", u"1", true},       {u"WinX", u"-20", true},       {u"Zip", u"0123", false},
        {u"Zero", u"0", true},          {u"Empty", u"", false},        {u"Minus", u"-", false},
        {u"Big", u"1234567890", false}, {u"Nine", u"123456789", true}, {u"Name", u"Radeon RX", false},
        {u"Eq", u"a=b", false},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].value, expected[i].value) << utf16_to_utf8(expected[i].key);
        EXPECT_EQ(entries[i].is_number, expected[i].number) << utf16_to_utf8(expected[i].key);
    }
    // The file is UTF-16 little-endian behind an FF FE mark, 30 bytes with a bare \n line end. The
    // length is given because the literal holds NUL bytes, where a plain C string would stop. The
    // é is E9 00 and reads back as U+00E9.
    const std::vector<SettingsEntry> utf16 =
        ini_settings_entries(std::string("\xFF\xFE[\0S\0e\0t\0t\0i\0n\0g\0s\0]\0\n\0k\0=\0\xE9\0", 30));
    ASSERT_EQ(utf16.size(), 1u);
    EXPECT_EQ(utf16[0].value, u"\u00E9");
}

TEST(SettingsIni, CarriedOverOnceFromBesideTheProgramFirst) {
    SettingsFolder folder("settings-ini");
    // The ini beside the program is taken before the one in appdata, so BaseTab is 1, not 3. The
    // carried entries are marked changed, so the first save writes them to settings.json.
    write_bytes(folder.scratch.file("program/Quorvel.ini"), "[Settings]\r\nBaseTab=1\r\nGenBits=\r\n");
    write_bytes(folder.scratch.file("appdata/Quorvel/Quorvel.ini"), "[Settings]\r\nBaseTab=3\r\n");
    write_bytes(folder.scratch.file("program/Quorvel-benchmarks.csv"), "old history\r\n");
    {
        Settings s = folder.fresh();
        EXPECT_EQ(s.get_int(u"BaseTab", 2), 1);
        EXPECT_TRUE(s.changed);
        ASSERT_TRUE(s.save());
    }
    // The benchmark history beside the program appears in the data folder, a note saying the
    // settings were carried is written there, and the old ini is left as it was.
    EXPECT_EQ(read_bytes(folder.data("Quorvel-benchmarks.csv")), "old history\r\n");
    EXPECT_NE(read_bytes(folder.data("settings-carried-over.txt")).find("carried the settings"),
              std::string::npos);
    EXPECT_EQ(read_bytes(folder.scratch.file("program/Quorvel.ini")),
              "[Settings]\r\nBaseTab=1\r\nGenBits=\r\n");

    // The written file reads back, the empty value as an empty text.
    Settings back = folder.fresh();
    // The empty GenBits carried from the ini reads back as an empty text, not as absent.
    EXPECT_EQ(back.get_text(u"GenBits"), u"");
    EXPECT_EQ(back.get_int(u"BaseTab", 2), 1);
    EXPECT_FALSE(folder.exists("settings.bad.json"));

    // Without settings.json the note stops a second carry-over.
    std::filesystem::remove(support_test::path_of(folder.data("settings.json")));
    Settings again = folder.fresh();
    // BaseTab falls back to 2 and nothing is marked changed, so the ini still beside the program
    // is not read again.
    EXPECT_EQ(again.get_int(u"BaseTab", 2), 2);
    EXPECT_FALSE(again.changed);
}

TEST(SettingsIni, AnEmptySectionFallsToTheNextCandidateAndHistoryIsNotOverwritten) {
    SettingsFolder folder("settings-ini-next");
    // The program ini's [Settings] section is empty, its BaseTab sitting under [Other], so the
    // appdata ini is used and BaseTab reads 3.
    write_bytes(folder.scratch.file("program/Quorvel.ini"), "[Settings]\r\n[Other]\r\nBaseTab=1\r\n");
    write_bytes(folder.scratch.file("appdata/Quorvel/Quorvel.ini"), "[Settings]\r\nBaseTab=3\r\n");
    write_bytes(folder.scratch.file("appdata/Quorvel/Quorvel-benchmarks.csv"), "old\r\n");
    // A history already in the data folder is kept: the appdata copy does not replace new with
    // old.
    write_bytes(folder.data("Quorvel-benchmarks.csv"), "new\r\n");
    Settings s = folder.fresh();
    EXPECT_EQ(s.get_int(u"BaseTab", 2), 3);
    EXPECT_EQ(read_bytes(folder.data("Quorvel-benchmarks.csv")), "new\r\n");
}

// A settings.json that exists but cannot be read (a disk error, a lock) is
// neither taken for damaged nor replaced by the defaults at close.
TEST(SettingsFile, AFileThatCannotBeReadIsLeftAsItIs) {
    SettingsFolder folder("settings-unreadable");
    const std::string saved = "{\"BaseTab\": 1, \"GraphicsCard\": \"Card\"}";
    write_bytes(folder.data("settings.json"), saved);
    // The injected fault makes the read fail with an I/O error. It is cleared only after get_int,
    // the first use of s, when the file has been read.
    inject_file_fault(FileStep::read, FileError::io);
    Settings s = folder.fresh();
    // The defaults are used, but unlike with a damaged file nothing is kept as settings.bad.json.
    EXPECT_EQ(s.get_int(u"BaseTab", 2), 2);
    clear_file_faults();
    s.set_int(u"WinMax", 1);
    // save still reports success while settings.json keeps its earlier bytes, so the WinMax change
    // is not written over the saved settings.
    EXPECT_TRUE(s.save());
    EXPECT_EQ(read_bytes(folder.data("settings.json")), saved);
    EXPECT_FALSE(folder.exists("settings.bad.json"));
}

TEST(SettingsValues, CertaintyFallsBackToTheLanguagesWordForIt) {
    // The language is set by hand and put back at the end; no ASSERT here can leave the test
    // early.
    const int previous = current_language();
    set_language(lang_de);
    // Certainty is read from the English key, or else from the key named by the current language's
    // word for it. The English key wins when both are present, another language's word is ignored,
    // and no entry gives 0.
    const struct {
        std::vector<SettingsEntry> entries;
        int expected;
    } cases[] = {
        {{{u"Certainty", u"1", true}}, 1},
        {{{u"Gewissheit", u"1", true}}, 1},
        {{{u"Certainty", u"0", true}, {u"Gewissheit", u"1", true}}, 0},
        {{{u"Certitude", u"1", true}}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        Settings s;
        s.loaded = true;
        s.entries = c.entries;
        EXPECT_EQ(saved_certainty(s), c.expected) << c.entries.size() << " entries";
    }
    set_language(previous);
}
