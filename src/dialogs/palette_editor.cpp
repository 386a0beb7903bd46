/*
 * Edits the palette in a modal window and shows changes on the display at once. The Editor holds
 * the working palette, the selected range and the copies for Undo. An operation keeps the undo
 * copy, changes the working palette and ends in show_change, which sends the altered entries and
 * redraws the window. Operations that renumber colours rewrite the picture as well, once
 * backup_picture has made the single backup page of this opening. The model's main palette stays
 * untouched until close, where OK stores the working one and Cancel takes back the picture's
 * changes through the undo command.
 */
#include "dialogs/palette_editor.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "colour/menu_colours.h"
#include "colour/palette_operations.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/interface_colours.h"
#include "display/number_text.h"
#include "display/screen_driver.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "pages/history.h"
#include "pages/whole_page.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "tools/page_commands.h"
#include "ui/message_boxes.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

// Outlives the window, so the reduce preset and target are still there at the next opening; the
// rest of the editor's data lives in Editor and goes with it.
PaletteEditorState state;

constexpr int window_width = 299;
constexpr int window_height = 188;

enum class Kind : std::uint8_t { grid, scroller, button, field };

// Not every kind uses all the members: the grid takes only its position, a scroller its position
// and height, a field its position and width.
struct ControlRow {
    Kind kind;
    int x, y;
    int width;   // a field's width in characters
    int height;
    const char* label;
    int underline;
    platform::KeyCode key;
};

// The controls' numbers: their rows in the table below, counted from 1.
enum Control : int {
    grid = 1,
    red_scroller,
    green_scroller,
    blue_scroller,
    default_button,
    grey_button,
    swap_button,
    x_swap_button,
    copy_button,
    spread_button,
    reduce_button,
    undo_button,
    cancel_button,
    ok_button,
    used_button,
    zap_button,
    preset_scroller,
    brighter_button,
    darker_button,
    negative_button,
    invert_button,
    x_invert_button,
    target_field,
};

constexpr platform::KeyCode key_numpad_add = 0x6B;
constexpr platform::KeyCode key_numpad_subtract = 0x6D;
constexpr platform::KeyCode key_numpad_decimal = 0x6E;

// In creation order.
constexpr ControlRow controls[] = {
    {Kind::grid, 5, 79, 0, 0, "", 0, ui::no_key},
    {Kind::scroller, 182, 81, ui::scroller_width, 88, "", 0, ui::no_key},
    {Kind::scroller, 209, 81, ui::scroller_width, 88, "", 0, ui::no_key},
    {Kind::scroller, 236, 81, ui::scroller_width, 88, "", 0, ui::no_key},
    {Kind::button, 6, 17, 59, 14, "Default", 3, 'F'},
    {Kind::button, 66, 17, 29, 14, "Gry", 1, 'G'},
    {Kind::button, 6, 47, 59, 14, "Swap", 1, 'S'},
    {Kind::button, 66, 47, 59, 14, "X-Swap", 1, 'X'},
    {Kind::button, 6, 62, 59, 14, "Copy", 1, 'C'},
    {Kind::button, 66, 62, 59, 14, "Spread", 4, 'E'},
    {Kind::button, 239, 20, 51, 14, "Reduce", 1, 'R'},
    {Kind::button, 6, 168, 35, 14, "Undo", 1, 'U'},
    {Kind::button, 62, 168, 51, 14, "Cancel", 0, ui::vk_escape},
    {Kind::button, 117, 168, 51, 14, "OK", 0, ui::vk_return},
    {Kind::button, 132, 20, 83, 14, "Used: ???", 4, 'D'},
    {Kind::button, 132, 37, 83, 14, "Zap unused", 0, key_numpad_decimal},
    {Kind::scroller, 225, 20, ui::scroller_width, 31, "", 0, ui::no_key},
    {Kind::button, 266, 74, 12, 11, "+", 0, key_numpad_add},
    {Kind::button, 266, 165, 12, 11, "-", 0, key_numpad_subtract},
    {Kind::button, 96, 17, 29, 14, "Neg", 1, 'N'},
    {Kind::button, 6, 32, 59, 14, "Invert", 1, 'I'},
    {Kind::button, 66, 32, 59, 14, "X-Inv.", 5, 'V'},
    {Kind::field, 263, 39, 3, 11, "", 0, ui::no_key},
};
// Catches a row added without a number or the reverse, but not two rows in the wrong order.
static_assert(std::size(controls) == target_field);

