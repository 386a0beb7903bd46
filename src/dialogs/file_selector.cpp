/*
 * Runs a modal window for choosing a file to load or save, and returns whether the choice was
 * confirmed. Nothing is loaded or saved here as the result: confirming leaves the name, directory
 * and, for a save, the format in the shared editing state for the caller. The directory and list
 * position live in the shared selector state, so they outlast the window. Between events, a
 * delayed preview loads the highlighted file through the same editing state the picture uses,
 * which is why opening keeps the palette, size and flags and closing puts them back.
 */
#include "dialogs/file_selector.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "colour/menu_colours.h"
#include "dialogs/system_file_dialog.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/interface_colours.h"
#include "files/file_io.h"
#include "files/file_list.h"
#include "files/selector_state.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "platform/system_causes.h"
#include "settings/settings.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

// The menu button that close() releases, depending on whether the selector was saving or loading.
constexpr int save_button = 25;
constexpr int load_button = 26;

constexpr int window_width = 310;
constexpr int window_height = 190;

// The numbers follow the order in which add_controls() adds the controls, and handle_control()
// switches on them. The drives come last because their count varies: control 9 is drive 0, control
// 10 drive 1. A control put in between shifts all those after it, so both places must change
// together.
enum Control {
    confirm_control = 1,
    cancel_control = 2,
    delete_control = 3,
    list_control = 4,
    list_scroller_control = 5,
    format_scroller_control = 6,
    comment_control = 7,
    name_control = 8,
    first_drive_control = 9,
};

// The keys that handle_key() treats as movement. Delete goes to its button as a shortcut instead,
// and a key that is not handled there falls through to the quick search.
constexpr platform::KeyCode key_backspace = 0x08;
constexpr platform::KeyCode key_page_up = 0x21;
constexpr platform::KeyCode key_page_down = 0x22;
constexpr platform::KeyCode key_end = 0x23;
constexpr platform::KeyCode key_home = 0x24;
constexpr platform::KeyCode key_up = 0x26;
constexpr platform::KeyCode key_down = 0x28;
constexpr platform::KeyCode key_delete = 0x2E;

// The first button's label is "Load" or "Save".
constexpr ui::ButtonRow selector_buttons[] = {
    {125, 157, 51, 14, nullptr, 0, ui::vk_return},
    {125, 139, 51, 14, "Cancel", 0, ui::vk_escape},
    {125, 89, 51, 14, "Delete", 0, key_delete},
};

// Positions are relative to the window, and text cells are 8 pixels wide and high, so the list,
// the name and the text line are all laid out in steps of 8.
constexpr int list_x = 9, list_y = 90;
constexpr int name_x = 202, name_y = 73;
constexpr int text_line_x = 46, text_line_y = 176;
// 12 cells of 8 pixels make 96, the width of the list area; a longer name is cut on screen only,
// never in the stored name.
constexpr std::size_t name_shown = 12;
constexpr std::size_t search_capacity = 12;
// 32 cells of 8 pixels make 256, so the text line runs from x 46 up to 302.
constexpr std::size_t comment_shown = 32;

// A changed selection goes back to waiting, the elapsed delay makes it due, and one preview
// attempt makes it shown, where it rests until the next change.
enum class PreviewState { waiting, due, shown };

// Format numbers start at 1 while the table starts at 0. Number 0, the "*.*" filter of a load, has
// no row and gives null, so callers must test the result.
const files::FileFormat* format_row(int number) {
    if (number < 1 || number > files::format_count) return nullptr;
    return &files::file_formats()[static_cast<std::size_t>(number - 1)];
}

// The format's extension, or, for a format that shares it with one before it, the first three
// letters of its name ("jas" for JASC-PAL after PAL's "pal"), so that every entry reads apart.
std::string filter_label(const files::FileFormat& format) {
    // The loop stops at the format itself, so only earlier rows count as sharing: the first format
    // with an extension keeps it, and later ones get letters of their name. The comparison of
    // addresses needs `format` to be a row of this very table, not a copy.
    for (const files::FileFormat& other : files::file_formats()) {
        if (&other == &format) break;
        if (std::string_view(other.extension) != format.extension) continue;
        std::string label = std::string(format.name).substr(0, 3);
        // The cast to unsigned char matters because tolower is undefined for negative values,
        // which a plain char may hold.
        for (char& c : label) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return label;
    }
    return format.extension;
}

