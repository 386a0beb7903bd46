#include "settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "settings/ini_file.h"

namespace kelvra::settings {

namespace {

Settings current;
KeyboardFileHooks keyboard_hooks;
std::vector<std::string> notices;

// The last two are integers whose file value differs from the field: cursor aspects 0, 1, 2 are 1,
// 2, 3 in the file, and coordinates 1 and 0 are 1 and 2.
enum class Form { boolean, integer, rgb, cursor_aspect, coordinates };

struct Key {
    const char* section;
    const char* name;
    Form form;
    // For an rgb key this is the red component, and green and blue must be given as well, since
    // the rgb cases use them without a null test.
    int Settings::*field;
    int Settings::*green = nullptr;  // rgb keys: the three components
    int Settings::*blue = nullptr;
};

// The order in which the keys are read and written.
constexpr Key keys[] = {
    {"MOUSE", "X_sensitivity", Form::integer, &Settings::x_sensitivity},
    {"MOUSE", "Y_sensitivity", Form::integer, &Settings::y_sensitivity},
    {"MOUSE", "X_correction_factor", Form::integer, &Settings::x_correction_factor},
    {"MOUSE", "Y_correction_factor", Form::integer, &Settings::y_correction_factor},
    {"MOUSE", "Cursor_aspect", Form::cursor_aspect, &Settings::cursor_aspect},
    {"MENU", "Light_color", Form::rgb, &Settings::light_r, &Settings::light_g, &Settings::light_b},
    {"MENU", "Dark_color", Form::rgb, &Settings::dark_r, &Settings::dark_g, &Settings::dark_b},
    {"MENU", "Menu_ratio", Form::integer, &Settings::menu_ratio},
    {"FILE_SELECTOR", "OS_OpenFile", Form::boolean, &Settings::os_open_file},
    {"FILE_SELECTOR", "Preview_delay", Form::integer, &Settings::preview_delay},
    {"FILE_SELECTOR", "Maximize_preview", Form::boolean, &Settings::maximize_preview},
    {"FILE_SELECTOR", "Find_file_fast", Form::integer, &Settings::find_file_fast},
    {"LOADING", "Auto_set_resolution", Form::boolean, &Settings::auto_set_resolution},
    {"LOADING", "Set_resolution_according_to", Form::integer, &Settings::set_resolution_according_to},
    {"LOADING", "Clear_palette", Form::boolean, &Settings::clear_palette},
    {"MISCELLANEOUS", "FullScreen", Form::boolean, &Settings::full_screen},
    {"MISCELLANEOUS", "Draw_limits", Form::boolean, &Settings::draw_limits},
    {"MISCELLANEOUS", "Adjust_brush_pick", Form::boolean, &Settings::adjust_brush_pick},
    {"MISCELLANEOUS", "Coordinates", Form::coordinates, &Settings::coordinates},
    {"MISCELLANEOUS", "Backup", Form::boolean, &Settings::backup},
    {"MISCELLANEOUS", "Undo_pages", Form::integer, &Settings::undo_pages},
    {"MISCELLANEOUS", "Gauges_scrolling_speed_Left", Form::integer, &Settings::gauges_speed_left},
    {"MISCELLANEOUS", "Gauges_scrolling_speed_Right", Form::integer, &Settings::gauges_speed_right},
    {"MISCELLANEOUS", "Auto_save", Form::boolean, &Settings::auto_save},
    {"MISCELLANEOUS", "Vertices_per_polygon", Form::integer, &Settings::vertices_per_polygon},
    {"MISCELLANEOUS", "Fast_zoom", Form::boolean, &Settings::fast_zoom},
    {"MISCELLANEOUS", "Separate_colors", Form::boolean, &Settings::separate_colors},
    {"MISCELLANEOUS", "FX_feedback", Form::boolean, &Settings::fx_feedback},
    {"MISCELLANEOUS", "Safety_colors", Form::boolean, &Settings::safety_colors},
    {"MISCELLANEOUS", "Opening_message", Form::boolean, &Settings::opening_message},
    {"MISCELLANEOUS", "Clear_with_stencil", Form::boolean, &Settings::clear_with_stencil},
    {"MISCELLANEOUS", "Auto_discontinuous", Form::boolean, &Settings::auto_discontinuous},
    {"MISCELLANEOUS", "Save_screen_size_in_GIF", Form::boolean, &Settings::save_screen_size_in_gif},
    {"MISCELLANEOUS", "Auto_nb_colors_used", Form::boolean, &Settings::auto_nb_colors_used},
    {"MISCELLANEOUS", "Default_video_mode", Form::integer, &Settings::default_video_mode},
    {"MISCELLANEOUS", "Window_scale", Form::integer, &Settings::window_scale},
};

// Creating a file in a folder takes write and search permission together, and the atomic writer
// puts a temporary file beside its target.
bool writable_directory(const std::string& directory) { return access(directory.c_str(), W_OK | X_OK) == 0; }

// The folder of a file that is about to be written in the user's folder is made first.
void make_user_directory_for(const std::string& path) {
    const std::string directory = user_settings_directory();
    if (directory.empty() || path.compare(0, directory.size(), directory) != 0) return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(directory).parent_path().parent_path(), ignored);
    mkdir(directory.c_str(), 0700);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The folder part of a path, ending in "/".
std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

bool file_exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The file's time of change when it is an ordinary file that can be read.
std::optional<timespec> readable_file(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), R_OK) != 0) return std::nullopt;
    return info.st_mtim;
}

