/*
 * Holds one editing state and moves a picture's data between its two homes: the working set, which
 * other code reads and writes, and pages[0] of the matching page list. load_working_set copies the
 * page out and the store functions copy it back, so a new size, palette or name reaches the page
 * with the next store. Pixels are shared by pointer and take no part in a store. The paintbrush
 * mask and the pseudo-random sequence live in the same state, so one reset covers them too.
 */
#include "model/editing_state.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "model/operation_numbers.h"

namespace kelvra::model {

namespace {

EditingState state;

bool inside_disc(int x, int y, int ox, int oy, int r) {
    // Compared in single precision, as the shapes have always been built.
    const float dx = static_cast<float>(x - ox), dy = static_cast<float>(y - oy);
    // The radius is widened by about the square root of 2 less 1. With r = 2 the limit squared is
    // about 5.83, so an offset of (2, 1), squared distance 5, is inside and (2, 2), squared
    // distance 8, is outside.
    const float limit = static_cast<float>(r) + 0.41421357f;
    return dy * dy + dx * dx < limit * limit;
}

bool mask_cell(std::uint8_t kind, int x, int y, int w, int h, int ox, int oy) {
    const int r = w / 2;
    switch (kind) {
    case paintbrush_disc: return inside_disc(x, y, ox, oy, r);
    case paintbrush_square: return true;
    case paintbrush_horizontal_bar: return y == 0;
    case paintbrush_vertical_bar: return x == 0;
    case paintbrush_slash: return x == w - y - 1;
    case paintbrush_backslash: return x == y;
    // The disc test comes first, so a random number is drawn just for cells inside it; about one
    // in eight of those is painted.
    case paintbrush_random_disc: return inside_disc(x, y, ox, oy, r) && (random_number() & 7) == 0;
    case paintbrush_cross: return x == y || x == h - y - 1;
    case paintbrush_plus: return x == r || y == r;
    case paintbrush_diamond: return std::abs(x - r) + std::abs(y - r) <= r;
    case paintbrush_sieved_disc: return (x + y) % 2 == 0 && inside_disc(x, y, ox, oy, r);
    case paintbrush_sieved_square: return (x + y) % 2 == 0;
    default: return false;
    }
}

}  // namespace

EditingState& editing() { return state; }

void reset_editing() {
    state = EditingState{};
}

WorkingSet working_set(PageKind kind) {
    EditingState& s = state;
    if (kind == PageKind::main)
        return {s.main_pixels,    s.main_width,     s.main_height,      s.main_palette, s.main_transparency, s.main_comment,
                s.main_directory, s.main_file_name, s.main_file_format, s.main_modified};
    return {s.spare_pixels,    s.spare_width,     s.spare_height,      s.spare_palette, s.spare_transparency, s.spare_comment,
            s.spare_directory, s.spare_file_name, s.spare_file_format, s.spare_modified};
}

PageList& page_list(PageKind kind) { return kind == PageKind::main ? state.main_pages : state.spare_pages; }

void copy_working_set_into(PageKind kind, Page& page) {
    const WorkingSet set = working_set(kind);
    page.width = set.width;
    page.height = set.height;
    page.palette = set.palette;
    page.transparency = set.transparency;
    page.comment = set.comment;
    page.directory = set.directory;
    page.file_name = set.file_name;
    page.file_format = set.file_format;
    page.modified = set.modified;
}

void store_working_set(PageKind kind) {
    PageList& list = page_list(kind);
    if (list.count > 0) copy_working_set_into(kind, list.pages[0]);
}

void store_working_set_but_file(PageKind kind) {
    PageList& list = page_list(kind);
    if (list.count == 0) return;
    Page& page = list.pages[0];
    // Taken out first, because copy_working_set_into overwrites all three.
    std::string directory = std::move(page.directory), file_name = std::move(page.file_name),
                comment = std::move(page.comment);
    copy_working_set_into(kind, page);
    page.directory = std::move(directory);
    page.file_name = std::move(file_name);
    page.comment = std::move(comment);
}

bool load_working_set(PageKind kind) {
    PageList& list = page_list(kind);
    if (list.count == 0) return false;
    const WorkingSet set = working_set(kind);
    const Page& page = list.pages[0];
    // Compared before the assignments below, which write through the references in set into the
    // editing state itself.
    const bool size_changed = set.width != page.width || set.height != page.height;
    // A borrowed pointer: the page keeps ownership, so the working set must be loaded again once
    // the page has another buffer.
    set.pixels = page.pixels.get();
    set.width = page.width;
    set.height = page.height;
    set.palette = page.palette;
    set.transparency = page.transparency;
    set.comment = page.comment;
    set.directory = page.directory;
    set.file_name = page.file_name;
    set.file_format = page.file_format;
    set.modified = page.modified;
    return size_changed;
}

void set_paintbrush_size(int width, int height) {
    Paintbrush& p = state.paintbrush;
    if (p.kind > paintbrush_sieved_square) return;  // fixed shapes and brushes keep their masks
    width = std::clamp(width, 1, paintbrush_capacity);
    height = std::clamp(height, 1, paintbrush_capacity);
    p.width = width;
    p.height = height;
    p.offset_x = width / 2;
    p.offset_y = height / 2;
    // The whole mask is cleared, or a smaller size would keep cells of a larger one. Rows lie 127
    // cells apart whatever the width: cell (2, 1) is at index 129.
    p.mask.fill(0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.mask[static_cast<std::size_t>(y) * paintbrush_capacity + x] =
                mask_cell(p.kind, x, y, width, height, p.offset_x, p.offset_y) ? 1 : 0;
}

int random_number() {
    // Unsigned arithmetic wraps at 32 bits. From seed 1 the state becomes 2745024, whose bits 16
    // to 30 give 41.
    state.random_seed = state.random_seed * 214013u + 2531011u;
    return static_cast<int>((state.random_seed >> 16) & 0x7FFF);
}

void seed_random(std::uint32_t seed) { state.random_seed = seed; }

// Stores the kind and leaves the mask alone; set_paintbrush_size rebuilds it for the rule-based
// kinds.
void set_paintbrush_kind(std::uint8_t kind) {
    EditingState& s = editing();
    switch (s.current_operation) {
    case flood_fill_operation:
    case replace_colour_operation: s.fill_paintbrush_kind = kind; break;
    case pipette_operation: s.pipette_paintbrush_kind = kind; break;
    default: s.paintbrush.kind = kind; break;
    }
}

}  // namespace kelvra::model
