#include "tools/resize_picture.h"

#include <algorithm>
#include <functional>
#include <string>

#include "display/cursor.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/picture_size.h"
#include "pages/page_list.h"
#include "pages/whole_page.h"
#include "ui/message_boxes.h"

namespace kelvra::tools {

namespace {

// A refusal told with the cursor shown while its window is open.
bool refuse(const std::function<void()>& tell) {
    display::show_cursor();
    tell();
    display::hide_cursor_and_preview();
    return false;
}

}  // namespace

bool resize_picture(int width, int height) {
    model::EditingState& s = model::editing();
    if (const std::string problem = model::picture_size_problem(width, height); !problem.empty())
        return refuse([&] { ui::warn(problem); });
    if (!pages::new_main_page(true, width, height)) return refuse(ui::not_enough_memory_window);
    // The picture that was current is now the first page behind the new one.
    const model::PageList& list = s.main_pages;
    if (const std::uint8_t* pixels = model::whole_page_behind(list)) {
        const model::Page& old = list.pages[1];
        const pages::Block block{0, 0, 0, 0, std::min(old.width, width), std::min(old.height, height)};
        pages::copy_block(pixels, old.width, s.main_pixels, width, block);
    }
    s.main_modified = true;
    return true;
}

}  // namespace kelvra::tools
