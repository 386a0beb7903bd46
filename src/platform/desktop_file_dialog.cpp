#include "platform/desktop_file_dialog.h"

#include "platform/backend.h"
#include "platform/child_process.h"
#include "platform/platform.h"

namespace kelvra::platform {

namespace {

constexpr int chooser_cancelled = 1;

std::string joined(const std::vector<std::string>& patterns) {
    std::string text;
    for (const std::string& p : patterns) {
        if (!text.empty()) text += ' ';
        text += p;
    }
    return text;
}

std::string start_path(const FileDialogRequest& request) {
    std::string path = request.directory;
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Keeps the window drawn and answering the window manager while the chooser is up.
void keep_window_alive() { pump_pending_messages(); }

FileDialogResult run_chooser(const std::vector<std::string>& arguments, std::string& path) {
    std::string output;
    const int status = run_program(arguments, output, keep_window_alive);
    if (status == chooser_cancelled) return FileDialogResult::cancelled;
    if (status != 0) return FileDialogResult::unavailable;
    // One path, ended by a newline; a name can hold any other character.
    if (!output.empty() && output.back() == '\n') output.pop_back();
    if (output.empty()) return FileDialogResult::cancelled;
    path = output;
    return FileDialogResult::chosen;
}

}  // namespace

std::vector<std::string> zenity_arguments(const FileDialogRequest& request) {
    std::vector<std::string> a{"zenity", "--file-selection", "--title=" + request.title,
                               "--filename=" + start_path(request)};
    if (request.save) a.push_back("--save");
    for (const FileFilter& f : request.filters) a.push_back("--file-filter=" + f.label + " | " + joined(f.patterns));
    return a;
}

std::vector<std::string> kdialog_arguments(const FileDialogRequest& request) {
    std::string filter;
    for (const FileFilter& f : request.filters) {
        if (!filter.empty()) filter += '\n';
        filter += joined(f.patterns) + "|" + f.label;
    }
    return {"kdialog", "--title", request.title, request.save ? "--getsavefilename" : "--getopenfilename",
            start_path(request), filter};
}

FileDialogResult run_desktop_file_dialog(const FileDialogRequest& request, std::string& path) {
    FileDialogResult result = run_chooser(zenity_arguments(request), path);
    if (result == FileDialogResult::unavailable) result = run_chooser(kdialog_arguments(request), path);
    // The window gets the keyboard back: without it every pump would wait for it to become active.
    if (backend()) backend()->raise_window();
    // Keys and clicks that reached the window while the chooser was up were meant for the chooser.
    clear_pending_keys();
    mark_rows_dirty(0, 0, display().screen_width, display().screen_height);
    return result;
}

FileDialogResult file_dialog(const FileDialogRequest& request, std::string& path) {
    return backend() ? backend()->file_dialog(request, path) : FileDialogResult::unavailable;
}

}  // namespace kelvra::platform
