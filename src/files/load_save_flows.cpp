/*
 * Runs the user-facing flows that load and save pictures, palettes and brushes: each asks its
 * questions, calls load_file or save_file, then repairs the page state and redraws. The flows
 * communicate with the loaders through shared state, chiefly the page's directory, name, format,
 * comment, size and palette in EditingState, and the error, target and stored screen size in
 * FileIo. A brush flow lends the brush's file fields to the page, runs the same steps as a picture
 * flow, and swaps them back. Files dropped on the window are queued and loaded once no window or
 * operation is active. After a picture is loaded, the screen mode is chosen from the size stored
 * in FileIo or from the picture's own size.
 */
#include "files/load_save_flows.h"

#include <algorithm>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "colour/menu_colours.h"
#include "core/editing_state.h"
#include "core/menu_buttons.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "effects/brush_memory.h"
#include "files/file_io.h"
#include "files/file_selector.h"
#include "files/selector_state.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/message_boxes.h"
#include "ui/window.h"

namespace kelvra::files {

namespace {

FlowState state;

constexpr int save_button = 25;
constexpr int load_button = 26;
constexpr std::uint8_t busy_cursor_shape = 3;
// Values of current_operation that paint_with_brush tells apart.
constexpr int discontinuous_freehand = 1;
constexpr int flood_fill_operation = 12;
constexpr int pipette_operation = 16;
// Limits for the wanted screen size. When either side is exceeded, choose_video_mode replaces
// both, so a 1600 x 200 picture asks for 1280 x 1024.
constexpr int largest_stored_width = 1280;
constexpr int largest_stored_height = 1024;

// Format numbers start at 1 while the table starts at 0, hence the subtraction. The range test
// comes first, so 0 or a number past the table gives false and is not used as an index.
bool is_picture_format(int number) {
    return number >= 1 && number <= format_count && file_formats()[static_cast<std::size_t>(number - 1)].is_picture;
}

// lstat looks at a symbolic link itself, so a link whose target is gone still counts as existing
// and brings up the overwrite question. Any failure of the call counts as absent.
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
    const core::EditingState& s = core::editing();
    return {s.main_directory, s.main_file_name, s.main_comment, s.main_file_format};
}

// Without with_comment the page's comment stays as the flow left it; the save flows and load_brush
// use it that way, while the picture loads also restore the comment.
void give_back(const KeptName& kept, bool with_comment) {
    core::EditingState& s = core::editing();
    s.main_directory = kept.directory;
    s.main_file_name = kept.name;
    s.main_file_format = kept.format;
    if (with_comment) s.main_comment = kept.comment;
}

void set_cursor_shape(std::uint8_t shape) {
    display::hide_cursor_and_preview();
    core::editing().cursor_shape = shape;
    display::show_cursor();
}

// The busy cursor for as long as the object lives.
class BusyCursor {
public:
    BusyCursor() : shape_(core::editing().cursor_shape) { set_cursor_shape(busy_cursor_shape); }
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

// The name in the status line and the title, and the palette on the display.
void finish_flow() {
    platform::set_window_title(core::editing().main_file_name);
    display::hide_cursor_and_preview();
    display::show_file_name();
    display::show_cursor();
    platform::set_palette(core::editing().main_palette);
}

// After a picture came in: magnifier off, the screen mode or the view made to suit it, everything
// drawn again in menu colours chosen for its palette.
void show_loaded_picture(bool may_change_mode) {
    core::EditingState& s = core::editing();
    display::hide_cursor_and_preview();
    display::magnifier_off();
    core::MenuButton& magnifier = core::menu_buttons()[core::magnifier_button];
    if (magnifier.pressed) {
        magnifier.pressed = 0;
        core::draw_button(core::magnifier_button, false);
    }
    // Called even when the mode may not change, because it also writes the adjusted screen size
    // back to FileIo.
    const int mode = choose_video_mode();
    const display::VideoModes& modes = display::video_modes();
    if (may_change_mode && settings::settings().auto_set_resolution && mode != modes.current_video_mode) {
        if (!display::switch_video_mode(mode)) platform::signal_error("The screen size for this picture cannot be set");
    } else {
        // With the mode left alone, the view starts again at the picture's top left corner, and
        // the layout and limits are worked out anew because the loaded picture may have another
        // size than the last.
        display::View& v = display::view();
        v.scroll_x = v.scroll_y = 0;
        display::layout_views();
        display::compute_limits();
        display::update_paintbrush_position();
    }
    // The menu colours depend on the new palette, so they are picked before the views and the menu
    // are drawn.
    colour::select_menu_colours(s.main_palette);
    display::redraw_views();
    display::draw_menu();
    display::show_cursor();
    // The page now matches its file, so the next load does not ask about unsaved changes.
    s.main_modified = false;
}

// Loads `path` (the page's full path when empty) as the new page; true when it counts as a
// picture loaded.
bool load_into_page(const std::string& path, bool may_change_mode) {
    core::EditingState& s = core::editing();
    FileIo& io = file_io();
    {
        BusyCursor busy;
        // Only a picture load drops the old comment; with a palette format chosen, the comment
        // still belongs to the picture that stays on the page.
        if (is_picture_format(s.main_file_format)) s.main_comment.clear();
        // Zero means that no screen size is known, and choose_video_mode then falls back to the
        // picture's size. Without this reset, the size left from an earlier load would decide the
        // mode.
        io.stored_screen_width = io.stored_screen_height = 0;
        load_file(path, true);
    }
    if (io.file_error != file_unusable && is_picture_format(s.main_file_format)) {
        show_loaded_picture(may_change_mode);
        return true;
    }
    // A palette file leaves the picture in place but can change its colours, so the menu colours
    // are chosen again. The result is still false, which makes load_picture restore the picture's
    // name.
    if (io.file_error != file_unusable) colour::select_menu_colours(s.main_palette);
    redraw_screen();
    return false;
}

// The brush's directory, name, format, comment and selector place take the page's places, or
// give them back.
void exchange_brush_file_state() {
    core::EditingState& s = core::editing();
    std::swap(s.brush.directory, s.main_directory);
    std::swap(s.brush.file_name, s.main_file_name);
    std::swap(s.brush.file_format, s.main_file_format);
    std::swap(s.brush.comment, s.main_comment);
    exchange_selector_place(selector_state().brush);
}

// The backup to keep when `path` is replaced: empty when Backup is off or the file is its own
// backup name.
std::string backup_for(const std::string& path) {
    if (!settings::settings().backup) return {};
    const std::string backup = backup_path(path);
    return backup == path ? std::string() : backup;
}

// The parts of a list of things said one per line: a comma after each but the last, which ends
// the sentence.
std::vector<std::string> as_sentence(std::vector<std::string> parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i] += i + 1 < parts.size() ? "," : ".";
    return parts;
}

// Writes the picture or the brush to the page's full path after asking what its format cannot
// hold of it and before a file is replaced; true when the file was written.
bool save_after_question(bool picture) {
    core::EditingState& s = core::editing();
    const std::string path = full_path();
    if (!format_may_take(picture)) return false;
    if (exists(path) && !ui::confirm("Erase old file ?")) return false;
    BusyCursor busy;
    if (picture) return save_file(path, true, backup_for(path)) == file_ok;
    // The page's size is replaced by the brush's for the length of the save, and must be put back
    // whether or not the save succeeds.
    const int width = s.main_width, height = s.main_height;
    s.main_width = s.brush.width;
    s.main_height = s.brush.height;
    const bool saved = save_file(path, false, backup_for(path)) == file_ok;
    s.main_width = width;
    s.main_height = height;
    return saved;
}

// The order matters for a brush: the names are kept after the first swap and given back before the
// second, so both steps act on the brush's fields. Saving a palette does not count as done, so a
// picture named a.gif keeps that name and format after its palette is saved under another name.
void save_flow(bool picture) {
    if (!picture) exchange_brush_file_state();
    const KeptName kept = keep_name();
    bool done = false;
    if (file_selector(true, picture) && save_after_question(picture))
        done = is_picture_format(core::editing().main_file_format);
    if (!done) give_back(kept, false);
    if (!picture) exchange_brush_file_state();
    finish_flow();
}

// The freehand tool with the brush as its paintbrush.
void paint_with_brush() {
    core::EditingState& s = core::editing();
    core::press_button(core::freehand_button, 1);
    // Repeats the second kind of press until the wanted freehand variant is current. The limit of
    // three ends the loop even if that variant does not come up.
    if (settings::settings().auto_discontinuous)
        for (int i = 0; i < 3 && s.current_operation != discontinuous_freehand; ++i)
            core::press_button(core::freehand_button, 2);
    display::hide_cursor_and_preview();
    // While flood fill or pipette is the current operation, the colour brush goes into that
    // operation's own field and the active paintbrush is a point.
    if (s.current_operation == flood_fill_operation) {
        s.fill_paintbrush_kind = core::paintbrush_colour_brush;
        s.paintbrush.kind = core::paintbrush_point;
    } else if (s.current_operation == pipette_operation) {
        s.pipette_paintbrush_kind = core::paintbrush_colour_brush;
        s.paintbrush.kind = core::paintbrush_point;
    } else {
        s.paintbrush.kind = core::paintbrush_colour_brush;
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
        if (platform::read_current_directory(current)) return path + " cannot be loaded: the current folder cannot be read";
        directory = directory.empty() ? current : (current == "/" ? "" : current) + "/" + directory;
    }
    return file_name_problem(directory, name);
}

// Reads again the file that the page's fields already name, so no name is kept aside. The redraw
// and the release of the load button happen even when the user declines, since the question has
// covered the screen and the button is still down.
void reload(bool may_change_mode) {
    core::EditingState& s = core::editing();
    core::store_working_set(core::PageKind::main);
    if (!s.main_modified || ui::confirm("Discard unsaved changes ?")) {
        FileIo& io = file_io();
        {
            BusyCursor busy;
            io.stored_screen_width = io.stored_screen_height = 0;
            load_file({}, true);
        }
        if (io.file_error != file_unusable && is_picture_format(s.main_file_format)) show_loaded_picture(may_change_mode);
    }
    colour::select_menu_colours(s.main_palette);
    redraw_screen();
    display::hide_cursor_and_preview();
    core::release_button(load_button);
    display::show_cursor();
}

}  // namespace

