/*
 * Builds a request for the desktop's chooser, runs it, and turns the returned path into the
 * directory, name and format that the editing state and the selector share. Nothing of the answer
 * is stored until the name has passed file_name_problem. When no chooser could be run, the
 * function leaves before touching any state.
 */
#include "dialogs/system_file_dialog.h"

#include <algorithm>
#include <cctype>

#include "display/button_frames.h"
#include "files/file_io.h"
#include "files/selector_state.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"

namespace kelvra::dialogs {

namespace {

constexpr int save_button = 25;
constexpr int load_button = 26;

// The formats in the order the chooser's list offers them. JASC-PAL files are PAL files: their
// filter is PAL's.
constexpr int listed_formats[] = {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17};

std::string upper(std::string text) {
    // The step through unsigned char matters: toupper is undefined for negative values, which a
    // plain char may hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// File systems here tell case apart: each pattern is given in both cases.
std::vector<std::string> patterns_of(int format) {
    // Format numbers start at 1 and the registry's index at 0, so format 1 is entry 0.
    const std::string extension = files::file_formats()[static_cast<std::size_t>(format - 1)].extension;
    return {"*." + extension, "*." + upper(extension)};
}

}  // namespace

platform::FileDialogRequest system_dialog_request(bool save, bool picture, const std::string& directory) {
    platform::FileDialogRequest request;
    request.save = save;
    request.title = save ? (picture ? "Save picture" : "Save brush") : (picture ? "Load picture" : "Load brush");
    request.directory = directory;
    platform::FileFilter all{"All formats", {}};
    // Formats may share an extension, so a pattern already in the list is not added again.
    for (int n = 1; n <= files::format_count; ++n)
        for (std::string& p : patterns_of(n))
            if (std::find(all.patterns.begin(), all.patterns.end(), p) == all.patterns.end())
                all.patterns.push_back(std::move(p));
    request.filters.push_back(std::move(all));
    request.filters.push_back({"All files", {"*"}});
    for (int n : listed_formats)
        request.filters.push_back({upper(files::file_formats()[static_cast<std::size_t>(n - 1)].extension) + " Files",
                                   patterns_of(n)});
    return request;
}

SystemDialogOutcome system_file_dialog(bool save, bool picture) {
    model::EditingState& s = model::editing();
    files::SelectorState& place = files::selector_state();
    std::string path;
    const platform::FileDialogResult result =
        platform::file_dialog(system_dialog_request(save, picture, place.directory), path);
    // Leaves the button pressed and the load target as it was, unlike the other two outcomes.
    if (result == platform::FileDialogResult::unavailable) return SystemDialogOutcome::unavailable;

    SystemDialogOutcome outcome = SystemDialogOutcome::cancelled;
    if (result == platform::FileDialogResult::chosen) {
        const std::size_t slash = path.rfind('/');
        // "/art/cat.gif" splits into "/art" and "cat.gif". A path without a slash is taken as a
        // bare name in the selector's directory.
        std::string directory = slash == std::string::npos ? place.directory : path.substr(0, slash);
        // A file in the root, such as "/cat.gif", leaves nothing before its slash; the directory
        // is then "/" itself.
        if (directory.empty()) directory.assign(1, '/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        int format = s.main_file_format;
        if (save) {
            // The extension picks the format; a name without one gets the chosen format's.
            const int chosen = files::file_io().selector_format != 0 ? files::file_io().selector_format : s.main_file_format;
            // Done before the check below, so that the name checked is the one that will be
            // stored.
            const files::SaveName saved = files::name_for_saving(name, chosen);
            name = saved.name;
            format = saved.format;
        }
        // An empty problem text means the name is accepted. Otherwise the text is reported, the
        // stored directory, name and format stay unchanged, and the caller gets the cancelled
        // outcome.
        if (const std::string problem = files::file_name_problem(directory, name); problem.empty()) {
            if (save) {
                files::file_io().selector_format = format;
                s.main_file_format = static_cast<std::uint8_t>(format);
            }
            place.directory = directory;
            s.main_directory = directory;
            s.main_file_name = name;
            outcome = SystemDialogOutcome::confirmed;
        } else {
            platform::signal_error(problem);
        }
    }
    // Runs for confirmed, cancelled and rejected choices alike, so the button never stays down
    // once the chooser has answered.
    display::release_button(save ? save_button : load_button);
    files::file_io().target = files::LoadTarget::picture;
    return outcome;
}

}  // namespace kelvra::dialogs