// Keys of the actions that have no button; none of them is a button's key.
constexpr platform::KeyCode key_previous_colour = 0x26;  // Up
constexpr platform::KeyCode key_next_colour = 0x28;      // Down
constexpr platform::KeyCode key_lower_back = 0x21;       // Page Up
constexpr platform::KeyCode key_raise_back = 0x22;       // Page Down
constexpr platform::KeyCode key_pick_colour = 'P';
constexpr platform::KeyCode key_safety_colours = 'B';

// Indexed by the position of the preset scroller: 0 is 128 colours, 6 is 2.
constexpr int reduce_presets[] = {128, 64, 32, 16, 8, 4, 2};
constexpr int single_positions = 256;
// Positions 0 to 510, which leaves 255 steps on either side of the rest position.
constexpr int block_positions = 511;
constexpr int block_rest = 255;  // the block scrollers' position that leaves the colours as they were

constexpr int number_x = 237, number_y = 58;
constexpr int values_y = 172;
constexpr int values_x[] = {176, 203, 230};
constexpr int preview_x = 260, preview_y = 89, preview_width = 24, preview_height = 72, preview_border = 4;
constexpr unsigned char arrow_character = 26;

// The window while it is open.
struct Editor {
    colour::Palette working{};    // what the display shows
    colour::Palette undo{};       // before the last operation
    colour::Palette reference{};  // when the block was selected: the block scrollers shift from it
    colour::Palette shown{};      // what the display was last given
    int first = 0;
    int last = 0;
    // Filled by count_usage together with `used`, and carried along when colours are renumbered.
    colour::ColourCounts counts{};
    int used = -1;  // not counted yet
    bool picture_changed = false;  // a backup page was made for the picture during this opening
    // Every remap sends each colour of the picture as it was at opening (the backup page) to one
    // colour now; Undo goes back through the map it kept, so the picture follows its colours.
    colour::ColourMap picture_map = colour::identity_map();
    colour::ColourMap undo_map = colour::identity_map();
    // The mouse on the grid.
    bool dragging = false;
    // The colour where the drag began; the selection runs from it to the mouse in either
    // direction.
    int anchor = 0;
    // The last colour handled during a press, -1 once the buttons are up; it lets use_grid pass
    // over polls that bring nothing new.
    int grid_colour = -1;
    platform::MouseButtons buttons;  // mouse buttons at the previous poll
    int slider = 0;            // the colour scroller being moved, 0 between moves

    bool single() const { return first == last; }
};

// Keeps the mouse cursor off the screen for a scope, on early returns too. The draw functions
// below do not hide it themselves, so their callers hold one of these. A wait for the user's click
// has to come before it, or the user would have no cursor to point with. Copying is barred because
// the copy's destructor would show the cursor too early.
struct CursorOff {
    CursorOff() { display::hide_cursor_and_preview(); }
    ~CursorOff() { display::show_cursor(); }
    CursorOff(const CursorOff&) = delete;
    CursorOff& operator=(const CursorOff&) = delete;
};

const ControlRow& row(Control control) { return controls[control - 1]; }

int& component(platform::RgbColour& colour, int k) { return k == 0 ? colour.r : k == 1 ? colour.g : colour.b; }
int component(const platform::RgbColour& colour, int k) { return k == 0 ? colour.r : k == 1 ? colour.g : colour.b; }

// Valid only once open has created the controls, because the pointer found is followed at once.
ui::Scroller& scroller(Control control) { return *ui::find_scroller(control); }
ui::Scroller& colour_scroller(int k) { return scroller(static_cast<Control>(red_scroller + k)); }

std::string three_places(int value) { return display::right_aligned(value, 3); }

void text(int x, int y, std::string_view s) {
    const colour::MenuColours& c = colour::menu_colours();
    ui::window_text(x, y, s, c.menu_black, c.menu_light);
}

// Where add_button put a label of `length` characters.
void button_label(Control control, std::string_view label) {
    const ControlRow& r = row(control);
    // Nine characters in the 83 pixels of the \"Used\" button start (83 - 72 + 1) >> 1 = 6 pixels
    // in. A new label must be as long as the old one to cover it.
    text(r.x + ((r.width - 8 * static_cast<int>(label.size()) + 1) >> 1), r.y + ((r.height - 7) >> 1), label);
}

