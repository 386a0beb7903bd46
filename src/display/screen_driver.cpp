/*
 * Draws into the platform's frame buffer: picture parts, brushes, single preview points, inverted
 * lines and rows of ready pixels, at normal size or magnified. Drawing calls generally cut their
 * area to the screen, write the bytes and then mark the touched rectangle dirty. Magnified bitmaps
 * go through one shared row loop that widens a source row into a line buffer and writes it several
 * times. The picture and the brush are only read. The shared state holds the line buffer and the
 * function used for preview points, both set by install_screen_driver.
 */
#include "display/screen_driver.h"

#include <algorithm>
#include <cstring>

#include "display/masked_blend.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "platform/platform.h"

namespace kelvra::display {

namespace {

// The one driver state. The preview function stored in it also tells invert_preview_point whether
// the magnifier has to be treated.
ScreenDriver state;

int screen_width() { return platform::display().screen_width; }
int screen_height() { return platform::display().screen_height; }

// Does no checking of its own, so the coordinates must already be cut to the screen.
std::uint8_t* screen_at(int x, int y) { return platform::frame_buffer_row(y) + x; }

// Cuts a rectangle to the screen; false when nothing is left.
bool clip_to_screen(int& x, int& y, int& width, int& height) {
    // Without a frame buffer every rectangle counts as fully cut away, which makes the drawing
    // calls that clip here do nothing.
    if (!platform::display().frame_buffer) return false;
    if (x < 0) {
        // The part left of the screen comes off the width: x = -3 with width 10 becomes x = 0 with
        // width 7.
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    // Has to follow the cuts above, since the room left is measured from the corrected x. A width
    // that is already negative stays so and is refused below.
    width = std::min(width, screen_width() - x);
    height = std::min(height, screen_height() - y);
    return width > 0 && height > 0;
}

// Cuts a run of a row to the screen; `skip` tells how many leading source bytes were cut.
bool clip_run(int& x, int y, int& length, int& skip) {
    skip = 0;
    if (!platform::display().frame_buffer || y < 0 || y >= screen_height()) return false;
    if (x < 0) {
        // With x = -3 and length 10 the run becomes 7 pixels at column 0, and the caller must
        // start 3 bytes into its source to keep the image in place.
        skip = -x;
        length += x;
        x = 0;
    }
    length = std::min(length, screen_width() - x);
    return length > 0;
}

const std::uint8_t* brush_pixels() { return model::editing().brush.pixels.get(); }

// Draws source rows magnified, from first_row up to but not including end_row. `width` counts
// source pixels, while the rows are screen rows. Counting starts at a fresh source row, so
// first_row must be the top of a magnified pixel. `write` receives each finished screen row and
// does its own clipping, including of rows above the screen.
template <typename Write>
void zoomed_rows(int x, int first_row, const std::uint8_t* source, int width, int end_row, int stride,
                 std::uint8_t* line, std::size_t line_size, Write write) {
    const int zoom = view().zoom;
    if (!source || !line || zoom <= 0) return;
    // Keeps to whole magnified pixels that fit the line buffer: 1000 bytes at zoom 3 hold 333
    // pixels.
    width = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(width, 0)), line_size / zoom));
    if (width <= 0) return;
    end_row = std::min(end_row, screen_height());
    int repeat = 0;
    for (int row = first_row; row < end_row; ++row) {
        // The line is widened once for each source row and reused for its repeats. At zoom 4, rows
        // 8 up to 16 take two source rows, each written four times.
        if (repeat == 0) zoom_line(source, line, zoom, width, line_size);
        write(x, row, width * zoom, line);
        // The source moves on only after a full set of repeats, and an end_row inside a magnified
        // pixel simply cuts it short.
        if (++repeat == zoom) {
            repeat = 0;
            source += stride;
        }
    }
}

}  // namespace

ScreenDriver& screen_driver() { return state; }
void reset_screen_driver() { state = ScreenDriver{}; }

// The buffer gets at least one byte even for a zero or negative size. Previews start with the main
// view only; the magnified variant has to be put into the state separately.
void install_screen_driver(int line_buffer_size) {
    state.line_buffer.assign(static_cast<std::size_t>(std::max(line_buffer_size, 1)), 0);
    state.preview_pixel = preview_pixel_main;
}

