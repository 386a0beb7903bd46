#include "app/load_save_flows.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "colour/menu_colours.h"
#include "dialogs/file_selector.h"
#include "dialogs/save_question.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/interface_colours.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "drawing/brush_memory.h"
#include "files/file_io.h"
#include "files/selector_state.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "tools/button_press.h"
#include "ui/message_boxes.h"
#include "ui/window.h"

namespace kelvra::app {

namespace {

FlowState state;

constexpr int save_button = 25;
constexpr int load_button = 26;
constexpr std::uint8_t busy_cursor_shape = 3;
constexpr int discontinuous_freehand = 1;
constexpr int flood_fill_operation = 12;
constexpr int pipette_operation = 16;
constexpr int largest_stored_width = 1280;
constexpr int largest_stored_height = 1024;
constexpr const char* backup_suffix = ".BAK";

bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// The part of the page's file state that a flow gives back when it does not count as done.
struct KeptName {
    std::string directory, name, comment;
    std::uint8_t format;
};

KeptName keep_name() {
    const model::EditingState& s = model::editing();
    return {s.main_directory, s.main_file_name, s.main_comment, s.main_file_format};
}

void give_back(const KeptName& kept, bool with_comment) {
    model::EditingState& s = model::editing();
    s.main_directory = kept.directory;
    s.main_file_name = kept.name;
    s.main_file_format = kept.format;
    if (with_comment) s.main_comment = kept.comment;
}

void set_cursor_shape(std::uint8_t shape) {
    display::hide_cursor_and_preview();
    model::editing().cursor_shape = shape;
    display::show_cursor();
}

// The busy cursor for as long as the object lives.
class BusyCursor {
public:
    BusyCursor() : shape_(model::editing().cursor_shape) { set_cursor_shape(busy_cursor_shape); }
    ~BusyCursor() { set_cursor_shape(shape_); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    std::uint8_t shape_;
};

void redraw_screen() {
    display::hide_cursor_and_preview();
    display::redraw_views();
    display::draw_menu();
    display::show_cursor();
}

// What the last file read left out, in the status line.
void show_read_note() {
    std::string& note = files::file_io().read_note;
    if (note.empty()) return;
    note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    display::show_status_note(note);
    note.clear();
}

// The name in the status line and the title, and the palette on the display.
void finish_flow() {
    platform::set_window_title(model::editing().main_file_name);
    display::hide_cursor_and_preview();
    display::show_file_name();
    show_read_note();
    display::show_cursor();
    platform::set_palette(model::editing().main_palette);
}

// After a picture came in: magnifier off, the screen mode or the view made to suit it, everything
// drawn again in menu colours chosen for its palette.
void show_loaded_picture(bool may_change_mode) {
    model::EditingState& s = model::editing();
    display::hide_cursor_and_preview();
    display::magnifier_off();
    model::MenuButton& magnifier = model::menu_buttons()[model::magnifier_button];
    if (magnifier.pressed) {
        magnifier.pressed = 0;
        display::draw_button(model::magnifier_button, false);
    }
    const int mode = choose_video_mode();
    const display::VideoModes& modes = display::video_modes();
    if (may_change_mode && settings::settings().auto_set_resolution && mode != modes.current_video_mode) {
        if (!display::switch_video_mode(mode)) platform::signal_error("The screen size for this picture cannot be set");
    } else {
        display::View& v = display::view();
        v.scroll_x = v.scroll_y = 0;
        display::layout_views();
        display::compute_limits();
        display::update_paintbrush_position();
    }
    display::select_menu_colours(s.main_palette);
    display::redraw_views();
    display::draw_menu();
    display::show_cursor();
    s.main_modified = false;
}

// Tells the user what went wrong with the file just read, when anything did, in the error box
// every failure is told in.
void tell_read_problem(const std::string& file_name) {
    if (const std::string problem = files::read_problem(file_name); !problem.empty()) platform::signal_error(problem);
}

// The page's file state as it was before a flow named another file, given back.
void give_back_stored(const KeptName& kept) {
    give_back(kept, true);
    model::store_working_set(model::PageKind::main);
}

// Loads `path` (the page's full path when empty) as the new page. The working set has been stored
// into the current page and names the file; when no picture comes of it (a palette file, or
// nothing readable), the file state comes back from `kept`. What went wrong is told last, over
// the screen as it is then.
void load_into_page(const std::string& path, const KeptName& kept, bool may_change_mode) {
    model::EditingState& s = model::editing();
    files::FileIo& io = files::file_io();
    const std::string file_name = s.main_file_name;
    {
        BusyCursor busy;
        if (files::is_picture_format(s.main_file_format)) s.main_comment.clear();
        io.stored_screen_width = io.stored_screen_height = 0;
        files::load_file(path, true);
    }
    if (io.file_error != files::file_unusable && files::is_picture_format(s.main_file_format)) {
        show_loaded_picture(may_change_mode);
    } else {
        give_back_stored(kept);
        if (io.file_error != files::file_unusable) display::select_menu_colours(s.main_palette);
        redraw_screen();
    }
    // A picture read in part is not what its file holds: leaving it asks first.
    if (io.file_error == files::file_damaged) s.main_modified = true;
    tell_read_problem(file_name);
}

// The brush's directory, name, format, comment and selector place take the page's places, or
// give them back.
void exchange_brush_file_state() {
    model::EditingState& s = model::editing();
    std::swap(s.brush.directory, s.main_directory);
    std::swap(s.brush.file_name, s.main_file_name);
    std::swap(s.brush.file_format, s.main_file_format);
    std::swap(s.brush.comment, s.main_comment);
    files::exchange_selector_place(files::selector_state().brush);
}

// The backup to keep when `path` is replaced: empty when Backup is off or the file is a backup.
std::string backup_for(const std::string& path) {
    return settings::settings().backup ? backup_path(path) : std::string();
}

// Writes the picture or the brush to the page's full path after asking what its format cannot
// hold of it and before a file is replaced; true when the file was written.
bool save_after_question(bool picture) {
    const std::string path = files::full_path();
    if (!dialogs::format_may_take(picture)) return false;
    if (exists(path) && !ui::confirm("Erase old file ?")) return false;
    BusyCursor busy;
    return files::save_file(path, picture, backup_for(path)) == files::file_ok;
}

void save_flow(bool picture) {
    if (!picture) exchange_brush_file_state();
    const KeptName kept = keep_name();
    bool done = false;
    if (dialogs::file_selector(true, picture) && save_after_question(picture))
        done = files::is_picture_format(model::editing().main_file_format);
    if (!done) give_back(kept, false);
    if (!picture) exchange_brush_file_state();
    finish_flow();
}

// The freehand tool with the brush as its paintbrush.
void paint_with_brush() {
    model::EditingState& s = model::editing();
    tools::press_button(model::freehand_button, platform::MouseButton::left);
    if (settings::settings().auto_discontinuous)
        for (int i = 0; i < 3 && s.current_operation != discontinuous_freehand; ++i)
            tools::press_button(model::freehand_button, platform::MouseButton::right);
    display::hide_cursor_and_preview();
    if (s.current_operation == flood_fill_operation) {
        s.fill_paintbrush_kind = model::paintbrush_colour_brush;
        s.paintbrush.kind = model::paintbrush_point;
    } else if (s.current_operation == pipette_operation) {
        s.pipette_paintbrush_kind = model::paintbrush_colour_brush;
        s.paintbrush.kind = model::paintbrush_point;
    } else {
        s.paintbrush.kind = model::paintbrush_colour_brush;
    }
    display::draw_paintbrush_icon();
    display::show_cursor();
}

// The directory and name of a path; a relative one is taken from the current directory. Why the
// path cannot be used, or empty.
std::string split_path(const std::string& path, std::string& directory, std::string& name) {
    const std::size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (slash == 0) directory.assign(1, '/');
    if (directory.empty() || directory.front() != '/') {
        std::string current;
        if (!platform::read_current_directory(current)) return path + " cannot be read: the current folder cannot be read";
        directory = directory.empty() ? current : (current == "/" ? "" : current) + "/" + directory;
    }
    return files::file_name_problem(directory, name);
}

}  // namespace

FlowState& flow_state() { return state; }
void reset_flow_state() { state = FlowState{}; }

void load_picture() {
    model::EditingState& s = model::editing();
    model::store_working_set(model::PageKind::main);
    const KeptName kept = keep_name();
    if (dialogs::file_selector(false, true) && (!s.main_modified || ui::confirm("Discard unsaved changes?")))
        load_into_page({}, kept, true);
    else
        give_back_stored(kept);
    finish_flow();
}

void reload_picture() {
    model::store_working_set(model::PageKind::main);
    if (!model::editing().main_modified || ui::confirm("Discard unsaved changes ?")) load_into_page({}, keep_name(), true);
    display::hide_cursor_and_preview();
    display::release_button(load_button);
    show_read_note();
    display::show_cursor();
}

void save_picture() { save_flow(true); }

void save_brush() { save_flow(false); }

void quick_save() {
    save_after_question(true);
    finish_flow();
    display::hide_cursor_and_preview();
    display::release_button(save_button);
    display::show_cursor();
}

void load_brush() {
    model::EditingState& s = model::editing();
    files::FileIo& io = files::file_io();
    exchange_brush_file_state();
    const int width = s.main_width, height = s.main_height;
    const model::Palette palette = s.main_palette;
    const KeptName kept = keep_name();
    bool done = false;
    if (dialogs::file_selector(false, false)) {
        const bool brush_palette = ui::confirm("Use the palette of the brush?");
        const std::uint8_t* old_brush = s.brush.pixels.get();
        {
            BusyCursor busy;
            io.target = files::LoadTarget::brush;
            files::load_file({}, false);
        }
        const bool refused = io.file_error == files::file_no_memory;
        if (!brush_palette || refused) s.main_palette = palette;
        // A brush refused before it was made leaves the old one as it was; one refused after (its
        // pixels never came) becomes a pixel of the fore colour.
        if (refused && s.brush.pixels.get() != old_brush) drawing::fall_back_to_pixel_brush(s.fore_colour);
        if (!refused) {
            s.brush.handle_x = s.brush.width / 2;
            s.brush.handle_y = s.brush.height / 2;
        }
        s.main_width = width;
        s.main_height = height;
        io.target = files::LoadTarget::picture;
        if (!refused) paint_with_brush();
        done = !refused && io.file_error != files::file_unusable && files::is_picture_format(s.main_file_format);
        if (done) {
            display::select_menu_colours(s.main_palette);
            redraw_screen();
        }
        tell_read_problem(s.main_file_name);
    }
    if (!done) give_back(kept, false);
    exchange_brush_file_state();
    finish_flow();
}

void queue_dropped_file(const std::string& path) { state.dropped_file = path; }

void refuse_dropped_files() { state.drop_refused = true; }

void load_queued_dropped_file() {
    if (ui::windows().open || model::editing().operation_stack.size != 0) return;
    if (state.drop_refused) {
        state.drop_refused = false;
        platform::signal_error("Only one file can be dropped");
    }
    if (!state.dropped_file) return;
    const std::string path = std::move(*state.dropped_file);
    state.dropped_file.reset();
    load_dropped_file(path);
}

void load_dropped_file(const std::string& path) {
    model::EditingState& s = model::editing();
    std::string directory, name;
    if (const std::string problem = split_path(path, directory, name); !problem.empty()) {
        platform::signal_error(problem);
        return;
    }
    if (!s.main_modified || ui::confirm("Discard unsaved changes ?")) {
        model::store_working_set(model::PageKind::main);
        const KeptName kept = keep_name();
        s.main_directory = directory;
        s.main_file_name = name;
        load_into_page(path, kept, !state.starting_up);
    }
    finish_flow();
}

void load_start_up_picture(const std::string& path) {
    model::EditingState& s = model::editing();
    std::string directory, name;
    if (const std::string problem = split_path(path, directory, name); !problem.empty()) {
        platform::signal_error(problem);
        return;
    }
    // The blank page keeps its own name, for undo and for a load that fails: the picture is then
    // "Untitled" again, and a save cannot replace the file that was named.
    model::store_working_set(model::PageKind::main);
    const KeptName kept = keep_name();
    s.main_directory = directory;
    s.main_file_name = name;
    state.starting_up = true;
    load_into_page({}, kept, false);
    state.starting_up = false;
    finish_flow();
}

int choose_video_mode(std::span<const display::VideoMode> modes, int w, int h, int current) {
    int remembered = -1;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const display::VideoMode& m = modes[i];
        if ((m.mode_flags & display::mode_unavailable) || static_cast<int>(i) == display::empty_video_mode) continue;
        if (m.width >= w - 8 && m.height >= h - 4) return static_cast<int>(i);
        if (m.width <= w + 8 && m.height <= h + 4) {
            const display::VideoMode* best = remembered >= 0 ? &modes[static_cast<std::size_t>(remembered)] : nullptr;
            if (!best || (m.width >= best->width && m.height >= best->height)) remembered = static_cast<int>(i);
        }
    }
    return remembered >= 0 ? remembered : current;
}

int choose_video_mode() {
    files::FileIo& io = files::file_io();
    const model::EditingState& s = model::editing();
    const bool by_picture = settings::settings().set_resolution_according_to == 2;
    int w = io.stored_screen_width, h = io.stored_screen_height;
    if (by_picture || w <= 0) w = s.main_width;
    else w = std::max(w, 320);
    if (by_picture || h <= 0) h = s.main_height;
    else h = std::max(h, 200);
    if (w > largest_stored_width || h > largest_stored_height) {
        w = largest_stored_width;
        h = largest_stored_height;
    }
    io.stored_screen_width = w;
    io.stored_screen_height = h;
    const display::VideoModes& modes = display::video_modes();
    return choose_video_mode(modes.modes, w, h, modes.current_video_mode);
}

std::string backup_path(const std::string& path) {
    if (path.ends_with(backup_suffix)) return {};
    return path + backup_suffix;
}

}  // namespace kelvra::app
