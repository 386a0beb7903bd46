#include "pages/spare_page.h"

#include <algorithm>
#include <utility>

#include "display/cursor.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/menu_buttons.h"
#include "pages/current_page.h"
#include "pages/page_list.h"
#include "platform/platform.h"

namespace kelvra::pages {

namespace {

using model::spare_page_button;

// Lays out the view that came back with the pictures; its positions were valid for its picture.
void show_exchanged_view() {
    display::View& v = display::view();
    // Made when the page was; a screen mode changed since may have shrunk it.
    display::make_line_buffer_room(model::editing().main_width);
    display::layout_views();
    display::screen_driver().preview_pixel =
        v.magnifier_on ? display::preview_pixel_magnified : display::preview_pixel_main;
    display::compute_limits();
    display::update_paintbrush_position();
}

}  // namespace

void exchange_pages() {
    model::EditingState& s = model::editing();
    display::hide_cursor_and_preview();
    model::store_working_set(model::PageKind::main);
    model::store_working_set(model::PageKind::spare);
    model::settle_change(s.main_pages, s.spare_pages);
    model::settle_change(s.spare_pages, s.main_pages);
    std::swap(s.main_pages, s.spare_pages);
    model::load_working_set(model::PageKind::main);
    model::load_working_set(model::PageKind::spare);
    std::swap(display::view(), display::spare_view());
    platform::set_window_title(s.main_file_name);
    repoint_backup();
    show_exchanged_view();
    show_new_current_page(spare_page_button);
    display::show_cursor();
}

}  // namespace kelvra::pages
