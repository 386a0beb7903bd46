#include "ui/message_boxes.h"

#include <algorithm>
#include <vector>

#include "colour/menu_colours.h"
#include "core/menu_buttons.h"
#include "display/cursor.h"
#include "settings/settings.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::ui {

namespace {

constexpr int grad_rectangles_button = 13;
constexpr int text_button = 20;

constexpr platform::KeyCode key_o = 'O';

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
    wait_for_answer(vk_escape, 1, key_o, 1);
    close_window();
}

// The box of confirm and warn: the text centred above the buttons, a line for each "\n" in it, each
// cut to what the screen can show. Returns the box's width and sets the row of its buttons.
int open_message_box(std::string_view title, std::string_view text, int& button_y) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const std::size_t fits = static_cast<std::size_t>(std::max(platform::display().screen_width - 20, 0) / 8);
    std::size_t longest = 0;
    for (std::string_view& line : lines) {
        line = line.substr(0, fits);
        longest = std::max(longest, line.size());
    }
    const int width = std::max(8 * static_cast<int>(longest) + 20, 120);
    const int more = 8 * (static_cast<int>(lines.size()) - 1);
    open_window(width, 60 + more, title);
    const auto& c = colour::menu_colours();
    for (std::size_t i = 0; i < lines.size(); ++i)
        window_text(width / 2 - 4 * static_cast<int>(lines[i].size()), 20 + 8 * static_cast<int>(i), lines[i],
                    c.menu_black, c.menu_light);
    button_y = 37 + more;
    return width;
}

}  // namespace

bool confirm(std::string_view text) {
    int button_y = 0;
    const int width = open_message_box("Confirmation", text, button_y);
    const int yes = add_button(width / 3 - 20, button_y, 40, 14, "Yes", 1, true, 'Y');
    const int no = add_button(2 * width / 3 - 20, button_y, 40, 14, "No", 1, true, 'N');
    display::show_cursor();
    const int answer = wait_for_answer(vk_return, yes, vk_escape, no);
    close_window();
    display::show_cursor();
    return answer == yes;
}

void warn(std::string_view text) {
    int button_y = 0;
    const int width = open_message_box("Warning!", text, button_y);
    add_button(width / 2 - 20, button_y, 40, 14, "OK", 1, true, vk_return);
    display::show_cursor();
    wait_for_answer(vk_escape, 1, key_o, 1);
    close_window();
    display::show_cursor();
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
    core::release_button(grad_rectangles_button);
    core::release_button(text_button);
    display::show_cursor();
}

void not_enough_memory_window() {
    notice(216, "Not enough memory!",
           {{8, 20, "Please consult the manual"}, {24, 28, "to know how to obtain"}, {36, 36, "more memory space."}});
    display::show_cursor();
}

}  // namespace kelvra::ui