// Goes through the installed function, so callers need not know which views are on. Nothing is
// drawn while none is set.
void preview_pixel(int x, int y, std::uint8_t colour) {
    if (state.preview_pixel) state.preview_pixel(x, y, colour);
}

void put_screen_pixel(int x, int y, std::uint8_t colour) {
    if (!platform::display().frame_buffer || x < 0 || y < 0 || x >= screen_width() || y >= screen_height()) return;
    *screen_at(x, y) = colour;
    platform::mark_rows_dirty(x, y, 1, 1);
}

// A place off the screen, or a missing frame buffer, reads as 0, and put_screen_pixel ignores the
// same places when that value is written back.
std::uint8_t read_screen_pixel(int x, int y) {
    if (!platform::display().frame_buffer || x < 0 || y < 0 || x >= screen_width() || y >= screen_height()) return 0;
    return *screen_at(x, y);
}

// Copies the picture from the scroll position to the top left of the screen. The size is cut to
// the screen but not to the picture, so the caller must pass a size the picture can fill from
// there.
void show_picture_main(int width, int height, int picture_width) {
    const model::EditingState& s = model::editing();
    const View& v = view();
    if (height <= 0 || width <= 0 || !s.main_pixels) return;
    width = std::min(width, screen_width());
    height = std::min(height, screen_height());
    const std::uint8_t* source =
        s.main_pixels + static_cast<std::size_t>(v.scroll_y) * picture_width + static_cast<std::size_t>(v.scroll_x);
    // Copied row by row because picture rows and screen rows have their own lengths in memory.
    for (int row = 0; row < height; ++row)
        std::memcpy(screen_at(0, row), source + static_cast<std::size_t>(row) * picture_width, static_cast<std::size_t>(width));
    platform::mark_rows_dirty(0, 0, width, height);
}

// A width or height of zero or less draws nothing, which the magnified callers rely on for blocks
// at the menu bar.
void fill_block(int x, int y, int width, int height, std::uint8_t colour) {
    if (!clip_to_screen(x, y, width, height)) return;
    for (int row = 0; row < height; ++row) std::memset(screen_at(x, y + row), colour, static_cast<std::size_t>(width));
    platform::mark_rows_dirty(x, y, width, height);
}

// Only the main view's own part of the screen: a point of the picture it does not show, as a
// mirror image may be, must not land under the menu bar or on the magnifier.
void preview_pixel_main(int x, int y, std::uint8_t colour) {
    const View& v = view();
    // Picture to screen is a plain subtraction of the scroll: picture column 130 with scroll_x =
    // 100 lands on screen column 30.
    const int sx = x - v.scroll_x, sy = y - v.scroll_y;
    if (sx < 0 || sy < 0 || sx >= main_view_width() || sy >= menu_bar().menu_top) return;
    put_screen_pixel(sx, sy, colour);
}

namespace {

// The block of screen pixels that shows picture point (x, y) in the magnifier, over the whole area
// the magnifier covers, not only its part inside the picture: the picture-limit dots lie just
// outside the picture and show in both views. False where the magnifier does not show the point.
bool magnified_block(int x, int y, int& column, int& row, int& height) {
    const View& v = view();
    if (y < v.magnifier_scroll_y || y >= v.magnifier_scroll_y + v.magnifier_height || x < v.magnifier_scroll_x ||
        x >= v.magnifier_scroll_x + v.magnifier_width)
        return false;
    column = v.magnifier_x + (x - v.magnifier_scroll_x) * v.zoom;
    row = (y - v.magnifier_scroll_y) * v.zoom;
    // The lowest block is cut at the menu bar: with the menu at row 190 and zoom 4, a block at row
    // 188 is 2 high. The result can be zero or less while the function still returns true, so
    // callers must accept such a height.
    height = std::min(v.zoom, menu_bar().menu_top - row);
    return true;
}

}  // namespace

// The main view drops points it does not show, and the magnifier is tested separately, so a point
// may appear in either view, in both or in none.
void preview_pixel_magnified(int x, int y, std::uint8_t colour) {
    preview_pixel_main(x, y, colour);
    int column = 0, row = 0, height = 0;
    if (magnified_block(x, y, column, row, height)) fill_block(column, row, view().zoom, height, colour);
}

