/*
 * Converts palettes between 12-byte little-endian entries and the program's own, and finishes the
 * load of a palette. Components are clamped in both directions, so out-of-range numbers neither
 * enter from these bytes nor leave in them. The final steps work on the shared editing state, so
 * main_palette must be filled before they run.
 */
#include "files/palette_files.h"

#include <algorithm>

#include "files/byte_words.h"
#include "files/file_io.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::files {

int clamp_component(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, 255)); }

// `bytes` must hold 12 bytes for each entry read; entry 2 starts at byte 24. Counts above 256 are
// cut, and zero changes nothing.
void get_palette_words(const std::uint8_t* bytes, int entries, model::Palette& palette) {
    for (int i = 0; i < std::min(entries, 256); ++i) {
        const std::uint8_t* entry = bytes + static_cast<std::size_t>(i) * 12;
        // The signed cast comes before the clamp, so 0xFFFFFFFF is read as -1 and becomes 0, not
        // 255.
        palette[static_cast<std::size_t>(i)] = {
            clamp_component(static_cast<std::int32_t>(little_endian_32(entry))),
            clamp_component(static_cast<std::int32_t>(little_endian_32(entry + 4))),
            clamp_component(static_cast<std::int32_t>(little_endian_32(entry + 8)))};
    }
}

// Fills all 3072 bytes, so the buffer must have that room.
void put_palette_words(std::uint8_t* bytes, const model::Palette& palette) {
    for (std::size_t i = 0; i < 256; ++i) {
        put_little_endian_32(bytes + i * 12, static_cast<std::uint32_t>(clamp_component(palette[i].r)));
        put_little_endian_32(bytes + i * 12 + 4, static_cast<std::uint32_t>(clamp_component(palette[i].g)));
        put_little_endian_32(bytes + i * 12 + 8, static_cast<std::uint32_t>(clamp_component(palette[i].b)));
    }
}

void clear_palette_if_asked(model::Palette& palette) {
    if (settings::settings().clear_palette) palette.fill({});
}

void show_loaded_palette() {
    platform::set_palette(model::editing().main_palette);
    preview_colour_step();
}

void finish_palette_file() {
    show_loaded_palette();
    FileIo& io = file_io();
    model::EditingState& s = model::editing();
    // The grid hook may be unset, in which case the preview goes without it.
    if (io.target == LoadTarget::selector_preview && file_hooks().show_palette_grid) file_hooks().show_palette_grid();
    if (io.target == LoadTarget::brush) {
        s.main_width = s.brush.width;
        s.main_height = s.brush.height;
    }
}

}  // namespace kelvra::files