void draw_grid() {
    const ControlRow& r = row(grid);
    // The colours run down the columns, 16 in each: colour 35 is column 2, row 3, so its block
    // starts 26 pixels right of and 18 below the control's corner.
    for (int i = 0; i < 256; ++i)
        ui::window_fill(r.x + 6 + 10 * (i >> 4), r.y + 3 + 5 * (i & 15), 5, 5, static_cast<std::uint8_t>(i));
}

void draw_colour_number(const Editor& e) {
    std::string number = three_places(e.first);
    // The four spaces wipe out the arrow and the second number of an earlier range.
    if (e.single()) number += "    ";
    else number += static_cast<char>(arrow_character) + three_places(e.last);
    text(number_x, number_y, number);
}

void draw_values(const Editor& e) {
    // One colour shows its components, a block the shift read from the scrollers. The scrollers
    // must therefore be in position before this is called.
    for (int k = 0; k < 3; ++k) {
        const std::string value = e.single() ? three_places(component(e.working[static_cast<std::size_t>(e.first)], k))
                                             : colour::block_shift_text(colour_scroller(k).position);
        text(values_x[k], values_y, value);
    }
}

void draw_preview(const Editor& e) {
    const std::uint8_t back = model::editing().back_colour;
    // Leaves an inside of 16 x 64 for the selected colour or range, within a border of the back
    // colour.
    const int inside_width = preview_width - 2 * preview_border, inside_height = preview_height - 2 * preview_border;
    ui::window_fill(preview_x, preview_y, preview_width, preview_border, back);
    ui::window_fill(preview_x, preview_y + preview_height - preview_border, preview_width, preview_border, back);
    ui::window_fill(preview_x, preview_y + preview_border, preview_border, inside_height, back);
    ui::window_fill(preview_x + preview_width - preview_border, preview_y + preview_border, preview_border,
                    inside_height, back);
    const int x = preview_x + preview_border, y = preview_y + preview_border;
    if (e.single()) ui::window_fill(x, y, inside_width, inside_height, static_cast<std::uint8_t>(e.first));
    else ui::draw_gradient_bar(x, y, e.first, e.last);
}

void draw_used(const Editor& e) {
    button_label(used_button, e.used < 0 ? std::string("Used: ???") : "Used: " + three_places(e.used));
}

void draw_target() {
    const ControlRow& r = row(target_field);
    text(r.x + 2, r.y + 2, three_places(state.reduce_target));
}

void draw_fixed_texts() {
    const char* names[] = {"R", "G", "B"};
    for (int k = 0; k < 3; ++k) {
        const ControlRow& r = row(static_cast<Control>(red_scroller + k));
        text(r.x + 2, r.y - 10, names[k]);
    }
    const ControlRow& reduce = row(reduce_button);
    text(reduce.x + 8, reduce.y + 21, "to");
    text(129, number_y, "Color number:");
}

void draw_selection(const Editor& e) {
    ui::mark_palette_range(e.first, e.last);
    draw_colour_number(e);
    draw_values(e);
    draw_preview(e);
}

// The count changes between 256 and 511 with the kind of selection, so the size is worked out
// again before the cursor is drawn.
void set_scroller(ui::Scroller& s, int count, int position) {
    s.count = count;
    s.visible = 1;
    s.position = position;
    ui::set_scroller_size(s);
    ui::draw_scroller_cursor(s);
}

// The colour scrollers show the selected colour, or rest at the middle of a block, which they then
// shift from as it is now.
void reset_scrollers(Editor& e) {
    e.reference = e.working;
    for (int k = 0; k < 3; ++k) {
        // The top of the scroller is the bright end: a component of 200 stands at position 55.
        if (e.single()) set_scroller(colour_scroller(k), single_positions,
                                     255 - component(e.working[static_cast<std::size_t>(e.first)], k));
        else set_scroller(colour_scroller(k), block_positions, block_rest);
    }
}