// Inverts what is on the screen instead of drawing a colour, so a second call with the same scroll
// and zoom restores it without any saved pixels.
void invert_preview_point(int x, int y) {
    const View& v = view();
    invert_hline(x - v.scroll_x, y - v.scroll_y, 1);
    int column = 0, row = 0, height = 0;
    // The magnifier takes part only while the magnified preview function is installed, which keeps
    // inverting and previewing on the same views.
    if (state.preview_pixel != preview_pixel_magnified || !magnified_block(x, y, column, row, height)) return;
    for (int i = 0; i < height; ++i) invert_hline(column, row + i, v.zoom);
}

void invert_hline(int x, int y, int length) {
    int height = 1;
    if (!clip_to_screen(x, y, length, height)) return;
    std::uint8_t* p = screen_at(x, y);
    // Flipping all bits equals 255 minus the value and undoes itself: 10 becomes 245 and then 10
    // again.
    for (int i = 0; i < length; ++i) p[i] = static_cast<std::uint8_t>(~p[i]);
    platform::mark_rows_dirty(x, y, length, 1);
}

void invert_vline(int x, int y, int length) {
    // A width of one lets the rectangle clipping serve for a line, with the length taking the
    // place of the height.
    int width = 1;
    if (!clip_to_screen(x, y, width, length)) return;
    for (int i = 0; i < length; ++i) {
        std::uint8_t* p = screen_at(x, y + i);
        *p = static_cast<std::uint8_t>(~*p);
    }
    platform::mark_rows_dirty(x, y, 1, length);
}

namespace {

// Copies a part of a bitmap (the brush or a paintbrush shape), leaving out its transparent
// pixels; `paint` gives the colour each other pixel is drawn in.
template <typename Paint>
void copy_brush(const std::uint8_t* brush, int x, int y, int brush_x, int brush_y, int width, int height,
                std::uint8_t transparent, int brush_stride, Paint paint) {
    // The uncut position is kept because clipping changes x and y, and the difference tells how
    // much of the bitmap was lost on the left and top.
    const int x0 = x, y0 = y;
    if (!brush || !clip_to_screen(x, y, width, height)) return;
    // Moves the start within the bitmap by the same amount: drawing at x = -3 from brush column 2
    // begins at column 5 on screen column 0.
    brush_x += x - x0;
    brush_y += y - y0;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* source = brush + static_cast<std::size_t>(brush_y + row) * brush_stride + brush_x;
        std::uint8_t* target = screen_at(x, y + row);
        for (int i = 0; i < width; ++i)
            if (source[i] != transparent) target[i] = paint(source[i]);
    }
    // The whole clipped rectangle is marked, transparent pixels included, which is cheaper than
    // tracking the ones really drawn.
    platform::mark_rows_dirty(x, y, width, height);
}

}  // namespace

void show_brush(int x, int y, int brush_x, int brush_y, int width, int height, std::uint8_t transparent,
                int brush_stride) {
    copy_brush(brush_pixels(), x, y, brush_x, brush_y, width, height, transparent, brush_stride,
               [](std::uint8_t c) { return c; });
}

void show_brush_mono(int x, int y, int brush_x, int brush_y, int width, int height, std::uint8_t transparent,
                     std::uint8_t colour, int brush_stride) {
    // The brush's own colours serve only to tell transparent pixels from the others, which all
    // take the given colour.
    show_bitmap_mono(brush_pixels(), x, y, brush_x, brush_y, width, height, transparent, colour, brush_stride);
}

void show_bitmap_mono(const std::uint8_t* bitmap, int x, int y, int bitmap_x, int bitmap_y, int width, int height,
                      std::uint8_t transparent, std::uint8_t colour, int stride) {
    // The source value is dropped once it has passed the transparency test, so a shape mask and a
    // brush can share this path.
    copy_brush(bitmap, x, y, bitmap_x, bitmap_y, width, height, transparent, stride,
               [colour](std::uint8_t) { return colour; });
}

