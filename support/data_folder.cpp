// The data folder. A normal run uses "Tessmark/Quorvel" under the user's
// application data root (the roaming folder on Windows, the XDG data folder
// elsewhere), or the current folder when there is none; a demo run uses
// "Tessmark-QVL-demo" in the temporary folder so it never touches the
// user's own files.
#include "support/data_folder.h"

#include <atomic>

#include "platform/files.h"

namespace {

constexpr const char* MAKER_FOLDER = "Tessmark";
constexpr const char* PRODUCT_FOLDER = "Quorvel";
constexpr const char* DEMO_FOLDER = "Tessmark-QVL-demo";

std::atomic<bool> demo_run{false};

}  // namespace

void use_demo_data_folder() {
    demo_run.store(true);
}

std::string choose_data_folder(bool demo, const std::string& app_data_root, const std::string& temp_folder) {
    if (demo) {
        std::string temp = temp_folder.empty() ? std::string(".") + PATH_SEPARATOR : temp_folder;
        return temp + DEMO_FOLDER;
    }
    if (app_data_root.empty()) return ".";
    return app_data_root + PATH_SEPARATOR + MAKER_FOLDER + PATH_SEPARATOR + PRODUCT_FOLDER;
}

std::string prepare_data_folder(bool demo) {
    if (demo) {
        std::string folder = choose_data_folder(true, std::string(), temp_folder());
        make_folder(folder);
        return folder;
    }
    std::string root = app_data_root();
    if (root.empty()) return choose_data_folder(false, root, std::string());
    make_folder(root + PATH_SEPARATOR + MAKER_FOLDER);
    std::string folder = choose_data_folder(false, root, std::string());
    make_folder(folder);
    return folder;
}

const std::string& data_folder() {
    static const std::string folder = prepare_data_folder(demo_run.load());
    return folder;
}