// False for the "*.*" filter too, as it has no row.
bool has_comment(int number) {
    const files::FileFormat* f = format_row(number);
    return f && f->has_comment;
}

// Adds a slash only where none ends the directory: "/" and "a" give "/a", not "//a", and "/home"
// and "a" give "/home/a".
std::string joined(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// An empty path and one of several slashes count as the root as well, which agrees with
// plain_directory() turning them into "/".
bool is_root(const std::string& directory) { return directory.find_first_not_of('/') == std::string::npos; }

// Without its trailing "/", except for the root.
std::string plain_directory(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    // An empty path becomes the root, so the result is never empty and callers can append to it.
    return directory.empty() ? std::string("/") : directory;
}

// Works on the text alone, without asking the file system: "/a/b/" gives "/a", and "/a" gives "/"
// because its only slash is at position 0. The root is its own parent, so loops climbing up must
// test is_root() themselves.
std::string parent_of(const std::string& directory) {
    const std::string d = plain_directory(directory);
    const std::size_t slash = d.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return d.substr(0, slash);
}

// Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole text is returned. For
// the root the result is empty.
std::string last_component(const std::string& directory) {
    const std::string d = plain_directory(directory);
    return d.substr(d.rfind('/') + 1);
}

// stat follows symbolic links, so a link to a directory is entered like a directory. A failed stat
// counts as no directory.
bool is_directory_path(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat looks at the entry itself, so a symbolic link whose target is gone still exists here.
bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// A name to load that names nothing is taken as the entry that differs from it only in case, so
// that a name typed in other letters finds its file; the first such in byte order.
std::string resolve_case(const std::string& directory, const std::string& name) {
    // An exact match wins before the directory is searched, so with both "Sky" and "sky" present
    // each can still be named.
    if (name == ".." || exists(joined(directory, name))) return name;
    // The pointer closes the directory on every way out, and does not call closedir when opendir
    // failed.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), closedir);
    if (!dir) return name;
    std::string found;
    while (const dirent* d = readdir(dir.get())) {
        const std::string candidate = d->d_name;
        // Case is compared byte by byte, so a name of another length cannot match and is skipped
        // early.
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::toupper(static_cast<unsigned char>(candidate[i])) ==
                   std::toupper(static_cast<unsigned char>(name[i]));
        // readdir promises no order, so the smallest match is kept to make the answer the same
        // each time.
        if (same && (found.empty() || candidate < found)) found = candidate;
    }
    return found.empty() ? name : found;
}

// Drives are told apart only as the root or something else; the icon beside the label carries the
// type.
std::string drive_label(const platform::Drive& drive) { return drive.path == "/" ? "/" : "~"; }

// One use of the selector window, from opening to closing. The handlers return an outcome that
// run() acts on: 1 confirms, -1 cancels and 0 keeps the window open.
class FileSelector {
public:
    // `picture` changes only the window's title; `save` changes the formats offered, the name
    // checks and the handling of the comment.
    FileSelector(bool save, bool picture) : save_(save), picture_(picture) {}

    // The cursor is hidden while a pass handles its event and draws, and shown again before the
    // next wait or the exit. Each pass without an outcome also moves the preview on, so a preview
    // can come up without a click or key.
    bool run() {
        open();
        bool confirmed = false;
        for (;;) {
            const int event = ui::wait_window_event();
            const platform::KeyCode key = platform::input().key_event;
            display::hide_cursor_and_preview();
            int outcome = 0;  // 1 confirmed, -1 cancelled
            if (event > 0) {
                // Using a control ends the quick search, so the next typed letter starts a new
                // one.
                search_.clear();
                outcome = handle_control(event);
            } else if (event == 0 && key != 0) {
                outcome = handle_key(key);
            }
            if (outcome == 0) preview_step();
            display::show_cursor();
            if (outcome != 0) {
                confirmed = outcome > 0;
                break;
            }
        }
        close();
        return confirmed;
    }

private:
    // A reference into shared state: writing through it is what makes the next selector start
    // where this one ended.
    files::SelectorState& place() { return files::selector_state(); }
    int& format() { return files::file_io().selector_format; }
    files::ListPosition position() { return {place().list_offset, place().list_cursor}; }
    // Changes to the position pass through here or are followed by show_new_position(), which
    // does, so that the highlight is fitted to the length of list_. Call it after list_ has been
    // replaced, or the old length is used.
    void set_position(files::ListPosition p) {
        p = files::clamp_position(p, list_.length());
        place().list_offset = p.offset;
        place().list_cursor = p.cursor;
    }
    int highlighted() { return place().list_offset + place().list_cursor; }
    // Null when the list is empty. The pointer goes into list_ and must not be used after the list
    // is rebuilt.
    const files::FileEntry* highlighted_entry() {
        const int i = highlighted();
        return i >= 0 && i < list_.length() ? &list_.entries[static_cast<std::size_t>(i)] : nullptr;
    }

    // The order matters: the picture's state is kept before a preview can overwrite it, and the
    // format is brought into range before the scroller is built from it and the list is read with
    // it.
    void open() {
        model::EditingState& s = model::editing();
        kept_palette_ = s.main_palette;
        kept_modified_ = s.main_modified;
        kept_back_colour_ = s.back_colour;
        kept_width_ = s.main_width;
        kept_height_ = s.main_height;
        kept_comment_ = s.main_comment;

        if (save_) {
            // A save needs a real format, so the 0 left by a "*.*" load is replaced by the
            // picture's own format, itself clamped to the table; a number past the end becomes the
            // last format. The filter then differs, so the old list position means nothing and
            // goes to the top.
            if (format() < 1 || format() > files::format_count) {
                format() = std::clamp<int>(format() < 1 ? s.main_file_format : files::format_count, 1, files::format_count);
                place().list_offset = place().list_cursor = 0;
            }
        } else if (format() < 0 || format() > files::format_count) {
            // A load accepts 0 as "*.*", so only numbers outside 0 to format_count are reset.
            format() = 0;
            place().list_offset = place().list_cursor = 0;
        }

        const char* title = save_ ? (picture_ ? "Save picture" : "Save brush") : (picture_ ? "Load picture" : "Load brush");
        ui::open_window(window_width, window_height, title);
        draw_static_parts();
        add_controls();
        if (save_ && has_comment(format())) show_text_line(s.main_comment);

        place().directory = plain_directory(place().directory);
        // A directory that went away or cannot be read any more: the nearest one above that can.
        list_ = files::read_file_list(place().directory, format());
        // Climbs one level at a time, from "/a/b" to "/a" to "/", and stops at the root even if
        // that cannot be read, so the loop always ends.
        while (!list_.readable && !is_root(place().directory)) {
            place().directory = parent_of(place().directory);
            list_ = files::read_file_list(place().directory, format());
        }
        // The directory may have shrunk since the last visit. A highlight past the end returns to
        // the top instead of being clamped to the last entry.
        if (highlighted() >= list_.length()) place().list_offset = place().list_cursor = 0;
        set_position(position());
        update_list_scroller();
        draw_list();
        copy_name();
        show_name();
        draw_directory_line();

        // Must be set before the first preview, so that loading goes to the selector and not to
        // the picture; close() sets it back.
        files::file_io().target = files::LoadTarget::selector_preview;
        selection_changed_ = true;
        display::show_cursor();
    }

    // Undoes what previews changed, for a confirmed choice as well as a cancelled one. The comment
    // is not restored here, since a confirmed save must keep an edited one; only the cancel button
    // puts it back.
    void close() {
        model::EditingState& s = model::editing();
        // The state is restored before the screen palette and the menu colours are set, because
        // both are taken from it.
        s.main_palette = kept_palette_;
        s.back_colour = kept_back_colour_;
        s.main_modified = kept_modified_;
        s.main_width = kept_width_;
        s.main_height = kept_height_;
        platform::set_palette(s.main_palette);
        display::select_menu_colours(s.main_palette);
        ui::close_window();
        display::release_button(save_ ? save_button : load_button);
        files::file_io().target = files::LoadTarget::picture;
    }

    void draw_static_parts() {
        const auto& c = colour::menu_colours();
        ui::draw_double_frame(7, 51, 103, 35);
        ui::draw_double_frame(116, 51, 187, 35);
        ui::draw_sunken_frame(179, 88, 124, 84);
        ui::draw_sunken_frame(7, 88, 100, 84);
        ui::window_fill(8, 89, 98, 82, c.menu_black);
        ui::window_text(7, 176, "Txt:", c.menu_dark, c.menu_light);
        ui::window_text(27, 65, "Format:", c.menu_dark, c.menu_light);
        ui::window_text(120, 55, "Image size :", c.menu_dark, c.menu_light);
        ui::window_text(120, 63, "File size  :", c.menu_dark, c.menu_light);
        ui::window_text(120, 73, "File name:", c.menu_dark, c.menu_light);
        show_filter();
    }

    // The order of the calls gives the controls their numbers, so it must match Control.
    void add_controls() {
        // A copy, because the shared row is constant and its label depends on loading or saving.
        ui::ButtonRow confirm = selector_buttons[0];
        confirm.label = save_ ? "Save" : "Load";
        ui::add_button(confirm);
        ui::add_button(selector_buttons[1]);
        ui::add_button(selector_buttons[2]);
        ui::add_area(list_x, list_y, 96, 80);
        ui::add_scroller(110, 89, 82, 0, files::list_lines, 0);
        // A load has one more position, for "*.*" at 0, so format 3 sits at position 3; a save
        // starts with format 1, so format 3 sits at position 2. change_format() reverses this
        // mapping and must change with it.
        ui::add_scroller(12, 55, 27, save_ ? files::format_count : files::format_count + 1, 1, save_ ? format() - 1 : format());
        ui::add_input_box(44, 174, static_cast<int>(comment_shown));
        ui::add_input_box(200, 71, static_cast<int>(name_shown));
        const std::vector<platform::Drive>& drives = place().drives;
        const int count = static_cast<int>(drives.size());
        // Up to 13 drives fit in one row at y 23. With more, the rows start at 18 and lie 12
        // apart, so the fourteenth drive (i = 13) lands at x 8, y 30.
        const int top = count <= 13 ? 23 : 18;
        const auto& c = colour::menu_colours();
        for (int i = 0; i < count; ++i) {
            const int x = (i % 13) * 20 + 8, y = top + (i / 13) * 12;
            ui::add_button(x, y, 19, 11, "", 0, true, ui::no_key);
            ui::window_text(x + 2, y + 2, drive_label(drives[static_cast<std::size_t>(i)]), c.menu_black, c.menu_light);
            ui::draw_drive_icon(x + 10, y + 2, drives[static_cast<std::size_t>(i)].type);
        }
    }

    void show_filter() {
        const auto& c = colour::menu_colours();
        const files::FileFormat* f = format_row(format());
        ui::window_text(83, 65, f ? filter_label(*f) : "*.*", c.menu_black, c.menu_light);
    }

    // The count and position are set first, as the size and the cursor are then worked out from
    // the scroller.
    void update_list_scroller() {
        if (ui::Scroller* s = ui::find_scroller(list_scroller_control)) {
            s->count = list_.length();
            s->position = place().list_offset;
            ui::set_scroller_size(*s);
            ui::draw_scroller_cursor(*s);
        }
    }

    // Lines past the end of the list are painted black, so that a shorter list leaves no entries
    // of the previous one standing.
    void draw_list() {
        const auto& c = colour::menu_colours();
        for (int line = 0; line < files::list_lines; ++line) {
            const int index = place().list_offset + line;
            const int y = list_y + 8 * line;
            if (index >= list_.length()) {
                ui::window_fill(list_x, y, 8 * static_cast<int>(name_shown), 8, c.menu_black);
                continue;
            }
            const files::FileEntry& e = list_.entries[static_cast<std::size_t>(index)];
            const bool lit = line == place().list_cursor;
            const std::uint8_t foreground =
                lit ? (e.is_directory ? c.menu_light : c.menu_white) : (e.is_directory ? c.menu_dark : c.menu_light);
            const std::uint8_t background = lit ? c.menu_dark : c.menu_black;
            // The blanks go first, to wipe the rest of a longer name and to carry the highlight
            // across the full width.
            ui::window_text(list_x, y, std::string(name_shown, ' '), foreground, background);
            ui::window_text(list_x, y, std::string_view(e.name).substr(0, name_shown), foreground, background);
        }
    }

    // With an empty list the name stays as it was, so a name already given is not lost on entering
    // an empty directory.
    void copy_name() {
        if (const files::FileEntry* e = highlighted_entry()) model::editing().main_file_name = e->name;
    }

    // Shared by the file name and the comment: whichever was written last is what shows.
    void show_text_line(std::string_view text) {
        const auto& c = colour::menu_colours();
        ui::window_fill(text_line_x, text_line_y, 8 * static_cast<int>(comment_shown), 8, c.menu_light);
        ui::window_text(text_line_x, text_line_y, text.substr(0, std::min(text.size(), comment_shown)), c.menu_black,
                        c.menu_light);
    }

    void show_name() {
        const auto& c = colour::menu_colours();
        const std::string& name = model::editing().main_file_name;
        ui::window_fill(name_x, name_y, 8 * static_cast<int>(name_shown), 8, c.menu_light);
        ui::window_text(name_x, name_y, std::string_view(name).substr(0, std::min(name.size(), name_shown)),
                        c.menu_black, c.menu_light);
        // The text line has room for 32 characters, so a name cut at 12 in its box can be read
        // further here.
        show_text_line(name);
    }

    void clear_text_line() {
        ui::window_fill(text_line_x, text_line_y, 8 * static_cast<int>(comment_shown), 8,
                        colour::menu_colours().menu_light);
    }

    void draw_directory_line() {
        const auto& c = colour::menu_colours();
        ui::window_fill(7, 43, 296, 8, c.menu_light);
        ui::window_text(7, 43, files::directory_line(place().directory), c.menu_black, c.menu_light);
    }

    // Replaces the list only; callers follow with show_new_position() to refit the position and
    // redraw.
    void rebuild_list() { list_ = files::read_file_list(place().directory, format()); }

    // After the list or the position changed: the list, its scroller and the name.
    void show_new_position() {
        // Clamping comes first, since the scroller, the list and the name all read the position.
        set_position(position());
        update_list_scroller();
        draw_list();
        copy_name();
        show_name();
    }

    int handle_control(int control) {
        if (control >= first_drive_control) {
            const auto& drives = place().drives;
            const auto i = static_cast<std::size_t>(control - first_drive_control);
            // An unreadable drive is accepted here, unlike a folder, and no highlight is given, so
            // its list starts at the top.
            if (i < drives.size()) change_directory(plain_directory(drives[i].path), {}, false);
            return 0;
        }
        switch (control) {
        case confirm_control:
            return confirm_name(model::editing().main_file_name);
        case cancel_control:
            // Takes back both an edited comment and one that a preview brought in while loading.
            model::editing().main_comment = kept_comment_;
            return -1;
        case delete_control:
            delete_highlighted();
            return 0;
        case list_control:
            return click_list();
        case list_scroller_control:
            // Only the offset moves; the highlight keeps its line in the window and so lands on
            // another entry.
            place().list_offset = ui::windows().scroller_value;
            show_new_position();
            selection_changed_ = true;
            return 0;
        case format_scroller_control:
            change_format();
            return 0;
        case comment_control:
            if (save_ && has_comment(format()))
                ui::read_line(text_line_x, text_line_y, model::editing().main_comment, model::comment_capacity,
                              static_cast<int>(comment_shown), ui::FieldMode::text);
            return 0;
        case name_control:
            return edit_name();
        default:
            return 0;
        }
    }

    int handle_key(platform::KeyCode key) {
        files::ListMove move;
        switch (key) {
        case key_backspace:
            search_.clear();
            // Backspace goes up through the same path as confirming "..", so the directory just
            // left is highlighted. At the root it does nothing.
            if (!is_root(place().directory)) return confirm_name("..");
            return 0;
        case key_page_up: move = files::ListMove::page_up; break;
        case key_page_down: move = files::ListMove::page_down; break;
        case key_end: move = files::ListMove::end; break;
        case key_home: move = files::ListMove::home; break;
        case key_up: move = files::ListMove::up; break;
        case key_down: move = files::ListMove::down; break;
        default:
            quick_search_key();
            return 0;
        }
        search_.clear();
        // The name is compared afterwards so that a key that moves nothing, such as Up on the
        // first entry, does not start the preview again.
        const std::string before = model::editing().main_file_name;
        set_position(files::move_highlight(position(), move, list_.length()));
        show_new_position();
        if (model::editing().main_file_name != before) selection_changed_ = true;
        return 0;
    }

    void quick_search_key() {
        const char typed = platform::input().typed_char;
        // A key without a character and letters beyond the twelfth are ignored.
        if (typed == 0 || search_.size() >= search_capacity) return;
        search_ += static_cast<char>(std::toupper(static_cast<unsigned char>(typed)));
        const int found = files::quick_search(list_.entries, search_, settings::settings().find_file_fast);
        if (found < 0) {
            // A letter that matches nothing is taken back, so the search stays at its last
            // matching text and the highlight does not move.
            search_.pop_back();
            return;
        }
        const files::ListPosition before = position();
        set_position(files::place_highlight(found, list_.length()));
        show_new_position();
        if (!(position() == before)) selection_changed_ = true;
    }

    int click_list() {
        const int n = list_.length();
        int outcome = 0;
        if (n > 0) {
            // Turns the pointer's height into a line, limited to the lines that hold an entry:
            // with 3 entries from offset 0, a click 45 pixels down gives 45 / 8 = 5, clamped to 2,
            // the last entry. The test for n > 0 keeps the upper limit from falling below 0.
            const int line = std::clamp((platform::input().mouse_y - ui::windows().window_y - list_y) / 8, 0,
                                        std::min(files::list_lines, n - place().list_offset) - 1);
            // A click on the line already highlighted confirms it; another line is only
            // highlighted. The name is copied again first because it may have been changed in the
            // name field.
            if (line == place().list_cursor) {
                copy_name();
                outcome = confirm_name(model::editing().main_file_name);
            } else {
                place().list_cursor = line;
                show_new_position();
                selection_changed_ = true;
            }
        }
        display::show_cursor();
        // Holds the loop until the button changes, with the cursor visible meanwhile, so that no
        // further event is handled during this press.
        platform::wait_button_change();
        display::hide_cursor_and_preview();
        return outcome;
    }

    void change_format() {
        // The scroller counts from 0, which is "*.*" for a load but format 1 for a save.
        format() = ui::windows().scroller_value + (save_ ? 1 : 0);
        show_filter();
        place().list_offset = place().list_cursor = 0;
        rebuild_list();
        ui::window_fill(8, 89, 98, 82, colour::menu_colours().menu_black);
        show_new_position();
        // Comes after show_new_position(), which has just written the name into this line.
        clear_text_line();
        selection_changed_ = true;
    }

    // The name field proposes the highlighted name: typing replaces it, the editing keys mend it.
    // A name that cannot be used is told why and stays in the field to be mended.
    int edit_name() {
        // Edits a copy, so leaving the field without accepting keeps the old name, which
        // show_name() then draws again.
        std::string name = model::editing().main_file_name;
        bool proposed = true;
        // Twelve cells, the cursor's included, are what the box holds: a thirteenth would be drawn
        // over the frame beside it.
        while (ui::read_line(name_x, name_y, name, files::max_file_name_length, static_cast<int>(name_shown),
                             ui::FieldMode::file_name, proposed)) {
            if (!save_) name = name_to_load(name);
            if (const std::string problem = name_problem(name); !problem.empty()) {
                platform::signal_error(problem);
                // The refused name is no longer a proposal, so the next key edits it instead of
                // replacing it.
                proposed = false;
                continue;
            }
            model::editing().main_file_name = name;
            show_name();
            return confirm_name(name);
        }
        show_name();
        return 0;
    }

    // A typed name without a dot that names nothing is the chosen format's file of that name.
    std::string name_to_load(const std::string& name) {
        const files::FileFormat* f = format_row(format());
        // Nothing is added under "*.*", to a name with a dot, or to one that exists in any case.
        // With PAL chosen, "sky" becomes "sky.pal" only if no entry such as "Sky" is there.
        if (!f || name.find('.') != std::string::npos || exists(joined(place().directory, resolve_case(place().directory, name))))
            return name;
        return name + "." + f->extension;
    }

    bool names_directory(const std::string& name) {
        return name == ".." || is_directory_path(joined(place().directory, name));
    }

    // Why the name cannot be confirmed, as it would be saved; empty when it can.
    std::string name_problem(const std::string& name) {
        // An empty name, a load and a directory are checked as they stand. A file to be saved is
        // checked with the extension it will get, since that can make a usable name unusable.
        if (name.empty() || !save_ || names_directory(name)) return files::file_name_problem(place().directory, name);
        return files::file_name_problem(place().directory, files::name_for_saving(name, format()).name);
    }

    // A directory is entered and the selector stays open; a file ends it. A save goes under
    // exactly the name given, with the format its extension names, or else the chosen format
    // and its extension.
    int confirm_name(std::string name) {
        model::EditingState& s = model::editing();
        // Resolved before the checks, so that they and the stored name refer to the entry really
        // on disk.
        if (!save_) name = resolve_case(place().directory, name);
        if (const std::string problem = name_problem(name); !problem.empty()) {
            platform::signal_error(problem);
            return 0;
        }
        // Handled before other directories, as names_directory() is true for it too and would lead
        // to a path ending in "/..". From "/a/b" this shows "/a" with "b" highlighted.
        if (name == "..") {
            if (!is_root(place().directory))
                change_directory(parent_of(place().directory), last_component(place().directory), true);
            return 0;
        }
        if (names_directory(name)) {
            change_directory(joined(place().directory, name), "..", true);
            return 0;
        }
        if (save_) {
            // The extension may name another format than the chosen one, so the format is stored
            // back along with the name, both for the selector and for the picture.
            const files::SaveName saved = files::name_for_saving(name, format());
            name = saved.name;
            format() = saved.format;
            s.main_file_format = static_cast<std::uint8_t>(format());
        }
        s.main_file_name = name;
        // The directory is set only on confirming, so browsing and cancelling leave the picture's
        // own as it was.
        s.main_directory = place().directory;
        return 1;
    }

    // Shows another directory with `highlight` highlighted (the first entry when it is not there);
    // a directory that cannot be read is refused and the list stays as it was.
    void change_directory(const std::string& directory, const std::string& highlight, bool refuse_unreadable) {
        // Read into a local list first, so that a refusal returns with list_, the directory and
        // the position untouched.
        files::FileList list = files::read_file_list(directory, format());
        if (!list.readable && refuse_unreadable) {
            platform::signal_error("The folder " + last_component(directory) + " cannot be opened: " +
                                   platform::system_cause(list.error));
            return;
        }
        place().directory = plain_directory(directory);
        list_ = std::move(list);
        int index = 0;
        for (int i = 0; i < list_.length(); ++i)
            if (list_.entries[static_cast<std::size_t>(i)].name == highlight) index = i;
        // With no highlight asked for, the position is the default one; otherwise the entry found
        // is placed, or entry 0 when the name is not in the list.
        set_position(highlight.empty() ? files::ListPosition{} : files::place_highlight(index, list_.length()));
        show_new_position();
        draw_directory_line();
        selection_changed_ = true;
    }

    void delete_highlighted() {
        const files::FileEntry* entry = highlighted_entry();
        // Names that begin with a dot are never deleted, which covers ".." as well as hidden
        // files.
        if (!entry || entry->name.empty() || entry->name[0] == '.') return;
        // Copied so that the name and kind stay at hand whatever happens to the list.
        const files::FileEntry target = *entry;
        const auto& c = colour::menu_colours();
        ui::window_text(127, 107, target.is_directory ? "Remove" : "Delete", c.menu_black, c.menu_light);
        ui::window_text(127, 115, target.is_directory ? "dir. ?" : "file ?", c.menu_black, c.menu_light);
        ui::window_text(127, 123, "Yes/No", c.menu_black, c.menu_light);
        bool yes = false;
        for (;;) {
            // Reads keys directly, outside the window's events: until Y, N or Escape comes, other
            // keys are passed over and no control reacts.
            const platform::KeyCode key = platform::read_key();
            const int code = static_cast<int>(key & 0xFF);
            if (code == 'Y') {
                yes = true;
                break;
            }
            if (code == 'N' || code == ui::vk_escape) break;
        }
        // Wipes the question: three lines of up to 6 cells, 48 by 24 pixels, between the Delete
        // and Cancel buttons.
        ui::window_fill(127, 107, 48, 24, colour::menu_colours().menu_light);
        if (!yes) return;
        const std::string path = joined(place().directory, target.name);
        // rmdir removes only an empty folder, so a folder with contents ends in the error below
        // and nothing in it is lost.
        if ((target.is_directory ? rmdir(path.c_str()) : unlink(path.c_str())) != 0) {
            // A folder that still holds something may answer either way.
            const int error = errno == EEXIST ? ENOTEMPTY : errno;
            platform::signal_error((target.is_directory ? "The folder " + target.name + " cannot be removed: "
                                                        : target.name + " cannot be deleted: ") +
                                   (error == EACCES || error == EPERM ? platform::writing_cause(error)
                                                                      : platform::system_cause(error)));
            return;
        }
        const int old_length = list_.length();
        // Worked out from the length before the deletion, so it must come before the list is read
        // again.
        set_position(files::position_after_delete(position(), old_length));
        rebuild_list();
        show_new_position();
        draw_directory_line();
        selection_changed_ = true;
        files::SelectorPlace& spare = place().spare;
        // The spare place may point at the same directory, whose list has just changed; its
        // position goes to the top so that it does not refer to the old list.
        if (plain_directory(spare.directory) == place().directory) spare.list_offset = spare.list_cursor = 0;
    }

    void clear_preview() {
        const auto& c = colour::menu_colours();
        ui::window_fill(27, 74, 80, 8, c.menu_light);
        ui::window_fill(180, 89, 122, 82, c.menu_light);
        ui::window_fill(226, 55, 72, 8, c.menu_light);
        ui::window_fill(226, 63, 72, 8, c.menu_light);
    }

    // Called on each pass that does not end the selector. A new selection restarts the delay, so
    // moving quickly through the list loads nothing until the highlight has rested long enough.
    void preview_step() {
        if (selection_changed_) {
            if (preview_ == PreviewState::shown) {
                clear_preview();
                // The comment is put back in the line because a preview may have written over it.
                if (save_ && has_comment(format())) show_text_line(model::editing().main_comment);
            }
            selection_changed_ = false;
            preview_ = PreviewState::waiting;
            wait_began_ = platform::time_ms();
        }
        // The setting counts in units of preview_delay_unit_ms, and a negative one counts as 0,
        // which makes the preview due in this same pass.
        const auto delay = static_cast<std::uint32_t>(std::max(settings::settings().preview_delay, 0)) *
                           static_cast<std::uint32_t>(preview_delay_unit_ms);
        if (preview_ == PreviewState::waiting && platform::time_ms() - wait_began_ >= delay) preview_ = PreviewState::due;
        if (preview_ != PreviewState::due) return;
        const files::FileEntry* entry = highlighted_entry();
        if (entry && !entry->is_directory) show_preview(joined(place().directory, entry->name));
        // Set for directories and an empty list too, so that there is one attempt per selection
        // and not one per pass.
        preview_ = PreviewState::shown;
    }

    void show_preview(const std::string& path) {
        model::EditingState& s = model::editing();
        // The comment being saved stays what the user gave, whatever file is previewed.
        const std::string comment = s.main_comment;
        files::load_file(path, false);
        // Loading for the preview goes through the main picture's state, so its palette, flag and
        // size are put back at once. The back colour is restored only when the window closes.
        s.main_palette = kept_palette_;
        s.main_modified = kept_modified_;
        s.main_width = kept_width_;
        s.main_height = kept_height_;
        // For a load the previewed file's comment stays in the state; cancelling brings the old
        // one back.
        if (save_) {
            s.main_comment = comment;
            if (has_comment(format())) show_text_line(comment);
        }
    }

    bool save_;
    bool picture_;
    files::FileList list_;
    std::string search_;
    // Set by whatever moves the highlight or changes the list, and cleared by preview_step(). It
    // starts true so that the first entry gets a preview without a move.
    bool selection_changed_ = true;
    PreviewState preview_ = PreviewState::waiting;
    std::uint32_t wait_began_ = 0;
    // The picture's state as open() found it, valid from then until close(). Anything else a
    // preview may overwrite needs its own copy here.
    model::Palette kept_palette_{};
    bool kept_modified_ = false;
    std::uint8_t kept_back_colour_ = 0;
    int kept_width_ = 0;
    int kept_height_ = 0;
    std::string kept_comment_;
};

}  // namespace

// Each call uses a new selector, so the quick search and the preview start afresh while the
// directory and position carry over.
bool own_file_selector(bool save, bool picture) { return FileSelector(save, picture).run(); }

// The system's dialog is tried only when the setting asks for it and the display is not full
// screen. If it reports itself unavailable, the program's own selector takes over; a cancel there
// is final and does not open the second one.
bool file_selector(bool save, bool picture) {
    if (settings::settings().os_open_file && !platform::display().full_screen) {
        const dialogs::SystemDialogOutcome outcome = dialogs::system_file_dialog(save, picture);
        if (outcome != dialogs::SystemDialogOutcome::unavailable) return outcome == dialogs::SystemDialogOutcome::confirmed;
    }
    return own_file_selector(save, picture);
}

}  // namespace kelvra::dialogs
