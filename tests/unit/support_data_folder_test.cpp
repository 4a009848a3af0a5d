// The data folder: the maker's and product's folders under the user's
// application data root, the demo folder in the temporary folder, and the
// current folder when the system offers neither.
#include <gtest/gtest.h>

#include "support/data_folder.h"
#include "support_scratch.h"

using support_test::environment;
using support_test::path_of;
using support_test::ScratchFolder;
using support_test::set_environment;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    void set(const char* name, const std::string& value) {
        saved_.emplace_back(name, environment(name));
        set_environment(name, value);
    }
    ~EnvironmentGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) set_environment(it->first, it->second);
    }

private:
    std::vector<std::pair<const char*, std::string>> saved_;
};

std::string joined(std::initializer_list<std::string> parts) {
    std::string path;
    for (const std::string& part : parts) path += (path.empty() ? "" : std::string(1, PATH_SEPARATOR)) + part;
    return path;
}

bool is_folder(const std::string& path) {
    return std::filesystem::is_directory(path_of(path));
}

}  // namespace

TEST(DataFolder, ChoosesTheFolderForTheRun) {
    const std::string sep(1, PATH_SEPARATOR);
    const struct {
        bool demo;
        std::string root, temp, expected;
    } cases[] = {
        {false, "R", "T" + sep, joined({"R", "Tessmark", "Quorvel"})},
        {false, "", "T" + sep, "."},
        {true, "R", "T" + sep, "T" + sep + "Tessmark-QVL-demo"},
        {true, "R", "", "." + sep + "Tessmark-QVL-demo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choose_data_folder(c.demo, c.root, c.temp), c.expected)
            << "demo " << c.demo << ", root \"" << c.root << "\", temp \"" << c.temp << "\"";
}

TEST(DataFolder, CreatesTheFolderUnderTheApplicationDataRoot) {
    ScratchFolder scratch("data-folder");
    EnvironmentGuard environment_guard;
    std::string root = scratch.file("roaming");
#ifdef _WIN32
    std::filesystem::create_directory(path_of(root));
    environment_guard.set("APPDATA", root);
#else
    root = joined({root, "deeper"});  // the XDG root is created when missing
    environment_guard.set("XDG_DATA_HOME", root);
#endif
    std::string folder = prepare_data_folder(false);
    EXPECT_EQ(folder, joined({root, "Tessmark", "Quorvel"}));
    EXPECT_TRUE(is_folder(folder)) << folder;
}

TEST(DataFolder, DemoRunUsesTheTemporaryFolder) {
    ScratchFolder scratch("demo-folder");
    EnvironmentGuard environment_guard;
    std::string temp = scratch.folder() + PATH_SEPARATOR;
#ifdef _WIN32
    environment_guard.set("TMP", temp);
    environment_guard.set("TEMP", temp);
#else
    environment_guard.set("TMPDIR", temp);
#endif
    std::string folder = prepare_data_folder(true);
    EXPECT_TRUE(is_folder(folder)) << folder;
    EXPECT_TRUE(std::filesystem::equivalent(path_of(folder), scratch.root / "Tessmark-QVL-demo")) << folder;
}

#ifdef _WIN32
TEST(DataFolder, OverlongAppDataIsNotUsed) {
    EnvironmentGuard environment_guard;
    std::string overlong = "C:\\" + std::string(197, 'a');  // 200 characters
    environment_guard.set("APPDATA", overlong);
    std::string root = app_data_root();
    EXPECT_FALSE(root.empty());
    EXPECT_NE(root, overlong);
}
#else
TEST(DataFolder, RelativeXdgDataHomeFallsBackToHome) {
    ScratchFolder scratch("xdg-home");
    EnvironmentGuard environment_guard;
    environment_guard.set("XDG_DATA_HOME", "relative/data");
    environment_guard.set("HOME", scratch.folder());
    EXPECT_EQ(app_data_root(), scratch.folder() + "/.local/share");
    EXPECT_TRUE(is_folder(scratch.folder() + "/.local/share"));
}
#endif
