/*
 * Runs a modal window that edits a picture size and a choice of screen mode in local variables and
 * applies both only after OK. The status marks work differently: they are written straight into
 * the shared mode table as they are clicked. The event loop turns clicks, typed numbers and keys
 * into changes of the list position, the chosen mode and the two sizes, and hides the cursor
 * around each redraw. After OK the picture is resized first, then the video mode is switched, and
 * the menu and views are drawn last.
 */
#include "dialogs/screen_sizes_window.h"

#include <algorithm>
#include <cstdlib>

#include "colour/menu_colours.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/picture_size.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "tools/resize_picture.h"
#include "ui/list_keys.h"
#include "ui/message_boxes.h"
#include "display/number_text.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using display::video_mode_count;

constexpr int screen_size_button = 23;
constexpr int list_lines = 12;
// The highest entry that may stand on the first line; beyond it the twelve lines would run past
// the end of the mode table.
constexpr int last_first_mode = video_mode_count - list_lines;
constexpr ui::ListBounds list_bounds{list_lines, last_first_mode, last_first_mode - (list_lines - 1)};
constexpr int size_digits = 4;
// The status takes the low two bits of the mode flags, values 0 to 3; the other bits must survive
// a change of status.
constexpr std::uint8_t status_bits = 3;
constexpr int unsupported = 3;

// These numbers follow the order in which the window adds its controls: the two buttons, the two
// boxes, the list area, the scroller, then the marks. Adding a control elsewhere shifts the
// numbers after it.
enum Control { ok = 1, cancel, width_box, height_box, mode_list, list_scroller, first_mark };
constexpr int last_mark = first_mark + list_lines - 1;

constexpr ui::ButtonRow ok_cancel[] = {
    {223, 18, 67, 14, "OK", 0, ui::vk_return},
    {223, 35, 67, 14, "Cancel", 0, ui::vk_escape},
};

struct Text {
    int x, y;
    const char* text;
};
constexpr Text texts[] = {
    {12, 21, "Picture size:"}, {12, 37, "Width:"},     {108, 37, "Height:"},      {16, 60, "OK"},
    {55, 60, "X   Y"},         {131, 60, "Mode"},      {183, 60, "Hz"},           {219, 60, "Ratio"},
    {30, 170, "\x03"},         {62, 170, "OK"},        {102, 170, "Imperfect"},   {196, 170, "Unsupported"},
};
// Where the legend shows the colour of each status, in status order.
constexpr int legend_x[] = {16, 48, 88, 182};

struct ListState {
    int first_mode = 0;  // the entry on the first line
    int mode_line = 0;   // the selected line
    int entry() const { return first_mode + mode_line; }
};

// The current mode on the sixth line where the list allows it.
ListState start_position(int current) {
    // In each case below, the first entry plus the line gives c again. For example, mode 3 gives
    // {0, 3}, and mode 20 in a long enough table gives {15, 5}.
    const int c = std::clamp(current, 0, video_mode_count - 1);
    if (c < 6) return {0, c};
    if (c < last_first_mode + 6) return {c - 5, 5};
    return {last_first_mode, c - last_first_mode};
}

std::uint8_t status_colour(int status) {
    const auto& c = colour::menu_colours();
    const std::uint8_t colours[] = {c.menu_white, c.menu_light, c.menu_dark, c.menu_black};
    // The mask lets callers pass the whole flags byte and keeps the index within the four colours.
    return colours[status & status_bits];
}

// The block lies two pixels inside the mark's 13 x 7 button, so a new status needs only this fill
// and not a redrawn button.
void draw_status_block(int line, std::uint8_t flags) { ui::window_fill(19, 72 + 8 * line, 9, 3, status_colour(flags)); }

// Leaves the cursor alone, so callers hide it first. The loop relies on first_mode being at most
// last_first_mode.
void draw_mode_list(const ListState& s) {
    const auto& c = colour::menu_colours();
    for (int i = 0; i < list_lines; ++i) {
        const display::VideoMode& mode = display::video_modes().modes[static_cast<std::size_t>(s.first_mode + i)];
        draw_status_block(i, mode.mode_flags);
        const bool selected = i == s.mode_line;
        const bool unavailable = (mode.mode_flags & display::mode_unavailable) != 0;
        // An unavailable mode can still be selected, but its text stays one shade dimmer than that
        // of an available one.
        const std::uint8_t foreground = unavailable ? (selected ? c.menu_light : c.menu_dark)
                                                    : (selected ? c.menu_white : c.menu_light);
        ui::window_text(39, 70 + 8 * i, mode_list_text(mode), foreground, selected ? c.menu_dark : c.menu_black);
    }
}