FlowState& flow_state() { return state; }
// Drops a queued path and a pending refusal as well.
void reset_flow_state() { state = FlowState{}; }

// A size the format cannot hold is final: the user gets a warning and no choice. Lost content is
// only a question, and the answer becomes the result. With nothing lost, no window opens.
bool format_may_take(bool picture) {
    const core::EditingState& s = core::editing();
    // A palette file holds the palette alone, as the user asked.
    if (!is_picture_format(s.main_file_format)) return true;
    const FileFormat& format = file_formats()[static_cast<std::size_t>(s.main_file_format - 1)];
    const SavedPixels saved = picture ? SavedPixels{s.main_pixels, s.main_width, s.main_height, s.main_transparency}
                                      : SavedPixels{s.brush.pixels.get(), s.brush.width, s.brush.height,
                                                    s.brush.transparency};
    const std::string what = picture ? "picture" : "brush";
    if (const std::string refusal = size_refusal(format.name, format.holds, saved.width, saved.height);
        !refusal.empty()) {
        ui::warn_lines({"This " + std::to_string(saved.width) + " x " + std::to_string(saved.height) + " " + what +
                            " is",
                        refusal});
        return false;
    }
    const std::vector<std::string> lost =
        loss_phrases(format.holds, picture_loss(format.holds, saved), saved.width, saved.height);
    if (lost.empty()) return true;
    std::vector<std::string> lines{std::string(format.name) + " keeps only part of the " + what + ":"};
    for (const std::string& line : as_sentence(lost)) lines.push_back(line);
    lines.push_back("Save it anyway?");
    return ui::confirm_lines(lines);
}

