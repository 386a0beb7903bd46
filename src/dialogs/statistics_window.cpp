/*
 * Fills a fixed window with facts read from the platform layer and the editing state. The labels
 * come from a table, and each value is then formatted and printed at hand-set coordinates beside
 * its label, so moving a label means moving its value too. The two text builders depend on no
 * window. After the last value, control passes to end_help_window.
 */
#include "dialogs/statistics_window.h"

#include <array>
#include <cstdio>

#include "colour/menu_colours.h"
#include "dialogs/help_window_end.h"
#include "model/editing_state.h"
#include "ui/message_boxes.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

struct Label {
    int x, y;
    const char* text;
};

constexpr Label labels[] = {
    {10, 19, "Version:"},       {10, 35, "Free memory:"}, {10, 67, "Picture info.:"},
    {18, 75, "Dimensions :"},   {18, 83, "Colors used:"}, {10, 99, "Resolution:"},
    {10, 115, "Scale:"},
};

// Marks every index that occurs in the picture, then counts the marks. Two palette entries of
// identical colour therefore count as two. Without a picture the answer is 0.
int colours_used(const model::EditingState& s) {
    if (!s.main_pixels) return 0;
    std::array<bool, 256> seen{};
    // Both sides are widened before the product, so a large picture cannot overflow int.
    const std::size_t size = static_cast<std::size_t>(s.main_width) * static_cast<std::size_t>(s.main_height);
    for (std::size_t i = 0; i < size; ++i) seen[s.main_pixels[i]] = true;
    int count = 0;
    for (bool used : seen) count += used ? 1 : 0;
    return count;
}

}  // namespace

std::string scale_in_use_text() {
    const platform::Display& d = platform::display();
    if (d.full_screen) return std::to_string(d.output.scale) + " in full screen";
    const int scale = platform::window_scale_in_force();
    std::string text = std::to_string(scale);
    // The fitting setting is tested first, so its own value is never reported as a scale that does
    // not fit.
    if (d.window_scale == platform::fitting_window_scale) text += ", the largest that fits";
    else if (d.window_scale > scale) text += " (" + std::to_string(d.window_scale) + " does not fit)";
    return text;
}

std::string format_free_memory(std::uint64_t bytes) {
    constexpr std::uint64_t kilo = 1024, mega = kilo * 1024, giga = mega * 1024;
    char text[48];
    const double n = static_cast<double>(bytes);
    // Each unit starts exactly at its power of 1024: 1023 gives "1023 bytes" and 1536 gives "1.50
    // KBytes". Rounding comes after the choice of unit, so 1048575 still reads "1024.00 KBytes".
    if (bytes < kilo) std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    else if (bytes < mega) std::snprintf(text, sizeof text, "%.2f KBytes", n / static_cast<double>(kilo));
    else if (bytes < giga) std::snprintf(text, sizeof text, "%.2f MBytes", n / static_cast<double>(mega));
    else std::snprintf(text, sizeof text, "%.2f GBytes", n / static_cast<double>(giga));
    return text;
}

void statistics_window() {
    const auto& c = colour::menu_colours();
    const model::EditingState& s = model::editing();
    const platform::Display& screen = platform::display();
    ui::open_window(310, 174, "Statistics");
    ui::draw_raised_frame(8, 17, 294, 132);
    // One pixel inside the frame on every side, so the fill leaves the frame's edge visible.
    ui::window_fill(9, 18, 292, 130, c.menu_black);
    for (const Label& label : labels) ui::window_text(label.x, label.y, label.text, c.menu_white, c.menu_black);

    const auto value = [&](int x, int y, const std::string& text) { ui::window_text(x, y, text, c.menu_light, c.menu_black); };
    char text[48];
    value(82, 19, platform::program_title);
    value(114, 35, format_free_memory(platform::free_memory()));
    std::snprintf(text, sizeof text, "%dx%d", s.main_width, s.main_height);
    value(122, 75, text);
    std::snprintf(text, sizeof text, "%d", colours_used(s));
    value(122, 83, text);
    std::snprintf(text, sizeof text, "%dx%d", screen.screen_width, screen.screen_height);
    value(106, 99, text);
    value(66, 115, scale_in_use_text());

    end_help_window();
}

}  // namespace kelvra::dialogs
