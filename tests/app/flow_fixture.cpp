/*
 * Starts the program on a temporary folder of pictures and turns clicks, typed text and picture
 * descriptions into backend events and PNG files. Both the page's directory and the file
 * selector's are pointed at that folder once the program has started.
 */
#include "app/flow_fixture.h"

#include <cctype>

#include "files/selector_state.h"
#include "model/editing_state.h"
#include "support/mouse_script.h"

namespace kelvra::testing {

void FlowTest::SetUp() {
    ProgramTest::SetUp();
    start();
    files::selector_state().directory = pictures_.path().string();
    model::editing().main_directory = pictures_.path().string();
}

void FlowTest::click(int x, int y, platform::MouseButton button) {
    click_at(backend(), {x, y}, button);
}

void FlowTest::type(std::string_view text) {
    // Letters and digits use their upper-case character as key code, so 'a' goes out as key 0x41
    // with the character 'a'; the dot and the underscore need codes of their own.
    for (char c : text) {
        int code = std::toupper(static_cast<unsigned char>(c));
        if (c == '.') code = 0xBE;
        if (c == '_') code = 0xBD;
        backend().type_key(code, c);
    }
}

void FlowTest::write_picture(const std::string& name, int width, int height, const std::vector<int>& colours) {
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    for (int i = 0; i < width * height; ++i) layout.samples.push_back(colours[static_cast<std::size_t>(i) % colours.size()]);
    for (int c = 0; c < 256; ++c) {
        layout.palette.push_back(static_cast<std::uint8_t>(c));
        // The cast wraps from entry 128 on: entry 200 gets green 400 - 256 = 144.
        layout.palette.push_back(static_cast<std::uint8_t>(2 * c));
        layout.palette.push_back(static_cast<std::uint8_t>(255 - c));
    }
    write_png_file(pictures_.file(name), layout);
}

}  // namespace kelvra::testing