bool later(const timespec& a, const timespec& b) { return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec; }

void write_keys(const Settings& from, const std::string& path) {
    for (const Key& key : keys) {
        const int field = from.*key.field;
        switch (key.form) {
        case Form::boolean:
            write_setting_bool(key.section, key.name, path, field != 0);
            break;
        case Form::integer:
            write_setting_int(key.section, key.name, path, field);
            break;
        case Form::cursor_aspect:
            write_setting_int(key.section, key.name, path, field + 1);
            break;
        case Form::coordinates:
            write_setting_int(key.section, key.name, path, 2 - field);
            break;
        case Form::rgb:
            write_setting_rgb(key.section, key.name, path,
                              ((field & 255) << 16) | ((from.*key.green & 255) << 8) | (from.*key.blue & 255));
            break;
        }
    }
}

// Writes one of the two files with `write` (which fills the writer's text for the path it is
// given) into its place, or else into the user's folder; what the user should hear goes to
// `report`. False when it could be written nowhere.
template <typename Write>
bool save_with_fallback(const char* name, const char* contents, Write write, std::vector<std::string>& report) {
    const std::string own = settings_directory() + name;
    std::string cause;
    make_user_directory_for(own);
    write(own);
    if (flush_setting_file(&cause)) return true;
    std::string other = user_settings_directory();
    if (!other.empty()) other += name;
    std::string other_cause;
    if (!other.empty() && other != own) {
        make_user_directory_for(other);
        write(other);
        if (flush_setting_file(&other_cause)) {
            report.push_back(own + " cannot be written: " + cause + ". The " + contents + " were saved in " + other +
                             " instead.");
            return true;
        }
        report.push_back("The " + std::string(contents) + " cannot be saved. " + own + ": " + cause + ". " + other +
                         ": " + other_cause + ".");
        return false;
    }
    report.push_back("The " + std::string(contents) + " cannot be saved. " + own + ": " + cause + ".");
    return false;
}

// Values that would break the program are brought back into range; the rest are taken as read.
void limit_values(Settings& s) {
    s.undo_pages = std::clamp(s.undo_pages, 1, 256);
    s.x_sensitivity = std::clamp(s.x_sensitivity, 1, 255);
    s.y_sensitivity = std::clamp(s.y_sensitivity, 1, 255);
    s.vertices_per_polygon = std::max(s.vertices_per_polygon, 3);
    s.window_scale = std::clamp(s.window_scale, platform::fitting_window_scale, platform::largest_window_scale);
}

}  // namespace

Settings& settings() { return current; }
void reset_settings() {
    current = Settings{};
    keyboard_hooks = KeyboardFileHooks{};
    notices.clear();
}

std::vector<std::string>& file_notices() { return notices; }

KeyboardFileHooks& keyboard_file_hooks() { return keyboard_hooks; }

std::string settings_directory() {
    const std::string program = platform::program_directory();
    // An installed program's folder belongs to the system even when it can be written (run as
    // root, or a prefix of the user's own): its settings go to the user's folder.
    const bool installed = platform::data_directory() != program;
    if (!installed && writable_directory(program)) return program;
    const std::string own = user_settings_directory();
    return own.empty() ? program : own;
}

std::string settings_path() { return settings_directory() + settings_file_name; }

