/*
 * Puts a page held in memory behind the program's global editing state, so that painting code runs
 * on a few pixels and the result can be read back as text. The constructor resets the global
 * modules, then points the state at its own buffers and opens the drawing limits to the page
 * edges; the destructor resets them again. The state holds raw pointers into these buffers, so the
 * object must outlive the painting, and two alive at once would overwrite each other's setup.
 */
#include "effects/small_picture.h"

#include "colour/colour_matching.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "effects/grid.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::testing {

namespace {

// `size` decides the length: missing values stay 0, surplus ones are dropped, and each is cut to
// eight bits, so 256 would become 0.
std::vector<std::uint8_t> bytes(std::size_t size, const std::vector<int>& values) {
    std::vector<std::uint8_t> out(size, 0);
    for (std::size_t i = 0; i < values.size() && i < size; ++i) out[i] = static_cast<std::uint8_t>(values[i]);
    return out;
}

void reset_everything() {
    model::reset_editing();
    effects::reset_drawing_modes();
    display::reset_view();
    display::reset_screen_driver();
    settings::reset_settings();
    colour::reset_colour_matching();
    platform::reset_platform();
}

}  // namespace

SmallPicture::SmallPicture(int width, int height, const std::vector<int>& pixels)
    : width_(width), height_(height), page_(bytes(static_cast<std::size_t>(width * height), pixels)) {
    reset_everything();
    model::EditingState& s = model::editing();
    s.main_pixels = page_.data();
    s.main_width = width;
    s.main_height = height;
    for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = {i, i, i};
    s.smear_buffer.reset(new std::uint8_t[model::paintbrush_capacity * model::paintbrush_capacity]());
    display::View& v = display::view();
    v.limit_right = width - 1;
    v.limit_bottom = height - 1;
    v.snap_to_grid = effects::snap_paintbrush_to_grid;
}

// The body runs before the vectors are destroyed, so the globals are reset while the pages still
// exist.
SmallPicture::~SmallPicture() { reset_everything(); }

std::string SmallPicture::text() const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
        if (y > 0) out += '/';
        for (int x = 0; x < width_; ++x) {
            if (x > 0) out += ' ';
            out += std::to_string(page_[static_cast<std::size_t>(y * width_ + x)]);
        }
    }
    return out;
}

void SmallPicture::set_spare(int width, int height, const std::vector<int>& pixels) {
    spare_ = bytes(static_cast<std::size_t>(width * height), pixels);
    model::EditingState& s = model::editing();
    // Taken after the assignment above, which can replace the vector's storage.
    s.spare_pixels = spare_.data();
    s.spare_width = width;
    s.spare_height = height;
}

void SmallPicture::set_backup(const std::vector<int>& pixels) {
    backup_ = bytes(page_.size(), pixels);
    model::editing().backup_pixels = backup_.data();
}

// The editing state owns these cells, unlike the pages. The handle goes back to (0, 0), so a test
// wanting another one sets it afterwards.
void SmallPicture::set_brush(int width, int height, const std::vector<int>& pixels) {
    model::Brush& brush = model::editing().brush;
    brush.pixels.reset(new std::uint8_t[static_cast<std::size_t>(width * height)]());
    for (std::size_t i = 0; i < pixels.size() && i < static_cast<std::size_t>(width * height); ++i)
        brush.pixels[i] = static_cast<std::uint8_t>(pixels[i]);
    brush.width = width;
    brush.height = height;
    brush.handle_x = brush.handle_y = 0;
}

}  // namespace kelvra::testing