void load_picture() {
    core::EditingState& s = core::editing();
    core::store_working_set(core::PageKind::main);
    const KeptName kept = keep_name();
    bool done = false;
    // The question about unsaved changes comes only after a file has been chosen, so cancelling
    // the selector asks nothing.
    if (file_selector(false, true) && (!s.main_modified || ui::confirm("Discard unsaved changes?")))
        done = load_into_page({}, true);
    // A load that brought no picture (a palette file, or nothing readable) leaves the picture's
    // name, format and comment as they were.
    if (!done) {
        give_back(kept, true);
        core::store_working_set(core::PageKind::main);
    }
    finish_flow();
}

// During start-up the picture is shown in the mode already set; at other times the mode may follow
// the picture.
void reload_picture() { reload(!state.starting_up); }

void save_picture() { save_flow(true); }

void save_brush() { save_flow(false); }

// Saves under the page's present name without opening the selector. The button is released
// whatever the outcome.
void quick_save() {
    save_after_question(true);
    finish_flow();
    display::hide_cursor_and_preview();
    core::release_button(save_button);
    display::show_cursor();
}

void load_brush() {
    core::EditingState& s = core::editing();
    FileIo& io = file_io();
    exchange_brush_file_state();
    // Loading a brush goes through the page's size and palette too, so both are kept here and the
    // size is put back after the load. The palette returns when the user declined the brush's
    // palette or memory ran out.
    const int width = s.main_width, height = s.main_height;
    const core::Palette palette = s.main_palette;
    const KeptName kept = keep_name();
    bool done = false;
    if (file_selector(false, false)) {
        const bool brush_palette = ui::confirm("Use the palette of the brush?");
        // Only compared later, not read: once the load has replaced the brush, these pixels may be
        // gone.
        const std::uint8_t* old_brush = s.brush.pixels.get();
        {
            BusyCursor busy;
            io.target = LoadTarget::brush;
            load_file({}, false);
        }
        const bool refused = io.file_error == file_no_memory;
        if (!brush_palette || refused) s.main_palette = palette;
        // A brush refused before it was made leaves the old one as it was; one refused after (its
        // pixels never came) becomes a pixel of the fore colour.
        if (refused && s.brush.pixels.get() != old_brush) effects::fall_back_to_pixel_brush(s.fore_colour);
        if (!refused) {
            // The handle sits at the centre, rounded down: a 15 x 10 brush gets 7, 5.
            s.brush.handle_x = s.brush.width / 2;
            s.brush.handle_y = s.brush.height / 2;
        }
        s.main_width = width;
        s.main_height = height;
        // The target is shared by all loads, so it must go back to picture or the next picture
        // would be loaded into the brush.
        io.target = LoadTarget::picture;
        if (!refused) paint_with_brush();
        done = !refused && io.file_error != file_unusable && is_picture_format(s.main_file_format);
        if (done) {
            colour::select_menu_colours(s.main_palette);
            redraw_screen();
        }
    }
    // Must come before the swap below, because the kept names are the brush's and the page's
    // fields still stand for the brush here.
    if (!done) give_back(kept, false);
    exchange_brush_file_state();
    finish_flow();
}

