// The user's preferences, read from "KELVRA.INI" at start-up and written at every exit.
#pragma once

#include <string>
#include <vector>

namespace kelvra::settings {

inline constexpr const char* settings_file_name = "KELVRA.INI";
inline constexpr const char* keyboard_file_name = "KelvraKeyboard.ini";

struct Settings {
    int full_screen = 1;
    int os_open_file = 0;
    int draw_limits = 1;
    int cursor_aspect = 1;  // 0 solid, 1 transparent, 2 thin (the file holds 1..3)
    int maximize_preview = 0;
    int auto_set_resolution = 0;
    int coordinates = 1;    // 1 relative, 0 absolute (the file holds 2 minus this)
    int backup = 0;
    int adjust_brush_pick = 1;
    int auto_save = 1;
    int undo_pages = 64;
    int x_sensitivity = 3;
    int y_sensitivity = 3;
    int x_correction_factor = 3;
    int y_correction_factor = 3;
    int gauges_speed_left = 10;
    int gauges_speed_right = 3;
    int preview_delay = 8;
    int black_r = 0, black_g = 0, black_b = 0;
    int dark_r = 108, dark_g = 108, dark_b = 108;
    int light_r = 168, light_g = 168, light_b = 168;
    int white_r = 255, white_g = 255, white_b = 255;
    int vertices_per_polygon = 1024;
    int clear_palette = 1;
    int set_resolution_according_to = 1;
    int menu_ratio = 1;
    int fast_zoom = 1;
    int find_file_fast = 0;
    int separate_colors = 1;
    int fx_feedback = 1;
    int safety_colors = 1;
    int opening_message = 1;
    int clear_with_stencil = 1;
    int auto_discontinuous = 0;
    int save_screen_size_in_gif = 0;
    int auto_nb_colors_used = 1;
    int default_video_mode = 0;
    // The window's whole-number scale: 1 to 8, or 0 for the largest at which the window fits the
    // desktop.
    int window_scale = 0;
};

Settings& settings();
void reset_settings();

// What reading the settings and keyboard files found wrong (a file that cannot be read, a damaged
// one), a text per problem with its lines parted by "\n", for the user to be told once the window
// is there. The reader of each file adds at most one per read.
std::vector<std::string>& file_notices();

// The keyboard file is read after the settings and written after them. The shortcut layer
// installs these at start-up, so that the settings need to know nothing of shortcuts.
struct KeyboardFileHooks {
    void (*read)() = nullptr;
    bool (*write)(const std::string& path) = nullptr;  // false when an earlier file could not be written
};
KeyboardFileHooks& keyboard_file_hooks();

// The folder of the settings and keyboard files: the program's folder when it holds the program's
// data and can be written, otherwise (an installed program, a read-only folder) the user's
// folder below. Ends in "/".
std::string settings_directory();
std::string settings_path();
// The user's own folder for them: $XDG_CONFIG_HOME/kelvra/, by default ~/.config/kelvra/ of the
// home folder; made when a file is written into it. Also where a file goes whose own place cannot
// be written. Empty when no home folder is known.
std::string user_settings_directory();
// The copy of one of the two files to read: the one in the settings folder when it can be read,
// unless a failed save put a later one into the user's folder; else that one; else the one
// shipped with the program.
std::string settings_file_to_read(const char* name);

// Reads every key, then the keyboard file. It cannot fail: a missing file or key keeps its
// default, and file_notices() tells the user.
void load_settings(Settings& into);
// Writes every key, then the keyboard file. A file whose place cannot be written (a link into a
// missing folder, a loop of links, a folder, a device) goes to the user's folder instead. 0 when
// both files were written somewhere, non-zero when either could not be; `message`, when given,
// tells what went elsewhere or was lost and why (empty when all went to its place).
int save_settings(const Settings& from, std::string* message = nullptr);

}  // namespace kelvra::settings