void restore_picture_block(int x, int y, int width, int height, int picture_width) {
    const model::EditingState& s = model::editing();
    const View& v = view();
    // Only the part over the visible picture has pixels to give back: a preview that reaches past
    // a small picture's edge must not read past the page.
    const int left = std::max(x, v.limit_left - v.scroll_x);
    // The limits are picture coordinates, so the scroll is taken off to compare them with the
    // screen position.
    const int top = std::max(y, v.limit_top - v.scroll_y);
    // The right edge is cut before the new left is taken off: x = 5 and width 10 with the last
    // visible column at 11 gives 12 - 5 = 7. A block wholly outside ends with zero or less and is
    // refused by the clipping.
    width = std::min(x + width, v.limit_right - v.scroll_x + 1) - left;
    height = std::min(y + height, v.limit_bottom - v.scroll_y + 1) - top;
    x = left;
    y = top;
    if (!s.main_pixels || !clip_to_screen(x, y, width, height)) return;
    for (int row = 0; row < height; ++row) {
        // x and y are the clipped screen position here, so adding the scroll gives the picture
        // point that belongs under it.
        const std::uint8_t* source = s.main_pixels + static_cast<std::size_t>(y + row + v.scroll_y) * picture_width +
                                     static_cast<std::size_t>(x + v.scroll_x);
        std::memcpy(screen_at(x, y + row), source, static_cast<std::size_t>(width));
    }
    platform::mark_rows_dirty(x, y, width, height);
}

// Replaces each screen pixel by its table entry. The pixel value is the index, so the table needs
// an entry for every value that can be on the screen, up to 256. Repeating the call maps the
// already mapped pixels again.
void remap_block(int x, int y, int width, int height, const std::uint8_t* table) {
    if (!clip_to_screen(x, y, width, height)) return;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* p = screen_at(x, y + row);
        for (int i = 0; i < width; ++i) p[i] = table[p[i]];
    }
    platform::mark_rows_dirty(x, y, width, height);
}

void write_screen_line(int x, int y, int length, const std::uint8_t* buffer) {
    int skip = 0;
    if (!clip_run(x, y, length, skip)) return;
    // Text rewritten unchanged on every poll (the coordinates) must not cost a present.
    std::uint8_t* target = screen_at(x, y);
    // Only the part on the screen is compared, so a difference in the bytes cut off does not cause
    // a write.
    if (std::memcmp(target, buffer + skip, static_cast<std::size_t>(length)) == 0) return;
    std::memcpy(target, buffer + skip, static_cast<std::size_t>(length));
    platform::mark_rows_dirty(x, y, length, 1);
}

void read_screen_line(int x, int y, int length, std::uint8_t* buffer) {
    int skip = 0;
    if (!clip_run(x, y, length, skip)) return;
    // Bytes for columns off the screen are left as they were, and the others keep their index, so
    // the same buffer can go back through write_screen_line at the same place.
    std::memcpy(buffer + skip, screen_at(x, y), static_cast<std::size_t>(length));
}

void write_screen_line_transparent(int x, int y, int length, const std::uint8_t* buffer, std::uint8_t transparent) {
    int skip = 0;
    if (!clip_run(x, y, length, skip)) return;
    std::uint8_t* target = screen_at(x, y);
    // Skipping the cut bytes once lets source and target share the index i below.
    buffer += skip;
    for (int i = 0; i < length; ++i)
        if (buffer[i] != transparent) target[i] = buffer[i];
    platform::mark_rows_dirty(x, y, length, 1);
}

// The buffer acts as a mask: its transparent value leaves the screen alone and any other value
// draws `colour`.
void write_screen_line_mono(int x, int y, int length, const std::uint8_t* buffer, std::uint8_t transparent,
                            std::uint8_t colour) {
    int skip = 0;
    if (!clip_run(x, y, length, skip)) return;
    std::uint8_t* target = screen_at(x, y);
    buffer += skip;
    for (int i = 0; i < length; ++i)
        if (buffer[i] != transparent) target[i] = colour;
    platform::mark_rows_dirty(x, y, length, 1);
}

namespace {

// With the factor known at compile time each pixel's run is a few stores, not a library call.
template <int Zoom>
void zoom_line_by(const std::uint8_t* source, std::uint8_t* destination, int count) {
    for (int i = 0; i < count; ++i, destination += Zoom) std::memset(destination, source[i], Zoom);
}

}  // namespace