std::string user_settings_directory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const std::string home = platform::home_directory();
        if (home.empty()) return {};
        base = (home == "/" ? std::string() : home) + "/.config";
    }
    if (base.back() != '/') base += '/';
    return base + "kelvra/";
}

std::string settings_file_to_read(const char* name) {
    const std::string own = settings_directory() + name;
    const std::optional<timespec> own_time = readable_file(own);
    const std::string user = user_settings_directory();
    const std::string moved = user.empty() ? std::string() : user + name;
    const std::optional<timespec> moved_time = moved.empty() || moved == own ? std::nullopt : readable_file(moved);
    // A file that its place took, or the one a later save had to put into the user's folder
    // (the place could be read but not written).
    if (own_time && !(moved_time && later(*moved_time, *own_time))) return own;
    if (moved_time) return moved;
    // A folder of our own is used once the program's folder cannot be written or the program is
    // installed; until it holds a file, the one shipped with the program is read.
    const std::string shipped = platform::data_directory() + name;
    return file_exists(shipped) ? shipped : own;
}

void load_settings(Settings& into) {
    const std::string path = settings_file_to_read(settings_file_name);
    into.black_r = into.black_g = into.black_b = 0;
    into.white_r = into.white_g = into.white_b = 255;
    const int error = setting_file_error(path);
    int found = 0;
    std::vector<const char*> unreadable;  // numeric keys whose value holds no number
    for (const Key& key : keys) {
        std::string value;
        if (error != 0 || !read_setting_text(key.section, key.name, value, 32, path)) continue;
        ++found;
        int& field = into.*key.field;
        if (key.form != Form::boolean && std::none_of(value.begin(), value.end(), is_digit)) {
            unreadable.push_back(key.name);
            continue;
        }
        switch (key.form) {
        case Form::boolean:
            field = parse_ini_bool(value) ? 1 : 0;
            break;
        case Form::integer:
            field = parse_ini_int(value);
            break;
        // These two are stored in another form than the file's: the file value is checked
        // against its range before it is converted, and anything else keeps the default.
        case Form::cursor_aspect: {
            const int number = parse_ini_int(value);
            field = number >= 1 && number <= 3 ? number - 1 : Settings{}.cursor_aspect;
            break;
        }
        case Form::coordinates: {
            const int number = parse_ini_int(value);
            field = number >= 1 && number <= 2 ? 2 - number : Settings{}.coordinates;
            break;
        }
        case Form::rgb: {
            const int rgb = parse_ini_rgb(value);
            field = (rgb >> 16) & 255;
            into.*key.green = (rgb >> 8) & 255;
            into.*key.blue = rgb & 255;
            break;
        }
        }
    }
    // A file that cannot be read, or holds nothing of a settings file, leaves every default.
    const std::string folder = "in " + folder_of(path);
    if (error != 0 && error != ENOENT) {
        file_notices().push_back(std::string(settings_file_name) + " cannot be read (" + std::strerror(error) + ")\n" +
                                 folder + "\nThe default settings are used.");
    } else if (error == 0 && found == 0) {
        file_notices().push_back(std::string(settings_file_name) + " is damaged or empty\n" + folder +
                                 "\nThe default settings are used.");
    } else if (!unreadable.empty()) {
        const std::size_t more = unreadable.size() - 1;
        file_notices().push_back(std::string(settings_file_name) + " is damaged: " + unreadable[0] +
                                 (more ? " and " + std::to_string(more) + " more have" : std::string(" has")) +
                                 " no number\n" + folder + "\n" + (more ? "They take their defaults." : "It takes its default."));
    }
    limit_values(into);
    if (keyboard_hooks.read) keyboard_hooks.read();
}

int save_settings(const Settings& from, std::string* message) {
    // Whatever another caller left pending goes out first, so that the files below start afresh.
    flush_setting_file();
    std::vector<std::string> report;
    bool ok = save_with_fallback(settings_file_name, "settings", [&](const std::string& path) { write_keys(from, path); },
                                 report);
    if (keyboard_hooks.write) {
        const auto write = keyboard_hooks.write;
        ok = save_with_fallback(keyboard_file_name, "keys", [&](const std::string& path) { write(path); }, report) && ok;
    }
    if (message) {
        message->clear();
        for (const std::string& line : report) *message += (message->empty() ? "" : "\n") + line;
    }
    return ok ? 0 : 1;
}

}  // namespace kelvra::settings
