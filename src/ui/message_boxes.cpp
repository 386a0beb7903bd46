#include "ui/message_boxes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "colour/menu_colours.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/skin.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::ui {

namespace {

constexpr int grad_rectangles_button = 13;
constexpr int text_button = 20;

constexpr platform::KeyCode key_o = 'O';

// The message boxes: their lines from y = 20, 10 pixels apart, the buttons 7 pixels below them.
constexpr int first_line_y = 20;
constexpr int line_spacing = 10;
constexpr int box_margin = 10;
constexpr int box_height_without_lines = 50;
constexpr int smallest_box_width = 120;

struct TextLine {
    int x, y;
    const char* text;
};

// Waits for a choice: a positive event, or one of the keys that count as an answer (their
// results given beside them). Leaves the window open.
int wait_for_answer(platform::KeyCode key_a = 0, int result_a = 0, platform::KeyCode key_b = 0, int result_b = 0) {
    for (;;) {
        const int event = wait_window_event();
        const platform::KeyCode key = platform::input().key_event;
        // Answer keys are tested before the event, so they work even when no control reports them.
        // A key of 0 marks an unused pair and must not match an event without a key.
        if (key_a != 0 && key == key_a) return result_a;
        if (key_b != 0 && key == key_b) return result_b;
        if (event > 0) return event;
    }
}

// A notice: lines of text and one OK button; Return, Escape and O close it.
void notice(int width, std::string_view title, std::initializer_list<TextLine> lines) {
    const auto& c = colour::menu_colours();
    open_window(width, 76, title);
    for (const TextLine& line : lines) window_text(line.x, line.y, line.text, c.menu_black, c.menu_light);
    add_button((width - 40) / 2, 53, 40, 14, "OK", 1, true, vk_return);
    display::show_cursor();
    // Each way out means the same here, so the result is dropped.
    wait_for_answer(vk_escape, 1, key_o, 1);
    // Showing the cursor again is left to the callers, which may release buttons first.
    close_window();
}

// The lines a box shows of its texts: each text broken to fit the screen, as many lines as the
// screen has room for, the last of them ending in "..." when some are left out. Before there is
// a screen nothing is broken or left out.
std::vector<std::string> box_lines(const std::vector<std::string_view>& texts) {
    const platform::Display& screen = platform::display();
    const std::size_t columns = screen.screen_width >= 2 * box_margin + 8
                                    ? static_cast<std::size_t>((screen.screen_width - 2 * box_margin) / 8)
                                    : std::string_view::npos;
    std::vector<std::string> lines;
    for (const std::string_view text : texts) {
        std::vector<std::string> broken = message_lines(text, columns);
        lines.insert(lines.end(), std::make_move_iterator(broken.begin()), std::make_move_iterator(broken.end()));
    }
    const int height_for_lines = screen.screen_height - box_height_without_lines;
    const std::size_t room = height_for_lines >= line_spacing ? static_cast<std::size_t>(height_for_lines / line_spacing)
                                                              : std::string_view::npos;
    if (lines.size() > room) {
        lines.resize(room);
        std::string& last = lines.back();
        last.resize(std::min(last.size(), columns > 3 ? columns - 3 : 0));
        last += "...";
    }
    return lines;
}

// Each line centred (the questions and warnings), or the lines as one block centred as a whole
// (a message whose lines run on as one text).
enum class Alignment { centred, block };

struct OpenBox {
    int width;
    int buttons_y;  // the row of its buttons, under the last line
};

// Opens the box of `lines` under `title`, as wide as its longest line or its title and never
// wider than the screen.
OpenBox open_message_box(std::string_view title, const std::vector<std::string>& lines, Alignment alignment) {
    std::size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    const int longest = static_cast<int>(std::max(widest, title.size()));
    const int width = std::min(std::max(8 * longest + 2 * box_margin, smallest_box_width),
                               std::max(platform::display().screen_width, smallest_box_width));
    const int line_count = static_cast<int>(lines.size());
    const int height = box_height_without_lines + line_spacing * line_count;
    open_window(width, height, title);
    const auto& c = colour::menu_colours();
    const int block_x = (width - 8 * static_cast<int>(widest)) / 2;
    for (int i = 0; i < line_count; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const int x = alignment == Alignment::centred ? width / 2 - 4 * static_cast<int>(line.size()) : block_x;
        window_text(x, first_line_y + line_spacing * i, line, c.menu_black, c.menu_light);
    }
    return {width, height - 23};
}

// An OK button under the lines; OK, Return, Escape and O close the box.
void wait_for_ok(const OpenBox& box) {
    add_button(box.width / 2 - 20, box.buttons_y, 40, 14, "OK", 1, true, vk_return);
    display::show_cursor();
    wait_for_answer(vk_escape, 1, key_o, 1);
    close_window();
    display::show_cursor();
}

bool ask(const std::vector<std::string_view>& texts) {
    const OpenBox box = open_message_box("Confirmation", box_lines(texts), Alignment::centred);
    const int yes = add_button(box.width / 3 - 20, box.buttons_y, 40, 14, "Yes", 1, true, 'Y');
    const int no = add_button(2 * box.width / 3 - 20, box.buttons_y, 40, 14, "No", 1, true, 'N');
    display::show_cursor();
    const int answer = wait_for_answer(vk_return, yes, vk_escape, no);
    close_window();
    display::show_cursor();
    return answer == yes;
}

void tell(const std::vector<std::string_view>& texts) {
    wait_for_ok(open_message_box("Warning!", box_lines(texts), Alignment::centred));
}

std::vector<std::string_view> views(const std::vector<std::string>& lines) {
    return {lines.begin(), lines.end()};
}

}  // namespace