// Every colour that changed goes to the display at once; the interface colours follow the working
// palette, so the window stays readable whatever the user does to its colours.
void show_change(Editor& e) {
    // `shown` remembers what the display has, so entries that did not change are not sent again.
    for (std::size_t i = 0; i < e.working.size(); ++i) {
        if (colour::same_colour(e.working[i], e.shown[i])) continue;
        platform::set_palette_entry(static_cast<int>(i), e.working[i].r, e.working[i].g, e.working[i].b);
        e.shown[i] = e.working[i];
    }
    // The interface colours are chosen from the working palette before the window's rectangle is
    // refreshed with them. The grid and the selection come last because they must show the
    // palette's entries by number, not interface colours.
    display::select_menu_colours(e.working);
    const ui::Windows& w = ui::windows();
    display::refresh_menu_colours_on_screen(w.window_x, w.window_y, w.window_width, w.window_height, w.menu_top_at_open,
                                            w.menu_visible_at_open);
    draw_grid();
    draw_selection(e);
}

void keep_for_undo(Editor& e) {
    // The palette and the picture's map belong together: undo swaps both, and keeping only one
    // would part the colours from the pixels.
    e.undo = e.working;
    e.undo_map = e.picture_map;
}

// A selection made by an operation keeps the undo copy; one made on the grid starts afresh.
void select(Editor& e, int first, int last) {
    e.first = first;
    e.last = last;
    // Has to come before draw_selection, which reads the values of a block from the scrollers.
    reset_scrollers(e);
    draw_selection(e);
}

void select_from_grid(Editor& e, int first, int last) {
    keep_for_undo(e);
    select(e, first, last);
}

void select_colour(Editor& e, int colour) {
    // Only a single colour becomes the fore colour. A drag that widens the selection goes through
    // select_from_grid and leaves the fore colour where the drag began.
    model::editing().fore_colour = static_cast<std::uint8_t>(colour);
    select_from_grid(e, colour, colour);
}

// Called before the working palette is touched; later, the undo copy would already hold part of
// the change.
void begin_operation(Editor& e) { keep_for_undo(e); }

void end_operation(Editor& e) {
    // The scrollers take the new colours first, since show_change draws the values from them. For
    // a block, the changed colours become the reference of the next shift.
    reset_scrollers(e);
    show_change(e);
}

void count_usage(Editor& e) {
    e.used = pages::count_used_colours(pages::main_page_pixels(), e.counts);
    draw_used(e);
}

// Cancel gives the picture back by undoing to the page this backup leaves behind; a change that
// cannot have that page is refused, so that Cancel never brings back an older, unrelated one.
bool backup_picture(Editor& e) {
    // One backup serves the whole opening. picture_map leads from the picture as it was in that
    // page, so a second backup would leave the map pointing from the wrong picture.
    if (e.picture_changed) return true;
    if (model::editing().main_pages.capacity < 2 || !pages::backup_page()) {
        ui::not_enough_memory_window();
        return false;
    }
    e.picture_changed = true;
    return true;
}

// The picture takes the new indices of its colours, and so does the picture on screen outside the
// window; the menu bar, drawn in the interface colours, follows them instead.
void remap_picture(Editor& e, const colour::ColourMap& map) {
    pages::remap_pixels(pages::main_page_pixels(), map);
    // Joins the new map onto the earlier ones: if 5 had become 9 and 9 now becomes 3, the entry
    // for 5 becomes 3.
    for (std::uint8_t& to : e.picture_map) to = map[to];
    const ui::Windows& w = ui::windows();
    const int screen_width = platform::display().screen_width;
    const int bottom = w.menu_top_at_open;
    // The screen around the window is four rectangles, above, below, left and right, and none of
    // them goes past the top of the menu.
    const int window_bottom = std::min(w.window_y + w.window_height, bottom);
    const int window_right = w.window_x + w.window_width;
    auto remap = [&map](int x, int y, int width, int height) {
        // A window at the edge of the screen, or one reaching down over the menu, leaves some of
        // the rectangles without any size.
        if (width > 0 && height > 0) display::remap_block(x, y, width, height, map.data());
    };
    remap(0, 0, screen_width, std::min(w.window_y, bottom));
    remap(0, w.window_y + w.window_height, screen_width, bottom - (w.window_y + w.window_height));
    remap(0, w.window_y, w.window_x, window_bottom - w.window_y);
    remap(window_right, w.window_y, screen_width - window_right, window_bottom - w.window_y);
}

