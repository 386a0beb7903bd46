// The frame buffer, the palette conversion tables and the present of changed rows.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/backend.h"
#include "platform/platform.h"

namespace kelvra::platform {

namespace {

Display display_state;
Input input_state;
Hooks hooks_state;
Backend* installed_backend = nullptr;

void store_table_entry(int index, int r, int g, int b) {
    Display& d = display_state;
    d.table15[index] = static_cast<std::uint32_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
    d.table16[index] = static_cast<std::uint32_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    d.table32[index] = static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

void store_hardware_entry(int index, int r, int g, int b) {
    display_state.hardware_palette[index] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                             static_cast<std::uint8_t>(b), 5};
}

int clamp_component(int v) { return std::clamp(v, 0, 255); }

void close_output() {
    if (installed_backend && display_state.ready) installed_backend->close_output();
    display_state.ready = false;
}

// Creates the output; a full-screen failure falls back to a window once, and a program that
// cannot open its window ends.
void setup_output() {
    Display& d = display_state;
    if (!installed_backend) return;
    int depth = 32;
    d.ready = installed_backend->open_output(d.screen_width, d.screen_height, d.full_screen, depth);
    if (!d.ready && d.full_screen) {
        d.full_screen = false;
        d.full_screen_refused = true;
        d.refusal_unreported = true;
        d.ready = installed_backend->open_output(d.screen_width, d.screen_height, false, depth);
    }
    if (!d.ready) end_without_window(installed_backend->output_error());
    d.output_depth = depth;
    // While the program is active its own cursor stands in for the system pointer.
    if (d.ready) installed_backend->show_system_pointer(!input_state.app_active);
}

}  // namespace

Display& display() { return display_state; }
Input& input() { return input_state; }
Hooks& hooks() { return hooks_state; }

void reset_platform() {
    close_output();
    display_state = Display{};
    input_state = Input{};
    hooks_state = Hooks{};
    forget_termination_request();
}

void set_backend(Backend* backend) { installed_backend = backend; }
Backend* backend() { return installed_backend; }

std::uint8_t* frame_buffer_row(int y) {
    return display_state.frame_buffer + static_cast<std::size_t>(y) * display_state.screen_width;
}

void release_display() {
    close_output();
    display_state.frame_buffer_storage.reset();
    display_state.frame_buffer = nullptr;
    display_state.shown.reset();
    display_state.dirty_rows.clear();
}

bool init_display(bool full_screen_setting) {
    release_display();
    Display& d = display_state;
    const std::size_t size = static_cast<std::size_t>(d.screen_width) * static_cast<std::size_t>(d.screen_height);
    d.frame_buffer_storage.reset(new (std::nothrow) std::uint8_t[size]());
    if (!d.frame_buffer_storage) return false;
    d.frame_buffer = d.frame_buffer_storage.get();
    d.shown.reset(new (std::nothrow) std::uint8_t[size]);
    d.dirty_rows.assign(static_cast<std::size_t>(d.screen_height), DirtyRow{});
    d.full_refresh = rows_only;
    // An earlier switch to full screen is never undone here, and one refused is not asked again.
    if (full_screen_setting && !d.full_screen_refused) d.full_screen = true;
    setup_output();
    // Every palette entry reaches the new output's tables; the caller loads the palette next.
    d.full_refresh = full_refresh_pending;
    return true;
}

void toggle_full_screen() {
    Display& d = display_state;
    close_output();
    d.full_screen = !d.full_screen;
    if (d.full_screen) d.full_screen_refused = false;  // asked for anew
    setup_output();
    d.full_refresh = full_refresh_pending;
    present_screen();
}

bool take_full_screen_refusal() {
    const bool refused = display_state.refusal_unreported;
    display_state.refusal_unreported = false;
    return refused;
}

void set_palette(const PaletteColours& palette) {
    for (int i = 0; i < 256; ++i) {
        const int r = clamp_component(palette[i].r), g = clamp_component(palette[i].g),
                  b = clamp_component(palette[i].b);
        store_hardware_entry(i, r, g, b);
        store_table_entry(i, r, g, b);
    }
    // No output of ours has a hardware palette: every change of colour redraws the whole screen.
    display_state.full_refresh = full_refresh_pending;
}

void set_palette_entry(int index, int r, int g, int b) {
    if (index < 0 || index > 255) return;
    r = clamp_component(r);
    g = clamp_component(g);
    b = clamp_component(b);
    store_hardware_entry(index, r, g, b);
    if (!display_state.ready) return;
    store_table_entry(index, r, g, b);
    display_state.full_refresh = full_refresh_pending;
}

void mark_rows_dirty(int x, int y, int width, int height) {
    Display& d = display_state;
    if (d.full_refresh == full_refresh_pending) return;
    if (x == 0 && y == 0 && width == d.screen_width && height == d.screen_height) {
        d.full_refresh = full_refresh_pending;
        return;
    }
    const int first = std::max(y, 0);
    const int last = std::min(y + height, static_cast<int>(d.dirty_rows.size()));
    for (int row = first; row < last; ++row) d.dirty_rows[row] = {0, d.screen_width};
}

void convert_rows(int x, int y, int width, int rows, std::uint8_t* destination, int pitch) {
    const Display& d = display_state;
    if (width <= 0 || rows <= 0 || !d.frame_buffer || !destination) return;
    width = std::min(width, d.screen_width - x);
    rows = std::min(rows, d.screen_height - y);
    if (width <= 0 || rows <= 0) return;
    for (int j = 0; j < rows; ++j) {
        const std::uint8_t* source = d.frame_buffer + static_cast<std::size_t>(y + j) * d.screen_width + x;
        std::uint8_t* line = destination + static_cast<std::size_t>(y + j) * pitch;
        switch (d.output_depth) {
        case 8:
            std::memcpy(line + x, source, static_cast<std::size_t>(width));
            break;
        case 15:
        case 16: {
            const auto& table = d.output_depth == 15 ? d.table15 : d.table16;
            auto* out = reinterpret_cast<std::uint16_t*>(line) + x;
            for (int i = 0; i < width; ++i) out[i] = static_cast<std::uint16_t>(table[source[i]]);
            break;
        }
        case 32: {
            auto* out = reinterpret_cast<std::uint32_t*>(line) + x;
            int i = 0;
            for (; i + 8 <= width; i += 8) {
                out[i] = d.table32[source[i]];
                out[i + 1] = d.table32[source[i + 1]];
                out[i + 2] = d.table32[source[i + 2]];
                out[i + 3] = d.table32[source[i + 3]];
                out[i + 4] = d.table32[source[i + 4]];
                out[i + 5] = d.table32[source[i + 5]];
                out[i + 6] = d.table32[source[i + 6]];
                out[i + 7] = d.table32[source[i + 7]];
            }
            for (; i < width; ++i) out[i] = d.table32[source[i]];
            break;
        }
        default:
            return;  // an unknown depth shows nothing
        }
    }
}

void present_screen() {
    Display& d = display_state;
    if (!d.ready || !installed_backend) return;
    const std::size_t row_bytes = static_cast<std::size_t>(d.screen_width);
    const bool full = d.full_refresh == full_refresh_pending;
    // A row drawn back as the output shows it is clean again: an idle program shows nothing.
    bool any = full;
    if (!full) {
        for (std::size_t row = 0; row < d.dirty_rows.size(); ++row) {
            if (d.dirty_rows[row].width == 0) continue;
            const std::size_t offset = row * row_bytes;
            if (d.shown && std::memcmp(d.frame_buffer + offset, d.shown.get() + offset, row_bytes) == 0)
                d.dirty_rows[row] = DirtyRow{};
            else
                any = true;
        }
    }
    if (!any) return;
    int pitch = 0;
    std::uint8_t* surface = installed_backend->lock_surface(pitch);
    if (!surface) return;  // the rows stay pending for the next present
    int first_changed = d.screen_height, last_changed = -1;
    if (full) {
        convert_rows(0, 0, d.screen_width, d.screen_height, surface, pitch);
        if (d.shown) std::memcpy(d.shown.get(), d.frame_buffer, row_bytes * static_cast<std::size_t>(d.screen_height));
        first_changed = 0;
        last_changed = d.screen_height - 1;
    } else {
        const int height = static_cast<int>(d.dirty_rows.size());
        int row = 0;
        while (row < height) {
            if (d.dirty_rows[row].width == 0) {
                ++row;
                continue;
            }
            const DirtyRow run = d.dirty_rows[row];
            int end = row + 1;
            while (end < height && d.dirty_rows[end].width == run.width) ++end;
            convert_rows(run.first_column, row, run.width, end - row, surface, pitch);
            if (d.shown) {
                const std::size_t offset = static_cast<std::size_t>(row) * row_bytes;
                std::memcpy(d.shown.get() + offset, d.frame_buffer + offset,
                            static_cast<std::size_t>(end - row) * row_bytes);
            }
            first_changed = std::min(first_changed, row);
            last_changed = std::max(last_changed, end - 1);
            row = end;
        }
    }
    std::fill(d.dirty_rows.begin(), d.dirty_rows.end(), DirtyRow{});
    d.full_refresh = rows_only;
    installed_backend->unlock_and_show(first_changed, last_changed - first_changed + 1);
}

}  // namespace kelvra::platform