void draw_window() {
    const auto& c = colour::menu_colours();
    ui::draw_double_frame(8, 17, 195, 33);
    ui::draw_double_frame(8, 56, 283, 126);
    ui::draw_sunken_frame(37, 68, 228, 100);
    ui::window_fill(38, 69, 226, 98, c.menu_black);
    for (const Text& t : texts) ui::window_text(t.x, t.y, t.text, c.menu_dark, c.menu_light);
    // The legend: faces like the status marks', drawn inactive.
    for (int status = 0; status < 4; ++status) {
        const int x = legend_x[status];
        ui::draw_raised_frame(x, 170, 13, 7);
        ui::draw_flat_frame(x - 1, 169, 15, 9, c.menu_light);
        ui::window_fill(x + 2, 172, 9, 3, status_colour(status));
    }
}

void show_size(int box, int value) {
    if (const ui::HitArea* area = ui::find_area(box)) ui::print_in_box(*area, display::right_aligned(value, size_digits));
}

// A picture side typed in its box; no side is narrower than one pixel.
int read_size(int box, int value) {
    const ui::HitArea* area = ui::find_area(box);
    if (!area) return value;
    // Editing starts from the present value. The result is parsed, raised to at least 1 and
    // printed again, so the box shows the number that is really kept.
    std::string text = std::to_string(value);
    ui::read_line(area->x + 2, area->y + 2, text, size_digits, size_digits, ui::FieldMode::number);
    value = std::max(settings::parse_ini_int(text), 1);
    show_size(box, value);
    return value;
}


// True when the picture may have the size typed; otherwise the user is told why, over the window,
// which stays open for another size.
bool size_allowed(int width, int height) {
    // The loop's condition gets here only when the event is OK, so the warning does not come up
    // after other events.
    const std::string problem = model::picture_size_problem(width, height);
    if (problem.empty()) return true;
    ui::warn(problem);
    return false;
}

// The status mark of a list line: forward with the left button, back with the right one. The
// first mode's mark stays as it is.
void step_status(int entry, int line, bool back) {
    if (entry <= 0 || entry >= video_mode_count) return;
    display::VideoMode& mode = display::video_modes().modes[static_cast<std::size_t>(entry)];
    // Going back one step is adding 3 modulo 4, which avoids a negative remainder: status 0 goes
    // back to 3, and status 3 goes forward to 0.
    const int status = ((mode.mode_flags & status_bits) + (back ? 3 : 1)) % 4;
    mode.mode_flags = static_cast<std::uint8_t>((mode.mode_flags & ~status_bits) | status);
    display::hide_cursor_and_preview();
    // The table is indexed by entry but the screen by line; the two differ as soon as the list is
    // scrolled.
    draw_status_block(line, mode.mode_flags);
    display::show_cursor();
}

}  // namespace

// The pieces are 4 + 4 + 8 + 2 + 3 + 2 + 5 characters wide. Each kind name is padded to 8, so that
// the columns line up under the window's headings.
std::string mode_list_text(const display::VideoMode& mode) {
    std::string text = display::right_aligned(mode.width, 4) + display::right_aligned(mode.height, 4);
    switch (mode.mode_kind) {
    case display::mode_x:
        text += "   ModeX";
        break;
    case display::mode_vesa:
        text += "   VESA ";
        break;
    case display::mode_xvesa:
        text += "   XVESA";
        break;
    default:
        text += "   MCGA ";
        break;
    }
    text += "  ";
    // The sign carries a meaning: 60 prints as "60 ", -43 as "43i", and -1 leaves the three places
    // blank.
    if (mode.refresh > 0) text += display::right_aligned(mode.refresh, 2) + " ";
    else if (mode.refresh == -1) text += "   ";
    else text += display::right_aligned(std::abs(mode.refresh), 2) + "i";
    text += "  ";
    std::string ratio(mode.ratio);
    // Pads a short ratio and cuts a long one, so the line keeps its length.
    ratio.resize(4, ' ');
    text += ratio + " ";
    return text;
}

bool mode_can_be_chosen(int index) {
    // The range is tested before the table is read, so any integer may be passed.
    if (index < 0 || index >= video_mode_count || index == display::empty_video_mode) return false;
    const std::uint8_t flags = display::video_modes().modes[static_cast<std::size_t>(index)].mode_flags;
    return (flags & display::mode_unavailable) == 0 && (flags & status_bits) != unsupported;
}