// The four least used colours become black, dark, light and white, and what used them takes the
// nearest colour left. False when the picture would change and no backup could be made.
bool apply_safety(Editor& e) {
    const colour::MenuColours& c = colour::menu_colours();
    // Worked out on a copy, so that a refused backup leaves the working palette as it was.
    colour::Palette changed = e.working;
    const colour::ColourMap map = colour::apply_safety_colours(changed, e.counts,
                                               {c.black_target, c.dark_target, c.light_target, c.white_target});
    bool moves_pixels = false;
    // A colour that no pixel has may be renumbered freely; only one that is in use and gets
    // another number changes the picture and calls for the backup.
    for (std::size_t i = 0; i < map.size(); ++i) moves_pixels = moves_pixels || (e.counts[i] > 0 && map[i] != i);
    if (moves_pixels && !backup_picture(e)) return false;
    e.working = changed;
    if (moves_pixels) {
        remap_picture(e, map);
        colour::move_counts(e.counts, map);
        e.used = colour::used_colours(e.counts);
        draw_used(e);
    }
    return true;
}

// The colours must have been counted before: the -1 of an uncounted picture would also pass as
// fewer than four.
bool safety_wanted(const Editor& e) { return settings::settings().safety_colors != 0 && e.used < 4; }

// The next left click on the grid (or outside the window); -1 when cancelled, or when it is the
// first selected colour.
int pick_destination(const Editor& e) {
    const int picked = ui::pick_colour_in_block(grid);
    return picked == e.first ? -1 : picked;
}

// With `remap` the pixels get the new numbers of their colours, so the picture keeps its look;
// without it only the palette entries move and the picture changes colour.
void swap(Editor& e, bool remap) {
    // The click comes first, then the backup, so that a cancelled choice costs no backup page.
    const int d = pick_destination(e);
    if (d < 0 || (remap && !backup_picture(e))) return;
    CursorOff off;
    begin_operation(e);
    const int m = colour::moved_length(e.first, e.last, d);
    const colour::ColourMap map = colour::swap_colours(e.working, e.first, e.last, d);
    if (remap) {
        remap_picture(e, map);
        colour::move_counts(e.counts, map);
    }
    model::editing().fore_colour = static_cast<std::uint8_t>(d);
    e.first = d;
    // With 4 colours moved to 100 the selection becomes 100..103, so it follows the colours to
    // their new place.
    e.last = d + m - 1;
    end_operation(e);
}

void invert(Editor& e, bool remap) {
    // Refused before anything is changed; without `remap` the picture's pixels are not touched and
    // no backup is needed.
    if (remap && !backup_picture(e)) return;
    CursorOff off;
    begin_operation(e);
    const colour::ColourMap map = colour::invert_colours(e.working, e.first, e.last);
    if (remap) {
        remap_picture(e, map);
        colour::move_counts(e.counts, map);
    }
    end_operation(e);
}

void copy(Editor& e) {
    const int d = pick_destination(e);
    if (d < 0) return;
    CursorOff off;
    begin_operation(e);
    // The source is read from the undo copy that begin_operation has just made, so a destination
    // overlapping the selection does not read colours already overwritten.
    colour::copy_colours(e.working, e.undo, e.first, e.last, d);
    model::editing().fore_colour = static_cast<std::uint8_t>(d);
    // Worked out while e.first is still the old start: 10..20 copied to 250 would end at 260 and
    // is held at 255.
    e.last = std::min(255, d + e.last - e.first);
    e.first = d;
    end_operation(e);
}

void spread(Editor& e) {
    int a = e.first, b = e.last;
    if (e.single()) {
        const int d = pick_destination(e);
        if (d < 0) return;
        // With a single colour selected the range runs between the fore colour and the one
        // clicked, in ascending order; a selected block supplies its own two ends and needs no
        // click.
        a = std::min<int>(d, model::editing().fore_colour);
        b = std::max<int>(d, model::editing().fore_colour);
    }
    // Neighbours such as 40 and 41 have no colour between them to fill in; 40 and 42 have one.
    if (b - a < 2) return;
    CursorOff off;
    begin_operation(e);
    colour::spread_colours(e.working, a, b);
    end_operation(e);
}

void zap_unused(Editor& e) {
    CursorOff off;
    // The counts decide which colours are unused, so they are needed before the operation starts.
    if (e.used < 0) count_usage(e);
    begin_operation(e);
    colour::zap_unused_colours(e.working, e.undo, e.counts, e.first, e.last);
    // The result is not looked at: even when the safety colours are refused, the zapped palette
    // still has to be shown.
    if (safety_wanted(e) && e.single()) apply_safety(e);
    end_operation(e);
}

