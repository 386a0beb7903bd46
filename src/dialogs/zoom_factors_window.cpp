#include "dialogs/zoom_factors_window.h"

#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "tools/magnifier_operation.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

constexpr int magnifier_area_operation = 17;

// Cancel, then one button per factor of the view's zoom list, in its order.
constexpr ui::ButtonRow zoom_buttons[] = {
    {45, 88, 51, 14, "Cancel", 0, ui::vk_escape},
    {9, 25, 27, 14, "x2", 0, ui::vk_f1},        {41, 25, 27, 14, "x3", 0, ui::vk_f1 + 1},
    {73, 25, 27, 14, "x4", 0, ui::vk_f1 + 2},   {105, 25, 27, 14, "x5", 0, ui::vk_f1 + 3},
    {9, 45, 27, 14, "x6", 0, ui::vk_f1 + 4},    {41, 45, 27, 14, "x8", 0, ui::vk_f1 + 5},
    {73, 45, 27, 14, "x10", 0, ui::vk_f1 + 6},  {105, 45, 27, 14, "x12", 0, ui::vk_f1 + 7},
    {9, 65, 27, 14, "x14", 0, ui::vk_f1 + 8},   {41, 65, 27, 14, "x16", 0, ui::vk_f1 + 9},
    {73, 65, 27, 14, "x18", 0, ui::vk_f1 + 10}, {105, 65, 27, 14, "x20", 0, ui::vk_f1 + 11},
};
constexpr int cancel = 1;
static_assert(std::size(zoom_buttons) == display::zoom_factors.size() + 1);

}  // namespace

void zoom_factors_window() {
    display::View& v = display::view();
    ui::open_window(141, 114, "Zoom factors");
    ui::add_button(zoom_buttons[0]);
    for (std::size_t i = 1; i < std::size(zoom_buttons); ++i)
        add_button(zoom_buttons[i], static_cast<int>(i) - 1 != v.zoom_index);
    display::show_cursor();
    int choice = 0;
    while (choice <= 0) choice = ui::wait_window_event();
    if (choice != cancel) {
        // The window counts the whole screen as picture area; the new factor is laid out for the
        // views as they are without it.
        display::MenuBar& bar = display::menu_bar();
        const int window_menu_top = bar.menu_top;
        bar.menu_top = ui::windows().menu_top_at_open;
        display::set_zoom(choice - 2);
        bar.menu_top = window_menu_top;
    }
    ui::close_window();
    // Without a magnifier to change, Cancel lets the button go and a factor opens the magnifier.
    const bool magnifying = v.magnifier_on || model::editing().current_operation == magnifier_area_operation;
    if (!magnifying && choice == cancel) display::release_button(model::magnifier_button);
    display::show_cursor();
    if (!magnifying && choice != cancel) tools::press_magnifier_button_from_window();
}

}  // namespace kelvra::dialogs