bool confirm(std::string_view text) { return ask({text}); }

void warn(std::string_view text) { tell({text}); }

bool confirm_lines(const std::vector<std::string>& lines) { return ask(views(lines)); }

void warn_lines(const std::vector<std::string>& lines) { tell(views(lines)); }

std::vector<std::string> message_lines(std::string_view text, std::size_t columns) {
    std::vector<std::string> lines;
    columns = std::max<std::size_t>(columns, 1);
    for (;;) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        do {
            std::size_t cut = line.size();
            std::size_t next = cut;
            if (line.size() > columns) {
                const std::size_t space = line.rfind(' ', columns);
                cut = space != std::string_view::npos && space > 0 ? space : columns;
                next = space != std::string_view::npos && space > 0 ? space + 1 : columns;
            }
            lines.emplace_back(line.substr(0, cut));
            line.remove_prefix(next);
        } while (!line.empty());
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void message_window(std::string_view title, std::string_view text) {
    const std::vector<std::string> lines = box_lines({text});
    // The click that led here must not press OK before the box has been read.
    if (platform::input().mouse_buttons.any()) platform::wait_button_change();
    // A message's lines run on as one text, so they stand as a block, not each centred.
    wait_for_ok(open_message_box(title, lines, Alignment::block));
}

bool show_error(const std::string& text) {
    const platform::Display& screen = platform::display();
    if (!screen.ready || !screen.frame_buffer || !display::skin().loaded) return false;
    message_window("Error", text);
    return true;
}

void show_file_notices() {
    std::vector<std::string>& notices = settings::file_notices();
    const std::vector<std::string> shown = std::move(notices);
    notices.clear();
    for (const std::string& text : shown) warn(text);
}

void not_available_window() {
    notice(160, "Not available yet!",
           {{8, 20, "This function will"}, {12, 28, "be implemented in"}, {16, 36, "a later version."}});
    display::release_button(grad_rectangles_button);
    display::release_button(text_button);
    display::show_cursor();
}

void not_enough_memory_window() {
    notice(216, "Not enough memory!",
           {{8, 20, "Please consult the manual"}, {24, 28, "to know how to obtain"}, {36, 36, "more memory space."}});
    display::show_cursor();
}

}  // namespace kelvra::ui