void reduce(Editor& e) {
    // The picture is remapped whatever the reduction finds, so the backup is asked for first, and
    // without it nothing is counted or changed.
    if (!backup_picture(e)) return;
    CursorOff off;
    if (e.used < 0) count_usage(e);
    begin_operation(e);
    const colour::Reduction reduction = colour::reduce_colours(e.working, e.counts, state.reduce_target);
    // The pixels follow the reduced palette before the safety colours are considered, because
    // those build on the new numbers and the new count.
    remap_picture(e, reduction.map);
    e.used = reduction.used;
    draw_used(e);
    if (safety_wanted(e)) apply_safety(e);
    end_operation(e);
}

void safety_colours(Editor& e) {
    CursorOff off;
    if (e.used < 0) count_usage(e);
    begin_operation(e);
    // When it is refused the palette is unchanged and there is nothing to show.
    if (apply_safety(e)) end_operation(e);
}

// One step brighter (-1) or darker (+1) for every component of the selection.
void step_brightness(Editor& e, int step) {
    CursorOff off;
    begin_operation(e);
    // A single colour has positions 0 to 255, a block 0 to 510; the steps stop at both ends.
    const int highest = e.single() ? single_positions - 1 : block_positions - 1;
    for (int k = 0; k < 3; ++k) {
        ui::Scroller& s = colour_scroller(k);
        s.position = std::clamp(s.position + step, 0, highest);
        ui::draw_scroller_cursor(s);
    }
    for (int i = e.first; i <= e.last; ++i) {
        for (int k = 0; k < 3; ++k) {
            // Red 200 stands at 55; one step brighter moves it to 54, which gives 201. A block is
            // shifted from the reference, not from its present colours, so steps add up in the
            // position and coming back to the middle brings back the colours it started with.
            const int position = colour_scroller(k).position;
            const auto index = static_cast<std::size_t>(i);
            component(e.working[index], k) =
                e.single() ? 255 - position : colour::shifted_component(component(e.reference[index], k), position);
        }
    }
    // end_operation is not used here: it would put a block's scrollers back to the middle and lose
    // the shift reached so far.
    show_change(e);
}

// One move of a slider, from press to release, is one step for Undo.
void move_slider(Editor& e, int k) {
    CursorOff off;
    const Control control = static_cast<Control>(red_scroller + k);
    // Polls during one move find the same slider here and leave the undo copy alone. e.slider is
    // cleared when the buttons are up or another control is used.
    if (e.slider != control) keep_for_undo(e);
    e.slider = control;
    const int position = scroller(control).position;
    for (int i = e.first; i <= e.last; ++i) {
        const auto index = static_cast<std::size_t>(i);
        component(e.working[index], k) =
            e.single() ? 255 - position : colour::shifted_component(component(e.reference[index], k), position);
    }
    show_change(e);
}

// The picture goes back with its colours: rebuilt from the backup page through the map kept.
void undo_picture(Editor& e) {
    // Swapping rather than copying lets a second Undo bring the change back.
    std::swap(e.picture_map, e.undo_map);
    // Equal maps mean that the operation did not renumber the picture, so there is nothing to
    // rebuild.
    if (e.picture_map == e.undo_map) return;
    const model::EditingState& s = model::editing();
    const std::span<std::uint8_t> pixels = pages::main_page_pixels();
    // A reduction sends several colours to one, which cannot be reversed from the picture itself,
    // so the pixels are made anew from the backup. Maps differ only after a remap, and a remap
    // only follows a successful backup, so the page is there.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = e.picture_map[s.backup_pixels[i]];
    if (e.used >= 0) count_usage(e);
    // Without room to keep the window on top, the views are shown again when it closes.
    const std::unique_ptr<std::uint8_t[]> window = ui::save_window_pixels();
    if (!window) return;
    ui::redraw_under_window();
    ui::restore_window_pixels(window.get());
}

void undo(Editor& e) {
    CursorOff off;
    // keep_for_undo is left out on purpose of the swap: it would overwrite the very copy that a
    // second Undo needs.
    std::swap(e.working, e.undo);
    undo_picture(e);
    end_operation(e);
}

