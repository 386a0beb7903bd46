// The screen drawing primitives: every pixel that reaches the frame buffer is written by one of
// these, and each reports what it changed with mark_rows_dirty. Callers pass coordinates inside
// the screen (or, for the preview pixels, inside the drawing limits); the primitives clip only
// where noted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvra::display {

struct ScreenDriver {
    std::vector<std::uint8_t> line_buffer;  // one row of work space, at least max(screen, picture) wide
    void (*preview_pixel)(int x, int y, std::uint8_t colour) = nullptr;  // main or magnified preview
};

ScreenDriver& screen_driver();
void reset_screen_driver();
// Allocates the line buffer and installs the main-view preview.
void install_screen_driver(int line_buffer_size);

void put_screen_pixel(int x, int y, std::uint8_t colour);
std::uint8_t read_screen_pixel(int x, int y);
// Rows 0..height-1 of the main view from the picture at the scroll position.
void show_picture_main(int width, int height, int picture_width);
void fill_block(int x, int y, int width, int height, std::uint8_t colour);
void preview_pixel_main(int x, int y, std::uint8_t colour);
void preview_pixel_magnified(int x, int y, std::uint8_t colour);
// Inverts every screen pixel that shows picture point (x, y) where the preview shows it (the main
// view, and the magnifier while it is on), each by itself: inverting again gives back exactly what
// the views showed, even where they differ, as under an axis dot or the picture limits.
void invert_preview_point(int x, int y);
void invert_hline(int x, int y, int length);
void invert_vline(int x, int y, int length);
void show_brush(int x, int y, int brush_x, int brush_y, int width, int height, std::uint8_t transparent,
                int brush_stride);
void show_brush_mono(int x, int y, int brush_x, int brush_y, int width, int height, std::uint8_t transparent,
                     std::uint8_t colour, int brush_stride);
// show_brush_mono for any bitmap, such as the paintbrush shape.
void show_bitmap_mono(const std::uint8_t* bitmap, int x, int y, int bitmap_x, int bitmap_y, int width, int height,
                      std::uint8_t transparent, std::uint8_t colour, int stride);
// Gives back the picture under a screen rectangle of the main view, cut to the drawing limits.
void restore_picture_block(int x, int y, int width, int height, int picture_width);
void remap_block(int x, int y, int width, int height, const std::uint8_t* table);
void write_screen_line(int x, int y, int length, const std::uint8_t* buffer);
void read_screen_line(int x, int y, int length, std::uint8_t* buffer);
// The magnified rows: `width` source pixels are expanded `zoom` times into the line buffer, so
// no more than line_buffer_size / zoom of them are drawn (by default the size of the driver's own
// line buffer, which the callers pass).
void show_picture_magnified(int width, int height, int picture_width, std::uint8_t* line_buffer,
                            std::size_t line_buffer_size = screen_driver().line_buffer.size());
void show_brush_zoomed(int x, int first_row, int brush_x, int brush_y, int width, int end_row,
                       std::uint8_t transparent, int brush_stride, std::uint8_t* line_buffer,
                       std::size_t line_buffer_size = screen_driver().line_buffer.size());
void show_brush_mono_zoomed(int x, int first_row, int brush_x, int brush_y, int width, int end_row,
                            std::uint8_t transparent, std::uint8_t colour, int brush_stride,
                            std::uint8_t* line_buffer,
                            std::size_t line_buffer_size = screen_driver().line_buffer.size());
void show_bitmap_mono_zoomed(const std::uint8_t* bitmap, int x, int first_row, int bitmap_x, int bitmap_y,
                             int width, int end_row, std::uint8_t transparent, std::uint8_t colour, int stride,
                             std::uint8_t* line_buffer,
                             std::size_t line_buffer_size = screen_driver().line_buffer.size());
void restore_picture_zoomed(int x, int first_row, int picture_x, int picture_y, int width, int end_row,
                            int picture_width, std::uint8_t* line_buffer,
                            std::size_t line_buffer_size = screen_driver().line_buffer.size());

// Writes each of `count` source bytes `zoom` times in a row, as many of them as fit in the
// destination's `destination_size` bytes.
void zoom_line(const std::uint8_t* source, std::uint8_t* destination, int zoom, int count,
               std::size_t destination_size);
void write_screen_line_transparent(int x, int y, int length, const std::uint8_t* buffer, std::uint8_t transparent);
void write_screen_line_mono(int x, int y, int length, const std::uint8_t* buffer, std::uint8_t transparent,
                            std::uint8_t colour);

// The preview entry the tools call: magnified while the magnifier is on.
void preview_pixel(int x, int y, std::uint8_t colour);

// Shows the picture's own pixels of the rectangle (x, y, width, height) whose `painted` flag is
// non-zero (rows `stride` apart) in the main view and in the magnifier: freshly painted pixels,
// a whole stamp at once. The rectangle lies inside the drawing limits.
void show_painted_pixels(int x, int y, int width, int height, const std::uint8_t* painted, int stride);

}  // namespace kelvra::display
