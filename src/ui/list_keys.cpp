/*
 * Turns a navigation key into a new selected line and first entry, moving the line within the view
 * before scrolling.
 */
#include "ui/list_keys.h"

namespace kelvra::ui {
namespace {

constexpr platform::KeyCode key_page_up = 0x21, key_page_down = 0x22, key_end = 0x23, key_home = 0x24,
                            key_up = 0x26, key_down = 0x28;

}  // namespace

bool move_list_selection(int& top, int& line, platform::KeyCode key, const ListBounds& list) {
    // Serves as both the last line's index and the page step, so consecutive pages share one
    // entry.
    const int page = list.lines - 1;
    switch (key) {
    case key_up:
        if (line > 0) --line;
        else if (top > 0) --top;
        return true;
    case key_down:
        if (line < page) ++line;
        else if (top < list.last_top) ++top;
        return true;
    case key_page_up:
        if (line > 0) line = 0;
        else top = top < list.lines ? 0 : top - page;
        return true;
    case key_page_down:
        if (line < page) line = page;
        else top = top < list.page_down_below ? top + page : list.last_top;
        return true;
    case key_home:
        top = line = 0;
        return true;
    case key_end:
        top = list.last_top;
        line = page;
        return true;
    default:
        return false;
    }
}

}  // namespace kelvra::ui
