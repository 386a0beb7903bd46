/*
 * Turns clicks, drags, keys and shortcuts into events queued on the headless backend, for tests
 * that operate windows. SetUp starts the program, the input helpers and check() append to one
 * script in call order, and run() lets the main loop play it. The key binding in shortcut(),
 * however, is written at once, not when the script plays. screen_contents() also reads at once, so
 * it belongs inside a check to see an open window.
 */
#include "dialogs/window_fixture.h"

#include "display/menu_bar.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "settings/keyboard_shortcuts.h"
#include "support/mouse_script.h"

namespace kelvra::testing {

namespace {

constexpr int shift = 0x10, backspace = 8, enter = 13;

}  // namespace

void EffectWindowTest::SetUp() {
    ProgramTest::SetUp();
    start();
}

void EffectWindowTest::drag(int x1, int y1, int x2, int y2, platform::MouseButton button) {
    testing::drag(backend(), {{x1, y1}, {x2, y2}}, button);
}

void EffectWindowTest::press_menu_button(int n, platform::MouseButton button) {
    // The position is read now and the click is played later, so the menu must not move in
    // between.
    const model::MenuButton& b = model::menu_buttons()[static_cast<std::size_t>(n)];
    const int top = display::menu_bar().menu_top;
    // The lower-right triangles are hit near their bottom-right corner, the others in the middle.
    if (b.shape == model::shape_lower_right) click(b.x + b.width_m1 - 2, top + b.y + b.height_m1 - 2, button);
    else if (b.shape == model::shape_upper_left) click(b.x + 2, top + b.y + 2, button);
    else click(b.x + b.width_m1 / 2, top + b.y + b.height_m1 / 2, button);
}

void EffectWindowTest::key(int code, char character) { backend().type_key(code, character); }

void EffectWindowTest::shifted_key(int code) {
    // Shift goes down in a batch that ends before the key is typed, and is released only after it.
    backend().press_key(shift);
    backend().end_batch();
    backend().type_key(code);
    backend().release_key(shift);
    backend().end_batch();
}

void EffectWindowTest::shortcut(int index) {
    // A letter of its own, taken from any other special action that had it.
    const platform::KeyCode letter = 'A' + static_cast<platform::KeyCode>(index % 26);
    // Indexes with the same remainder share a letter: 2 and 54 both give C. If both are bound
    // before one run(), the later takes the letter from the earlier.
    auto& special = settings::keyboard_shortcuts().special_shortcuts;
    for (auto& k : special)
        if (k == letter) k = 0;
    special[static_cast<std::size_t>(index)] = letter;
    backend().type_key(static_cast<int>(letter));
}

void EffectWindowTest::type_number(int x, int y, int value) {
    click(x + 4, y + 4);
    for (int i = 0; i < 4; ++i) key(backspace);
    // A digit's character code is also its virtual-key code, so c serves as both.
    for (char c : std::to_string(value)) key(c, c);
    key(enter);
}

void EffectWindowTest::check(std::function<void()> test) { backend().queue_call(std::move(test)); }

void EffectWindowTest::run() {
    // Lets a test call run() more than once, as a quit request left from before would still be
    // set.
    model::editing().quit_requested = false;
    ProgramTest::run();
}

std::vector<std::uint8_t> EffectWindowTest::screen_contents() {
    const platform::Display& d = platform::display();
    std::vector<std::uint8_t> all;
    for (int y = 0; y < d.screen_height; ++y) {
        const std::uint8_t* row = platform::frame_buffer_row(y);
        all.insert(all.end(), row, row + d.screen_width);
    }
    return all;
}

std::string EffectWindowTest::first_difference(const std::vector<std::uint8_t>& now,
                                               const std::vector<std::uint8_t>& before) {
    if (now.size() != before.size()) return "the screen changed its size";
    const int width = platform::display().screen_width;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != before[i])
            return std::to_string(static_cast<int>(i) % width) + ", " + std::to_string(static_cast<int>(i) / width) +
                   ": " + std::to_string(now[i]) + " instead of " + std::to_string(before[i]);
    return {};
}

void EffectWindowTest::use_grey_palette() {
    model::EditingState& s = model::editing();
    for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = {i, i, i};
}

}  // namespace kelvra::testing