void zoom_line(const std::uint8_t* source, std::uint8_t* destination, int zoom, int count,
               std::size_t destination_size) {
    if (zoom <= 0 || count <= 0) return;
    // A destination too small for the whole line gets fewer pixels, never part of one: 10 bytes at
    // zoom 4 take 2.
    count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), destination_size / zoom));
    // The listed factors use the fixed-size version. Others, such as 7, fall through to the
    // general loop below, which gives the same result.
    switch (zoom) {
    case 2: return zoom_line_by<2>(source, destination, count);
    case 3: return zoom_line_by<3>(source, destination, count);
    case 4: return zoom_line_by<4>(source, destination, count);
    case 5: return zoom_line_by<5>(source, destination, count);
    case 6: return zoom_line_by<6>(source, destination, count);
    case 8: return zoom_line_by<8>(source, destination, count);
    default: break;
    }
    for (int i = 0; i < count; ++i) {
        std::memset(destination, source[i], static_cast<std::size_t>(zoom));
        destination += zoom;
    }
}

// `width` counts picture pixels before magnifying, while `height` counts screen rows. Source rows
// start at the magnifier's scroll position and are drawn from screen row 0.
void show_picture_magnified(int width, int height, int picture_width, std::uint8_t* line_buffer,
                            std::size_t line_buffer_size) {
    const model::EditingState& s = model::editing();
    const View& v = view();
    if (!s.main_pixels || width <= 0 || height <= 0) return;
    height = std::min(height, screen_height());
    const std::uint8_t* source = s.main_pixels + static_cast<std::size_t>(v.magnifier_scroll_y) * picture_width +
                                 static_cast<std::size_t>(v.magnifier_scroll_x);
    zoomed_rows(v.magnifier_x, 0, source, width, height, picture_width, line_buffer, line_buffer_size,
                [](int x, int y, int length, const std::uint8_t* line) {
                    // This writer copies without marking anything dirty, since the whole band is
                    // marked once after the loop.
                    int skip = 0;
                    if (!clip_run(x, y, length, skip)) return;
                    std::memcpy(screen_at(x, y), line + skip, static_cast<std::size_t>(length));
                });
    // Marks full screen rows from column 0, not only the magnifier's columns.
    platform::mark_rows_dirty(0, 0, screen_width(), height);
}

void show_brush_zoomed(int x, int first_row, int brush_x, int brush_y, int width, int end_row,
                       std::uint8_t transparent, int brush_stride, std::uint8_t* line_buffer,
                       std::size_t line_buffer_size) {
    const std::uint8_t* brush = brush_pixels();
    // Tested before the offset is added, because a null pointer with an offset would no longer
    // look null to zoomed_rows.
    if (!brush) return;
    // The start inside the brush is in brush pixels and is reached before magnifying, so a preview
    // always begins with a whole magnified pixel.
    zoomed_rows(x, first_row, brush + static_cast<std::size_t>(brush_y) * brush_stride + brush_x, width, end_row,
                brush_stride, line_buffer, line_buffer_size, [transparent](int px, int py, int length, const std::uint8_t* line) {
                    write_screen_line_transparent(px, py, length, line, transparent);
                });
}

void show_brush_mono_zoomed(int x, int first_row, int brush_x, int brush_y, int width, int end_row,
                            std::uint8_t transparent, std::uint8_t colour, int brush_stride,
                            std::uint8_t* line_buffer, std::size_t line_buffer_size) {
    show_bitmap_mono_zoomed(brush_pixels(), x, first_row, brush_x, brush_y, width, end_row, transparent, colour,
                            brush_stride, line_buffer, line_buffer_size);
}

// The magnified counterpart of show_bitmap_mono. Transparent pixels stay transparent after
// widening because each is repeated unchanged in the line and tested again when the row is
// written.
void show_bitmap_mono_zoomed(const std::uint8_t* bitmap, int x, int first_row, int bitmap_x, int bitmap_y,
                             int width, int end_row, std::uint8_t transparent, std::uint8_t colour, int stride,
                             std::uint8_t* line_buffer, std::size_t line_buffer_size) {
    if (!bitmap) return;
    zoomed_rows(x, first_row, bitmap + static_cast<std::size_t>(bitmap_y) * stride + bitmap_x, width, end_row,
                stride, line_buffer, line_buffer_size,
                [transparent, colour](int px, int py, int length, const std::uint8_t* line) {
                    write_screen_line_mono(px, py, length, line, transparent, colour);
                });
}

