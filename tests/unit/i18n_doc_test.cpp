// docs/text-ids.md is where screens look up their text ids: every id of both
// tables must be listed there once, with the English text the table holds,
// and every program text id must have exactly one name in i18n/text_ids.h.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "i18n/language.h"
#include "i18n/text_tables.h"
#include "i18n/utf.h"

namespace {

// The document's escapes: \r \n \t \\ \" and \| for a vertical bar.
std::string escaped(const std::string& text) {
    // Writes the text the way the document's text cell holds it, so the two can be compared as
    // strings. For example, a|b "c" becomes a\|b \"c\".
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '|':
                out += "\\|";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Maps each id to its text cell as written, still escaped, for each section. trouble collects
// duplicate ids and rows with no use column.
struct Listed {
    std::map<int, std::string> program, shared;
    std::string trouble;
};

// Reads the rows "| id | "text" | use | origin |" of the two table sections.
Listed read_document(std::ifstream& in) {
    Listed listed;
    // Rows count only under the two known headings. Any other "## " heading sets section back to
    // null, so rows in other sections are skipped.
    std::map<int, std::string>* section = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            section = line == "## Program texts"  ? &listed.program
                      : line == "## Shared texts" ? &listed.shared
                                                  : nullptr;
            continue;
        }
        if (section == nullptr || line.rfind("| ", 0) != 0) continue;
        // The id is the part between "| " and the opening quote. For "| 71 | "Find…" |", substr(2,
        // 2) gives "71"; stoi throws when that part is not a number.
        std::size_t digits_end = line.find(" | \"");
        if (digits_end == std::string::npos) continue;
        int id = std::stoi(line.substr(2, digits_end - 2));
        std::size_t i = digits_end + 4;
        std::string text;
        // A backslash is copied together with the character after it, so \" does not end the cell
        // early. The text stays escaped, which is why the test compares it with escaped().
        while (i < line.size() && line[i] != '"') {
            if (line[i] == '\\' && i + 1 < line.size()) text += line[i++];
            text += line[i++];
        }
        // Checked before the assignment below, because afterwards the count would always be 1.
        if (section->count(id) != 0) listed.trouble += "id " + std::to_string(id) + " listed twice; ";
        // After the closing quote the row must go on with " | " and hold at least two more
        // characters for the use column.
        if (line.compare(i, 4, "\" | ") != 0 || line.size() < i + 6)
            listed.trouble += "id " + std::to_string(id) + " has no use; ";
        (*section)[id] = text;
    }
    return listed;
}

using Names = std::map<int, std::vector<std::string>>;

// The names "TEXT_NAME = id," and "SHARED_TEXT_NAME = id," of the id header, by id.
void read_names(std::ifstream& in, Names& program, Names& shared) {
    // Group 1 is the whole name, group 2 is the SHARED_ prefix when present, and group 3 is the
    // number. Only names with an explicit "= number," are read.
    static const std::regex ENUMERATOR(R"(^\s*((SHARED_)?TEXT_[A-Z0-9_]+) = (\d+),)");
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (!std::regex_search(line, match, ENUMERATOR)) continue;
        Names& names = match[2].matched ? shared : program;
        names[std::stoi(match[3].str())].push_back(match[1].str());
    }
}

// Every listed id has one name, and every name one listed id.
std::string naming_faults(const std::map<int, std::string>& listed, const Names& names) {
    // Two passes. The first flags every listed id whose name count is not exactly one (none, or
    // duplicates). The second flags every named id the document does not list, including free ids
    // that were given a name.
    std::string faults;
    for (const auto& [id, english] : listed) {
        const auto named = names.find(id);
        const std::size_t count = named == names.end() ? 0 : named->second.size();
        if (count != 1)
            faults += "id " + std::to_string(id) + " (\"" + english + "\") has " + std::to_string(count) +
                      " names; ";
    }
    for (const auto& [id, list] : names)
        if (listed.count(id) == 0)
            faults += list.front() + " names id " + std::to_string(id) + ", which is not listed; ";
    return faults;
}

// Under wine the build machine's source tree is reachable only when the run
// starts on its drive.
#ifdef _WIN32
#define OPEN_SOURCE_FILE(in, path) \
    if (!in) GTEST_SKIP() << "no source tree at " << path
#else
// On other platforms an unreadable file fails the test instead of skipping it.
#define OPEN_SOURCE_FILE(in, path) ASSERT_TRUE(in) << "cannot read " << path
#endif

TEST(TextIdDocument, ListsEveryIdWithItsEnglishText) {
    const std::string path = std::string(QUORVEL_SOURCE_DIR) + "/docs/text-ids.md";
    std::ifstream in(path);
    OPEN_SOURCE_FILE(in, path);
    Listed listed = read_document(in);
    EXPECT_EQ(listed.trouble, "");
    const TextTables* en = tables_for(lang_en_au);
    // Free ids are not listed in the document, so it lists the program count minus those.
    const std::size_t free_ids = TEXT_FREE_COUNT;
    ASSERT_EQ(listed.program.size(), en->program_count - free_ids);
    ASSERT_EQ(listed.shared.size(), en->shared_count);
    for (std::size_t id = 0; id < en->program_count; ++id) {
        if (text_id_free(static_cast<int>(id))) {
            EXPECT_EQ(listed.program.count(static_cast<int>(id)), 0u) << "id " << id << " is kept free";
            continue;
        }
        // operator[] inserts an empty text for an id the document lacks, so a missing row shows up
        // as a mismatch instead of a crash.
        EXPECT_EQ(listed.program[static_cast<int>(id)], escaped(utf16_to_utf8(en->program[id])))
            << "id " << id;
    }
    for (std::size_t id = 0; id < en->shared_count; ++id)
        EXPECT_EQ(listed.shared[static_cast<int>(id)], escaped(en->shared[id])) << "shared id " << id;
}

TEST(TextIdDocument, EveryListedIdHasOneNameInTheIdHeader) {
    const std::string doc_path = std::string(QUORVEL_SOURCE_DIR) + "/docs/text-ids.md";
    const std::string header_path = std::string(QUORVEL_SOURCE_DIR) + "/i18n/text_ids.h";
    std::ifstream doc(doc_path), header(header_path);
    OPEN_SOURCE_FILE(doc, doc_path);
    OPEN_SOURCE_FILE(header, header_path);
    const Listed listed = read_document(doc);
    Names program, shared;
    read_names(header, program, shared);
    // Without these checks, an empty document and a header with no matching lines would both
    // report no faults.
    ASSERT_FALSE(listed.program.empty());
    ASSERT_FALSE(listed.shared.empty());
    EXPECT_EQ(naming_faults(listed.program, program), "") << "program texts";
    EXPECT_EQ(naming_faults(listed.shared, shared), "") << "shared texts";
}

}  // namespace
