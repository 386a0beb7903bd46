/*
 * Turns the constant mode table into the run-time list, flags the entries the desktop cannot hold,
 * and switches the screen to one of them. build_video_modes has to run first, because
 * switch_video_mode takes its sizes from the list and not from the table. A switch sets the screen
 * size, then the line buffer and the display, then whatever is measured from that size: menu,
 * mouse and views. Asking for the current mode skips the rebuild but still scrolls the view back
 * to the origin.
 */
#include "display/video_modes.h"

#include <algorithm>
#include <cstring>

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::display {

namespace {

struct ModeRow {
    int width, height;
    std::uint8_t kind;
    const char* ratio;
    int refresh;
};

// A row's position is its mode index, so rows cannot be moved or removed without changing
// empty_video_mode and default_video_mode. The row of zeros fills index 60 and keeps 1280 x 1024
// at 61.
constexpr ModeRow mode_table[video_mode_count] = {
    {320, 200, mode_mcga, "0.85", 71},   {320, 224, mode_x, "1.20", 51},      {320, 240, mode_x, "1.00", 60},
    {320, 256, mode_x, "1.10", 58},      {320, 270, mode_x, "1.15", 64},      {320, 282, mode_x, "1.20", 52},
    {320, 300, mode_x, "1.20", -49},     {320, 360, mode_x, "1.65", 71},      {320, 400, mode_x, "1.70", 71},
    {320, 448, mode_x, "2.20", 51},      {320, 480, mode_x, "2.00", 60},      {320, 512, mode_x, "2.20", 58},
    {320, 540, mode_x, "2.25", 64},      {320, 564, mode_x, "2.40", 59},      {320, 600, mode_x, "2.80", 51},
    {360, 200, mode_x, "0.80", 72},      {360, 224, mode_x, "1.10", 51},      {360, 240, mode_x, "0.90", 61},
    {360, 256, mode_x, "1.00", 57},      {360, 270, mode_x, "0.95", 57},      {360, 282, mode_x, "1.10", 52},
    {360, 300, mode_x, "1.10", -49},     {360, 360, mode_x, "1.50", 72},      {360, 400, mode_x, "1.60", 72},
    {360, 448, mode_x, "2.20", 51},      {360, 480, mode_x, "1.80", 61},      {360, 512, mode_x, "2.00", 57},
    {360, 540, mode_x, "1.85", 57},      {360, 564, mode_x, "2.20", 60},      {360, 600, mode_x, "2.40", 45},
    {400, 200, mode_x, "0.75", 68},      {400, 224, mode_x, "1.00", 49},      {400, 240, mode_x, "0.85", 58},
    {400, 256, mode_x, "0.90", 55},      {400, 270, mode_x, "0.90", 54},      {400, 282, mode_x, "1.00", 50},
    {400, 300, mode_x, "1.00", -46},     {400, 360, mode_x, "1.40", 68},      {400, 400, mode_x, "1.50", 67},
    {400, 448, mode_x, "1.95", 49},      {400, 480, mode_x, "1.70", 58},      {400, 512, mode_x, "1.80", 55},
    {400, 540, mode_x, "1.90", 54},      {400, 564, mode_x, "2.00", 57},      {400, 600, mode_x, "2.20", 43},
    {640, 224, mode_xvesa, "0.60", 0},   {640, 240, mode_xvesa, "0.50", 0},   {640, 256, mode_xvesa, "0.55", 0},
    {640, 270, mode_xvesa, "0.60", 0},   {640, 300, mode_xvesa, "0.60", 0},   {640, 350, mode_xvesa, "0.75", 0},
    {640, 400, mode_vesa, "0.85", 0},    {640, 448, mode_xvesa, "1.20", 0},   {640, 480, mode_vesa, "1.00", 0},
    {640, 512, mode_xvesa, "1.10", 0},   {640, 540, mode_xvesa, "1.15", 0},   {640, 564, mode_xvesa, "1.25", 0},
    {640, 600, mode_xvesa, "1.45", 0},   {800, 600, mode_vesa, "1.00", 0},    {1024, 768, mode_vesa, "1.00", 0},
    {0, 0, 0, "", 0},                    {1280, 1024, mode_vesa, "1.00", 0},
};

VideoModes state;

}  // namespace

VideoModes& video_modes() { return state; }
void reset_video_modes() { state = VideoModes{}; }

void build_video_modes() {
    for (int i = 0; i < video_mode_count; ++i) {
        const ModeRow& row = mode_table[i];
        VideoMode& mode = state.modes[i];
        // Clears the flags too, both the user's mark and the unavailable bit, so marks have to be
        // set after this function has run.
        mode = VideoMode{};
        mode.width = row.width;
        mode.height = row.height;
        mode.mode_kind = row.kind;
        // Copies at most four characters; the fifth byte is still zero from the reset above, which
        // ends the string even when "0.85" fills the other four.
        std::strncpy(mode.ratio, row.ratio, sizeof mode.ratio - 1);
        mode.refresh = row.refresh;
    }
}

void mark_video_modes() {
    // Stays 0 x 0 when there is no backend, and then every mode is flagged unavailable.
    int desktop_width = 0, desktop_height = 0;
    if (platform::backend()) platform::backend()->desktop_size(desktop_width, desktop_height);
    for (int i = 0; i < video_mode_count; ++i) {
        VideoMode& mode = state.modes[i];
        // A mode exactly as large as the desktop fits. On a 1280 x 800 desktop 1024 x 768 passes,
        // while 1280 x 1024 fails on its height.
        const bool fits = i != empty_video_mode && mode.width > 0 && mode.width <= desktop_width &&
                          mode.height <= desktop_height;
        // Changes bit 7 alone, so the user's mark survives: 0x82 becomes 0x02 when the mode fits,
        // and 0x02 becomes 0x82 when it does not.
        mode.mode_flags = static_cast<std::uint8_t>(fits ? mode.mode_flags & ~mode_unavailable
                                                         : mode.mode_flags | mode_unavailable);
    }
}

bool switch_video_mode(int index) {
    // Guards the array access below. The unavailable flag is not looked at, so choosing among the
    // modes that fit is up to the caller.
    if (index < 0 || index >= video_mode_count || index == empty_video_mode) return false;
    platform::Display& screen = platform::display();
    // current_video_mode starts at -1, so the first switch to a valid index does the full rebuild.
    if (index != state.current_video_mode) {
        const VideoMode& mode = state.modes[static_cast<std::size_t>(index)];
        // The size goes into the shared display record before init_display, which is passed
        // nothing but the full-screen choice.
        screen.screen_width = mode.width;
        screen.screen_height = mode.height;
        // The line buffer has to hold a full row of whichever is wider, picture or screen: a 1000
        // pixel picture on a 640 pixel screen needs 1000 bytes.
        install_screen_driver(std::max(model::editing().main_width, screen.screen_width));
        if (!platform::init_display(settings::settings().full_screen != 0)) return false;
        // The new frame buffer holds no cursor to take away.
        cursor().shown = false;
        mark_video_modes();
        platform::set_palette(model::editing().main_palette);
        // Set after init_display has succeeded, so a mode that failed is not taken for the current
        // one and can be tried again.
        state.current_video_mode = index;
        set_menu_geometry();
        // This extent depends on the screen width, so it is worked out anew for each mode.
        model::menu_buttons()[model::palette_button].width_m1 = screen.screen_width - palette_strip_x;
        scroll_palette_to_fore();
        // The old position could lie outside a smaller screen; 640 x 480 puts the mouse at (320,
        // 240).
        platform::set_mouse_position(screen.screen_width / 2, screen.screen_height / 2);
        // The spare view's scroll position was chosen for the old screen size, so it starts again
        // from the origin.
        View& spare = spare_view();
        spare.scroll_x = 0;
        spare.scroll_y = 0;
        spare.magnifier_on = false;
    }
    screen_driver().preview_pixel = preview_pixel_main;
    View& v = view();
    v.scroll_x = 0;
    v.scroll_y = 0;
    // The order counts: layout_views settles the scroll positions and the magnifier's size,
    // compute_limits derives the visible rectangle from them, and the paintbrush position adds the
    // scroll to the mouse position.
    layout_views();
    compute_limits();
    update_paintbrush_position();
    return true;
}

}  // namespace kelvra::display
