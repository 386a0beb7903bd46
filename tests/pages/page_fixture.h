// The program through the headless backend, with clicks on the menu buttons of the page commands
// and a quick way to make a change to the main page that the user could make too.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "display/menu_bar.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"

namespace kelvra::pages {

inline constexpr int spare_page_button = 24;
inline constexpr int clear_button = 28;
inline constexpr int undo_button = 30;
inline constexpr int kill_button = 31;
inline constexpr platform::MouseButton left_click = platform::MouseButton::left;
inline constexpr platform::MouseButton right_click = platform::MouseButton::right;

class PageTest : public testing::ProgramTest {
protected:
    // Queues a click on a menu button.
    void queue_click(int n, platform::MouseButton mouse_button) { testing::click_menu_button(backend(), n, mouse_button); }
    // Runs `check` at its place in the script, inside whatever window is open by then.
    void queue_check(std::function<void()> check) {
        backend().queue_call(std::move(check));
        backend().end_batch();
    }
    void queue_key(int code) {
        backend().type_key(code);
        backend().end_batch();
    }
    void click(int n, platform::MouseButton mouse_button) {
        queue_click(n, mouse_button);
        run();
    }
    // "Clear with backcolor": a change of the whole main page, with its backup.
    void paint_all(std::uint8_t colour) {
        model::editing().back_colour = colour;
        click(clear_button, right_click);
    }
    std::uint8_t picture_colour() const { return model::editing().main_pixels[0]; }
};

}  // namespace kelvra::pages