void screen_sizes_window() {
    const model::EditingState& s = model::editing();
    const int current = display::video_modes().current_video_mode;
    ListState list = start_position(current);
    // Follows the selected line from the first move on; until then it is the mode in use, so OK
    // without touching the list asks for that same mode.
    int chosen_mode = current;
    int width = s.main_width, height = s.main_height;

    ui::open_window(299, 190, "Picture & screen sizes");
    draw_window();
    ui::add_buttons(ok_cancel);
    ui::add_input_box(60, 35, size_digits);
    ui::add_input_box(164, 35, size_digits);
    ui::add_area(38, 70, 225, 96);
    ui::add_scroller(271, 69, 97, video_mode_count, list_lines, list.first_mode);
    for (int i = 0; i < list_lines; ++i) ui::add_button(17, 70 + 8 * i, 13, 7, "", 0, true, ui::no_key);
    show_size(width_box, width);
    show_size(height_box, height);
    draw_mode_list(list);
    display::show_cursor();

    int event = 0;
    do {
        event = ui::wait_window_event();
        const platform::Input& in = platform::input();
        if (event == width_box || event == height_box) {
            display::hide_cursor_and_preview();
            if (event == width_box) width = read_size(width_box, width);
            else height = read_size(height_box, height);
            display::show_cursor();
        } else if (event == mode_list) {
            const int line = std::clamp((in.mouse_y - ui::windows().window_y - 70) / 8, 0, list_lines - 1);
            const bool right = in.mouse_buttons.holds(platform::MouseButton::right);
            // A left click on the selected line changes nothing, but a right click there must
            // still copy the mode's size into the boxes.
            if (right || line != list.mode_line) {
                display::hide_cursor_and_preview();
                if (line != list.mode_line) {
                    list.mode_line = line;
                    draw_mode_list(list);
                }
                chosen_mode = list.entry();
                const display::VideoMode& mode = display::video_modes().modes[static_cast<std::size_t>(chosen_mode)];
                // The empty entry has no size to give.
                if (right && mode.width > 0 && mode.height > 0) {
                    width = mode.width;
                    height = mode.height;
                    show_size(width_box, width);
                    show_size(height_box, height);
                }
                display::show_cursor();
            }
            platform::wait_button_change();
        } else if (event == list_scroller) {
            // The selected line keeps its place on the screen while the entries move under it, so
            // scrolling also changes the chosen mode.
            list.first_mode = std::clamp(ui::windows().scroller_value, 0, last_first_mode);
            chosen_mode = list.entry();
            display::hide_cursor_and_preview();
            draw_mode_list(list);
            display::show_cursor();
        } else if (event >= first_mark && event <= last_mark) {
            step_status(list.first_mode + event - first_mark, event - first_mark, ui::windows().event_button == 2);
        }
        // Tried after every event, because keys move the selection too. The scroller is redrawn
        // only when the first line has changed.
        if (ui::move_list_selection(list.first_mode, list.mode_line, in.key_event, list_bounds)) {
            display::hide_cursor_and_preview();
            chosen_mode = list.entry();
            if (ui::Scroller* bar = ui::find_scroller(list_scroller); bar && bar->position != list.first_mode) {
                bar->position = list.first_mode;
                ui::draw_scroller_cursor(*bar);
            }
            draw_mode_list(list);
            display::show_cursor();
        }
    } while (event != cancel && !(event == ok && size_allowed(width, height)));

    ui::close_window();
    if (event == ok) {
        if (display::view().magnifier_on) {
            display::release_button(model::magnifier_button);
            // The new sizes are laid out without the magnifier, whatever the button's release did.
            display::magnifier_off();
        }
        // An unchanged size leaves the picture untouched. The resize comes before the switch of
        // mode, so the screen is set up for the new size.
        if (width != s.main_width || height != s.main_height) tools::resize_picture(width, height);
        if (mode_can_be_chosen(chosen_mode)) {
            display::switch_video_mode(chosen_mode);
        } else {
            platform::signal_error("This screen size cannot be shown on this display");
            // Switching to the mode already in use still runs the switch, as the other branch
            // does, after a possible resize.
            display::switch_video_mode(display::video_modes().current_video_mode);
        }
        display::draw_menu();
        display::redraw_views();
    }
    // Reached after Cancel as well as OK, since the menu button has to come up in both cases.
    display::release_button(screen_size_button);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