// Only stores the path for load_queued_dropped_file. A second path queued before that runs
// replaces the first.
void queue_dropped_file(const std::string& path) { state.dropped_file = path; }

void refuse_dropped_files() { state.drop_refused = true; }

void load_queued_dropped_file() {
    // The queue stays untouched while a window is open or an operation is under way, since a load
    // would replace the page beneath it. A later call picks the file up.
    if (ui::windows().open || core::editing().operation_stack.size != 0) return;
    if (state.drop_refused) {
        state.drop_refused = false;
        platform::signal_error("Only one file can be dropped");
    }
    if (!state.dropped_file) return;
    // The queue is emptied before the load, so a path that arrives during the load is kept and the
    // same file is not loaded twice.
    const std::string path = std::move(*state.dropped_file);
    state.dropped_file.reset();
    load_dropped_file(path);
}

void load_dropped_file(const std::string& path) {
    core::EditingState& s = core::editing();
    std::string directory, name;
    // The path is checked before any question or change, so a bad one leaves the page as it was.
    if (const std::string problem = split_path(path, directory, name); !problem.empty()) {
        platform::signal_error(problem);
        return;
    }
    if (!s.main_modified || ui::confirm("Discard unsaved changes ?")) {
        const KeptName kept = keep_name();
        s.main_directory = directory;
        s.main_file_name = name;
        if (is_picture_format(s.main_file_format)) s.main_comment.clear();
        FileIo& io = file_io();
        {
            BusyCursor busy;
            io.stored_screen_width = io.stored_screen_height = 0;
            load_file(path, true);
        }
        if (io.file_error != file_unusable) {
            if (is_picture_format(s.main_file_format)) show_loaded_picture(!state.starting_up);
        } else {
            // A file that could not be read does not give its name to the picture on screen.
            give_back(kept, true);
            core::store_working_set(core::PageKind::main);
        }
    }
    colour::select_menu_colours(s.main_palette);
    redraw_screen();
    finish_flow();
}

void load_start_up_picture(const std::string& path) {
    core::EditingState& s = core::editing();
    std::string directory, name;
    if (const std::string problem = split_path(path, directory, name); !problem.empty()) {
        platform::signal_error(problem);
        return;
    }
    // reload_picture takes its file from the page's fields, so they are filled in first. The
    // starting_up flag is set just around that call and keeps the screen mode unchanged.
    s.main_directory = directory;
    s.main_file_name = name;
    state.starting_up = true;
    reload_picture();
    state.starting_up = false;
    finish_flow();
}

// The first usable mode that covers the wanted size wins, so the order of the list matters. Up to
// 8 columns and 4 rows may be missing: 312 x 196 still serves 320 x 200. If no mode covers it, the
// largest one seen that fits inside is taken. For 640 x 480 with modes 320 x 200 and 640 x 400,
// the first is remembered and then replaced by the second. With no candidate at all, the current
// mode stays.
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
    FileIo& io = file_io();
    const core::EditingState& s = core::editing();
    const bool by_picture = settings::settings().set_resolution_according_to == 2;
    // Each side is decided separately: a stored value of zero or less gives way to the picture's
    // size. Stored sizes are raised to at least 320 x 200, so a stored 160 x 100 asks for 320 x
    // 200, while a size taken from the picture is not raised.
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

// The extension is cut at the first dot of the name, and dots in directories are ignored:
// "/a.b/pic.old.gif" becomes "/a.b/pic.BAK", and "pic" becomes "pic.BAK". A name already in that
// form maps to itself, which backup_for checks for.
std::string backup_path(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find('.', name_start);
    if (dot == std::string::npos) return path + ".BAK";
    return path.substr(0, dot + 1) + "BAK";
}

}  // namespace kelvra::files
