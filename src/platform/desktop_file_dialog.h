// The desktop's own file chooser, for users who prefer it to the program's selector: zenity or
// kdialog, started directly, and the path it prints.
#pragma once

#include <string>
#include <vector>

namespace kelvra::platform {

struct FileFilter {
    std::string label;
    std::vector<std::string> patterns;  // "*.png", ...
};

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string directory;  // where the chooser starts
    std::vector<FileFilter> filters;
};

enum class FileDialogResult { chosen, cancelled, unavailable };

// The argument lists of the two choosers.
std::vector<std::string> zenity_arguments(const FileDialogRequest& request);
std::vector<std::string> kdialog_arguments(const FileDialogRequest& request);

// Runs zenity, or kdialog when zenity cannot be had or fails; `path` is set when a file was
// chosen. Unavailable when neither worked, so that the caller can offer its own.
FileDialogResult run_desktop_file_dialog(const FileDialogRequest& request, std::string& path);

// Through the backend: the real window runs the desktop's chooser, a test backend answers itself.
FileDialogResult file_dialog(const FileDialogRequest& request, std::string& path);

}  // namespace kelvra::platform