void restore_picture_zoomed(int x, int first_row, int picture_x, int picture_y, int width, int end_row,
                            int picture_width, std::uint8_t* line_buffer, std::size_t line_buffer_size) {
    const model::EditingState& s = model::editing();
    if (!s.main_pixels) return;
    // Rows go through write_screen_line, so those that already show the picture are neither
    // written nor marked dirty.
    zoomed_rows(x, first_row, s.main_pixels + static_cast<std::size_t>(picture_y) * picture_width + picture_x, width,
                end_row, picture_width, line_buffer, line_buffer_size,
                [](int px, int py, int length, const std::uint8_t* line) { write_screen_line(px, py, length, line); });
}

// Brings freshly painted pixels to both views from the picture, which must already hold them. (x,
// y) is the block's top left in the picture, and `painted` has one flag per pixel of the block,
// nonzero where the screen should be updated.
void show_painted_pixels(int x, int y, int width, int height, const std::uint8_t* painted, int stride) {
    const model::EditingState& s = model::editing();
    const View& v = view();
    if (!s.main_pixels || width <= 0 || height <= 0) return;
    // Both row helpers take a row counted from the top of the block and point at its left column,
    // though picture and flags have different strides.
    const auto source_row = [&](int row) {
        return s.main_pixels + static_cast<std::size_t>(y + row) * s.main_width + x;
    };
    const auto flags_row = [&](int row) { return painted + static_cast<std::size_t>(row) * stride; };
    // The main view shows the rows above the menu bar and the columns left of the separator.
    int sx = x - v.scroll_x, skip = 0, count = std::min(width, main_view_width() - sx);
    int first_row = 0, end_row = height;
    if (platform::display().frame_buffer) {
        // Skips the rows scrolled off above the view: a block at y = 10 with scroll_y = 14 starts
        // at its row 4.
        first_row = std::max(0, v.scroll_y - y);
        end_row = std::min(height, std::min(screen_height(), menu_bar().menu_top) - (y - v.scroll_y));
    }
    // The rows are already cut, so this cuts only the columns. The result holds for every row, as
    // they all share the same sx and count.
    if (first_row < end_row && count > 0 && clip_run(sx, y + first_row - v.scroll_y, count, skip)) {
        for (int row = first_row; row < end_row; ++row) {
            std::uint8_t* target = screen_at(sx, y + row - v.scroll_y);
            // The left cut applies to the pixels and the flags alike; moving only one would pair
            // flags with the wrong pixels.
            copy_where_set(target, source_row(row) + skip, flags_row(row) + skip, count);
        }
        platform::mark_rows_dirty(sx, y + first_row - v.scroll_y, count, end_row - first_row);
    }
    if (!v.magnifier_on) return;
    // The overlap of the block with the magnifier is found in picture coordinates, with exclusive
    // ends, so the loops visit only points both contain.
    const int first_x = std::max(x, v.magnifier_scroll_x);
    const int end_x = std::min(x + width, v.magnifier_scroll_x + v.magnifier_width);
    const int first_y = std::max(y, v.magnifier_scroll_y);
    const int end_y = std::min(y + height, v.magnifier_scroll_y + v.magnifier_height);
    for (int py = first_y; py < end_y; ++py) {
        const int row = (py - v.magnifier_scroll_y) * v.zoom;
        // Cut at the menu bar; a block wholly below it gets a height of zero or less, and
        // fill_block then draws nothing.
        const int block_height = std::min(v.zoom, menu_bar().menu_top - row);
        const std::uint8_t* flags = flags_row(py - y);
        const std::uint8_t* pixels = source_row(py - y);
        for (int px = first_x; px < end_x; ++px)
            if (flags[px - x] != 0)
                fill_block(v.magnifier_x + (px - v.magnifier_scroll_x) * v.zoom, row, v.zoom, block_height,
                           pixels[px - x]);
    }
}

}  // namespace kelvra::display