void use_grid(Editor& e) {
    const platform::Input& in = platform::input();
    const ui::Windows& w = ui::windows();
    const int colour =
        ui::palette_block_colour(*ui::find_palette_block(grid), in.mouse_x - w.window_x, in.mouse_y - w.window_y);
    // Passes over the gaps between the colours and polls with the same colour and the same buttons
    // as before.
    if (colour < 0 || (colour == e.grid_colour && in.mouse_buttons == e.buttons)) return;
    e.grid_colour = colour;
    CursorOff off;
    if (in.mouse_buttons.holds(platform::MouseButton::left)) {
        if (!e.dragging) {
            e.dragging = true;
            e.anchor = colour;
            select_colour(e, colour);
        } else {
            // A drag from 40 back to 35 selects 35..40.
            const int first = std::min(e.anchor, colour), last = std::max(e.anchor, colour);
            if (first != e.first || last != e.last) select_from_grid(e, first, last);
        }
    } else if (in.mouse_buttons.holds(platform::MouseButton::right)) {
        model::editing().back_colour = static_cast<std::uint8_t>(colour);
        draw_preview(e);
    }
}

void choose_preset() {
    // The target always takes the preset's value here, replacing a number typed earlier.
    state.reduce_preset = std::clamp(scroller(preset_scroller).position, 0, static_cast<int>(std::size(reduce_presets)) - 1);
    state.reduce_target = reduce_presets[state.reduce_preset];
    CursorOff off;
    draw_target();
}

void type_target() {
    const ControlRow& r = row(target_field);
    std::string typed = std::to_string(state.reduce_target);
    // The field is written where the cursor stands; it comes back once the typing is done.
    display::hide_cursor_and_preview();
    if (ui::read_line(r.x + 2, r.y + 2, typed, static_cast<std::size_t>(r.width), r.width, ui::FieldMode::number))
        state.reduce_target = std::clamp(settings::parse_ini_int(typed), 2, 256);
    // The field is redrawn after Escape too, because the typing took place on the same spot.
    CursorOff off;
    draw_target();
}

void pick_from_screen(Editor& e) {
    int colour = 0;
    platform::MouseButtons buttons;
    ui::pick_colour_from_screen(colour, buttons);
    CursorOff off;
    // Left sets the fore colour and the selection, right the back colour; without either button
    // both stay as they are.
    if (buttons.holds(platform::MouseButton::left)) {
        select_colour(e, colour);
    } else if (buttons.holds(platform::MouseButton::right)) {
        model::editing().back_colour = static_cast<std::uint8_t>(colour);
        draw_preview(e);
    }
}

void step_back_colour(Editor& e, int step) {
    model::EditingState& s = model::editing();
    // The sum is an int, so 0 - 1 is -1 and is held at 0 instead of wrapping round to 255.
    s.back_colour = static_cast<std::uint8_t>(std::clamp(s.back_colour + step, 0, 255));
    CursorOff off;
    draw_preview(e);
}

void step_selection(Editor& e, int step) {
    const int colour = e.first + step;
    // A block is not moved by the keys, and a single colour stops at 0 and 255.
    if (!e.single() || colour < 0 || colour > 255) return;
    CursorOff off;
    select_colour(e, colour);
}

void use_key(Editor& e, platform::KeyCode key) {
    switch (key) {
    case key_previous_colour: step_selection(e, -1); break;
    case key_next_colour: step_selection(e, 1); break;
    case key_lower_back: step_back_colour(e, -1); break;
    case key_raise_back: step_back_colour(e, 1); break;
    case key_pick_colour: pick_from_screen(e); break;
    case key_safety_colours: safety_colours(e); break;
    default: break;
    }
}

