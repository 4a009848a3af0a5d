// Showing files in Explorer: the diagnostic log folder and any file another
// feature wants the user to find (a crash report, a support bundle). Only
// the interactive user's own desktop gets an Explorer window; under an
// automated test the request is logged and dropped.
#include "support/explorer.h"

#include "platform/files.h"
#include "support/log.h"

namespace {

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

}  // namespace

void open_log_folder(void* owner) {
    std::string folder = log_folder();
    if (folder.empty()) return;
    if (!on_users_own_desktop()) {
        log("diagnostic log folder: not shown - not the user's own desktop (a test)");
        return;
    }
    std::string log_file = log_path();
    std::string parameter = file_size(log_file) >= 0 ? "/select," + quoted(log_file) : quoted(folder);
    if (!start_file_browser(owner, parameter)) log("diagnostic log folder: Explorer could not be started");
}

void show_in_explorer(void* owner, const std::string& path) {
    if (!on_users_own_desktop()) {
        log("show in Explorer: skipped - not the user's own desktop (a test)");
        return;
    }
    if (!start_file_browser(owner, "/select," + quoted(path)))
        log("show in Explorer: Explorer could not be started");
}