void handle(Editor& e, int event) {
    // Using another control ends the slider's move, so the next one gets its own undo copy. Event
    // 0 does not end it.
    if (event > 0 && event != red_scroller && event != green_scroller && event != blue_scroller) e.slider = 0;
    switch (event) {
    case grid: use_grid(e); break;
    case red_scroller: move_slider(e, 0); break;
    case green_scroller: move_slider(e, 1); break;
    case blue_scroller: move_slider(e, 2); break;
    case default_button: {
        CursorOff off;
        begin_operation(e);
        // Replaces all the colours, whatever is selected, and leaves the picture's pixels alone.
        e.working = model::editing().default_palette;
        end_operation(e);
        break;
    }
    case grey_button:
    case negative_button: {
        CursorOff off;
        begin_operation(e);
        if (event == grey_button) colour::grey_colours(e.working, e.first, e.last);
        else colour::negative_colours(e.working, e.first, e.last);
        end_operation(e);
        break;
    }
    case swap_button: swap(e, false); break;
    case x_swap_button: swap(e, true); break;
    case copy_button: copy(e); break;
    case spread_button: spread(e); break;
    case reduce_button: reduce(e); break;
    case undo_button: undo(e); break;
    case used_button: {
        CursorOff off;
        count_usage(e);
        break;
    }
    case zap_button: zap_unused(e); break;
    case preset_scroller: choose_preset(); break;
    case brighter_button: step_brightness(e, -1); break;
    case darker_button: step_brightness(e, 1); break;
    case invert_button: invert(e, false); break;
    case x_invert_button: invert(e, true); break;
    case target_field: type_target(); break;
    case 0: {
        const platform::Input& in = platform::input();
        // Keys count only when no control took the event and no mouse button is held.
        if (in.mouse_buttons.none() && in.key_event != 0) use_key(e, in.key_event);
        break;
    }
    default: break;
    }
}

void open(Editor& e) {
    const model::EditingState& s = model::editing();
    // All copies start equal, so Undo before the first operation changes nothing, and the first
    // show_change sends only real differences.
    e.working = e.undo = e.reference = e.shown = s.main_palette;
    e.first = e.last = s.fore_colour;
    ui::open_window(window_width, window_height, "Palette");
    for (const ControlRow& r : controls) {
        switch (r.kind) {
        case Kind::grid: ui::add_palette_block(r.x, r.y); break;
        // The scrollers are created with a count of 1; set_scroller gives them their real range
        // further down, once they exist.
        case Kind::scroller: ui::add_scroller(r.x, r.y, r.height, 1, 1, 0); break;
        case Kind::button: ui::add_button(r.x, r.y, r.width, r.height, r.label, r.underline, true, r.key); break;
        case Kind::field: ui::add_input_box(r.x, r.y, r.width); break;
        }
    }
    set_scroller(scroller(preset_scroller), static_cast<int>(std::size(reduce_presets)), state.reduce_preset);
    reset_scrollers(e);
    draw_fixed_texts();
    draw_target();
    draw_selection(e);
    // Without this setting the button shows question marks until something needs the count.
    if (settings::settings().auto_nb_colors_used != 0) count_usage(e);
}

void close(Editor& e, bool commit) {
    model::EditingState& s = model::editing();
    if (commit && !colour::same_palette(e.working, s.main_palette)) {
        // So that the palette change can be undone; without room for it the change is kept anyway.
        if (!e.picture_changed) (void)tools::backup_page_or_warn();
        s.main_palette = e.working;
        s.main_modified = true;
    }
    // After Cancel this still holds the palette of the opening, so the display returns to it;
    // after OK it holds the working one.
    platform::set_palette(s.main_palette);
    display::select_menu_colours(s.main_palette);
    ui::close_window();
    if (!commit && e.picture_changed) {
        // The page undo leaves behind keeps the colours its pixels were remapped for, so that redo
        // brings the edit back as it looked.
        s.main_palette = e.working;
        tools::undo_command();
    }
    display::hide_cursor_and_preview();
    display::release_button(model::palette_editor_button);
    display::show_cursor();
}

}  // namespace

PaletteEditorState& palette_editor_state() { return state; }
void reset_palette_editor_state() { state = PaletteEditorState{}; }

void palette_editor() {
    Editor e;
    open(e);
    display::show_cursor();
    int event = 0;
    for (;;) {
        event = ui::wait_window_event();
        if (event == ok_button || event == cancel_button) break;
        handle(e, event);
        const platform::Input& in = platform::input();
        // Stored after handle, so that use_grid compares the buttons with those of the poll
        // before.
        e.buttons = in.mouse_buttons;
        if (!in.mouse_buttons.holds(platform::MouseButton::left)) e.dragging = false;
        // With the buttons up, the same colour can be clicked again and the next slider move is a
        // new step for Undo.
        if (in.mouse_buttons.none()) {
            e.grid_colour = -1;
            e.slider = 0;
        }
    }
    close(e, event == ok_button);
}

}  // namespace kelvra::dialogs
