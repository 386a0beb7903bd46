// The frame buffer, the palette conversion tables and the present of changed rows.
#include <algorithm>
#include <cstring>
#include <new>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "platform/backend.h"
#include "platform/platform.h"

namespace kelvra::platform {

namespace {

Display display_state;
Input input_state;
Hooks hooks_state;
// Not owned: it is never deleted here, and null means that there is no output at all.
Backend* installed_backend = nullptr;

void store_table_entry(int index, int r, int g, int b) {
    Display& d = display_state;
    d.pairs_stale = true;
    d.table15[index] = static_cast<std::uint32_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
    d.table16[index] = static_cast<std::uint32_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    d.table32[index] = static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

void store_hardware_entry(int index, int r, int g, int b) {
    display_state.hardware_palette[index] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                             static_cast<std::uint8_t>(b), 5};
}

int clamp_component(int v) { return std::clamp(v, 0, 255); }

// Can be called again at no cost: once ready is false, the backend is not asked a second time, and
// present_screen does nothing.
void close_output() {
    if (installed_backend && display_state.ready) installed_backend->close_output();
    display_state.ready = false;
}

// Full screen shows the frame buffer at the largest whole scale that fits the desktop.
constexpr int unbounded_scale = 1 << 16;

// A scale asked for, as far as the window still fits the desktop.
int scale_that_fits(int asked) {
    const Display& d = display_state;
    int area_width = 0, area_height = 0;
    if (installed_backend) installed_backend->usable_area(area_width, area_height);
    return window_scale_that_fits(d.screen_width, d.screen_height, area_width, area_height, asked);
}

int scale_for_window() { return scale_that_fits(display_state.window_scale); }

// The window is sized for its scale; one that the window system made larger keeps it too.
int largest_scale() { return display_state.full_screen ? unbounded_scale : display_state.window_scale_in_force; }

// Creates the output; a full-screen failure falls back to a window once, and a program that
// cannot open its window ends.
void setup_output() {
    Display& d = display_state;
    if (!installed_backend) return;
    int depth = 32;
    const auto open = [&] {
        if (!d.full_screen) d.window_scale_in_force = scale_for_window();
        const int scale = d.full_screen ? 1 : d.window_scale_in_force;
        return installed_backend->open_output(d.screen_width * scale, d.screen_height * scale, d.full_screen, depth);
    };
    d.ready = open();
    if (!d.ready && d.full_screen) {
        d.full_screen = false;
        d.full_screen_refused = true;
        d.refusal_unreported = true;
        d.ready = open();
    }
    if (!d.ready) end_without_window(installed_backend->output_error());
    // A window just made learns its frame from the window manager: one that no longer fits with
    // it is made smaller at once.
    if (!d.full_screen && scale_for_window() < d.window_scale_in_force) d.ready = open();
    if (!d.ready) end_without_window(installed_backend->output_error());
    d.output_depth = depth;
    int width = 0, height = 0;
    installed_backend->output_size(width, height);
    d.output = lay_out_output(d.screen_width, d.screen_height, width, height, largest_scale());
    const int hertz = installed_backend->refresh_rate();
    d.refresh_interval_ms = hertz > 0 ? static_cast<std::uint32_t>((1000 + hertz - 1) / hertz) : 0;
    // While the program is active its own cursor stands in for the system pointer.
    installed_backend->show_system_pointer(!input_state.app_active);
}

int bytes_per_pixel(int depth) { return depth == 8 ? 1 : depth == 32 ? 4 : 2; }

// Writes `count` frame buffer pixels as `scale` surface pixels each, in the colours `colour`
// gives them.
template <typename Pixel, typename Colour>
void write_pixels(const std::uint8_t* source, int count, int scale, Pixel* out, Colour colour) {
    if (scale == 1) {
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            out[i] = colour(source[i]);
            out[i + 1] = colour(source[i + 1]);
            out[i + 2] = colour(source[i + 2]);
            out[i + 3] = colour(source[i + 3]);
            out[i + 4] = colour(source[i + 4]);
            out[i + 5] = colour(source[i + 5]);
            out[i + 6] = colour(source[i + 6]);
            out[i + 7] = colour(source[i + 7]);
        }
        for (; i < count; ++i) out[i] = colour(source[i]);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Pixel pixel = colour(source[i]);
        for (int k = 0; k < scale; ++k) *out++ = pixel;
    }
}

std::uint64_t eight_bytes(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Stores past the caches: the window system reads the surface on another processor, from whose
// cache every line written would otherwise have to be fetched first, at several times the cost.
void stream_word(void* to, std::uint64_t word) {
#if defined(__x86_64__)
    _mm_stream_si64(static_cast<long long*>(to), static_cast<long long>(word));
#else
    std::memcpy(to, &word, sizeof word);
#endif
}

void stream_pixel(std::uint32_t* to, std::uint32_t pixel) {
#if defined(__x86_64__)
    _mm_stream_si32(reinterpret_cast<int*>(to), static_cast<int>(pixel));
#else
    *to = pixel;
#endif
}

// The streamed stores are all done before the window system is asked to read them.
void finish_streaming() {
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

void make_pairs() {
    Display& d = display_state;
    d.table32_pairs.resize(65536);
    for (std::size_t i = 0; i < 65536; ++i)
        d.table32_pairs[i] = d.table32[i & 0xFF] | static_cast<std::uint64_t>(d.table32[i >> 8]) << 32;
    d.pairs_stale = false;
}

// 32-bit pixels at scale 1, or at scale 2 on a row that starts a word of eight bytes: at scale 1
// two pixels a look-up, at scale 2 one pixel's word written twice in each store.
void write_32(const std::uint8_t* source, int count, int scale, std::uint32_t* out) {
    const Display& d = display_state;
    int i = 0;
    if (scale == 1) {
        // Whole words of eight bytes: a pixel on its own first where the row does not start one.
        if ((reinterpret_cast<std::uintptr_t>(out) & 7) != 0 && count > 0) stream_pixel(out, d.table32[source[i++]]);
        const std::uint64_t* pairs = d.table32_pairs.data();
        for (; i + 8 <= count; i += 8) {
            const std::uint64_t bytes = eight_bytes(source + i);
            stream_word(out + i, pairs[bytes & 0xFFFF]);
            stream_word(out + i + 2, pairs[(bytes >> 16) & 0xFFFF]);
            stream_word(out + i + 4, pairs[(bytes >> 32) & 0xFFFF]);
            stream_word(out + i + 6, pairs[bytes >> 48]);
        }
        for (; i < count; ++i) stream_pixel(out + i, d.table32[source[i]]);
    } else {
        const auto twice = [&d](std::uint8_t c) { return d.table32[c] * 0x100000001ull; };
        for (; i + 4 <= count; i += 4) {
            const std::uint64_t words[4] = {twice(source[i]), twice(source[i + 1]), twice(source[i + 2]),
                                            twice(source[i + 3])};
            for (int k = 0; k < 4; ++k) stream_word(out + 2 * (i + k), words[k]);
        }
        for (; i < count; ++i) stream_word(out + 2 * i, twice(source[i]));
    }
}

// Stores `count` pixels past the caches, on whole words of eight bytes where it can.
void stream_pixels(std::uint32_t* to, const std::uint32_t* from, int count) {
    int i = 0;
    if ((reinterpret_cast<std::uintptr_t>(to) & 7) != 0 && count > 0) stream_pixel(to, from[i++]);
    for (; i + 2 <= count; i += 2) stream_word(to + i, from[i] | static_cast<std::uint64_t>(from[i + 1]) << 32);
    if (i < count) stream_pixel(to + i, from[i]);
}

// Converts columns x .. x + width - 1 of frame buffer row y onto the surface at the layout's
// scale. At scale 2 each of the row's two surface rows is converted on its own (looking the colours
// up again costs less than reading back a row just stored past the caches); at larger scales, and
// where the row does not start a word, the row is made once in memory that stays in the caches and
// stored from there into each surface row. What lies beyond the surface is left out.
void convert_span(int x, int y, int width, const OutputSurface& surface, const OutputLayout& layout) {
    Display& d = display_state;
    const int scale = layout.scale;
    const int columns = std::min(d.screen_width, (surface.width - layout.left) / scale);
    const int rows = std::min(d.screen_height, (surface.height - layout.top) / scale);
    width = std::min(width, columns - x);
    if (width <= 0 || x < 0 || y < 0 || y >= rows || !d.frame_buffer || !surface.pixels) return;
    const std::uint8_t* source = d.frame_buffer + static_cast<std::size_t>(y) * d.screen_width + x;
    const int bytes = bytes_per_pixel(d.output_depth);
    const auto surface_row = [&](int k) {
        return surface.pixels + static_cast<std::ptrdiff_t>(layout.top + y * scale + k) * surface.pitch +
               static_cast<std::ptrdiff_t>(layout.left + x * scale) * bytes;
    };
    const bool on_words = (reinterpret_cast<std::uintptr_t>(surface_row(0)) & 7) == 0;
    if (d.output_depth == 32 && (scale > 2 || (scale == 2 && !on_words))) {
        d.scaled_row.resize(static_cast<std::size_t>(width) * scale);
        write_pixels(source, width, scale, d.scaled_row.data(), [&d](std::uint8_t c) { return d.table32[c]; });
        for (int k = 0; k < scale; ++k)
            stream_pixels(reinterpret_cast<std::uint32_t*>(surface_row(k)), d.scaled_row.data(), width * scale);
        return;
    }
    for (int k = 0; k < scale; ++k) {
        std::uint8_t* line = surface_row(k);
        switch (d.output_depth) {
        case 8:
            if (scale == 1) std::memcpy(line, source, static_cast<std::size_t>(width));
            else write_pixels(source, width, scale, line, [](std::uint8_t c) { return c; });
            break;
        case 15:
        case 16: {
            const auto& table = d.output_depth == 15 ? d.table15 : d.table16;
            write_pixels(source, width, scale, reinterpret_cast<std::uint16_t*>(line),
                         [&table](std::uint8_t c) { return static_cast<std::uint16_t>(table[c]); });
            break;
        }
        case 32:
            write_32(source, width, scale, reinterpret_cast<std::uint32_t*>(line));
            break;
        default:
            return;  // an unknown depth shows nothing
        }
    }
}

// The surface rectangle that shows frame buffer columns first .. end - 1 of rows top .. bottom - 1.
ShownArea frame_area(int first, int end, int top, int bottom) {
    const OutputLayout& l = display_state.output;
    return {l.left + first * l.scale, l.top + top * l.scale, (end - first) * l.scale, (bottom - top) * l.scale};
}

void clip_to(ShownArea& area, const OutputSurface& surface) {
    const int right = std::min(area.x + area.width, surface.width);
    const int bottom = std::min(area.y + area.height, surface.height);
    area.width = std::max(right - area.x, 0);
    area.height = std::max(bottom - area.y, 0);
}

// The columns of a row that differ from what the output shows: first .. end - 1, none when
// first == end. Eight bytes at a time from each end.
void changed_columns(const std::uint8_t* row, const std::uint8_t* shown, int width, int& first, int& end) {
    int i = 0;
    while (i + 8 <= width && eight_bytes(row + i) == eight_bytes(shown + i)) i += 8;
    while (i < width && row[i] == shown[i]) ++i;
    int e = width;
    while (e - 8 >= i && eight_bytes(row + e - 8) == eight_bytes(shown + e - 8)) e -= 8;
    while (e > i && row[e - 1] == shown[e - 1]) --e;
    first = i;
    end = e;
}

// Narrows every pending row to the columns that differ from what the output shows: a row drawn
// back as it is shown (the cursor hidden and shown at the same place, a status text written
// again) is clean again, and an idle program shows nothing. False when no row is left.
bool narrow_to_changes() {
    Display& d = display_state;
    const int width = d.screen_width;
    bool any = false;
    for (std::size_t row = 0; row < d.dirty_rows.size(); ++row) {
        DirtyRow& record = d.dirty_rows[row];
        if (record.width == 0) continue;
        if (d.shown) {
            const std::size_t offset = row * static_cast<std::size_t>(width);
            int first = 0, end = 0;
            changed_columns(d.frame_buffer + offset, d.shown.get() + offset, width, first, end);
            record = {first, end - first};
        } else {
            record = {0, width};
        }
        any = any || record.width != 0;
    }
    return any;
}

void show_all(const OutputSurface& surface) {
    Display& d = display_state;
    for (int y = 0; y < d.screen_height; ++y) convert_span(0, y, d.screen_width, surface, d.output);
    if (d.shown)
        std::memcpy(d.shown.get(), d.frame_buffer,
                    static_cast<std::size_t>(d.screen_width) * static_cast<std::size_t>(d.screen_height));
}

// The changed columns of each pending row reach the surface and the copy of what it shows; each
// run of consecutive changed rows is one area, as wide as its widest change.
void show_changed_rows(const OutputSurface& surface, std::vector<ShownArea>& changed) {
    Display& d = display_state;
    const int height = static_cast<int>(d.dirty_rows.size());
    int row = 0;
    while (row < height) {
        if (d.dirty_rows[row].width == 0) {
            ++row;
            continue;
        }
        int first = d.screen_width, end = 0, last = row;
        for (; last < height && d.dirty_rows[last].width != 0; ++last) {
            const DirtyRow& r = d.dirty_rows[last];
            convert_span(r.first_column, last, r.width, surface, d.output);
            if (d.shown) {
                const std::size_t offset = static_cast<std::size_t>(last) * d.screen_width + r.first_column;
                std::memcpy(d.shown.get() + offset, d.frame_buffer + offset, static_cast<std::size_t>(r.width));
            }
            first = std::min(first, r.first_column);
            end = std::max(end, r.first_column + r.width);
        }
        changed.push_back(frame_area(first, end, row, last));
        row = last;
    }
}

}  // namespace

OutputLayout lay_out_output(int frame_width, int frame_height, int width, int height, int max_scale) {
    OutputLayout layout;
    layout.width = width;
    layout.height = height;
    if (frame_width <= 0 || frame_height <= 0) return layout;
    layout.scale = std::clamp(std::min(width / frame_width, height / frame_height), 1, std::max(max_scale, 1));
    layout.left = std::max((width - frame_width * layout.scale) / 2, 0);
    layout.top = std::max((height - frame_height * layout.scale) / 2, 0);
    return layout;
}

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

// Rows follow each other without padding. y is not checked, and the frame buffer must exist.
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
    // Without an output only hardware_palette takes the change; set_palette fills the conversion
    // tables in either case.
    if (!display_state.ready) return;
    store_table_entry(index, r, g, b);
    display_state.full_refresh = full_refresh_pending;
}

// Marks rows over their full width; x and width serve only to recognise a whole-screen call, which
// becomes a full refresh. While one is pending, single rows add nothing.
void mark_rows_dirty(int x, int y, int width, int height) {
    Display& d = display_state;
    if (d.full_refresh == full_refresh_pending) return;
    if (x == 0 && y == 0 && width == d.screen_width && height == d.screen_height) {
        d.full_refresh = full_refresh_pending;
        return;
    }
    const int first = std::max(y, 0);
    // One past the last row. With y = -3 and height = 10, rows 0 to 6 are marked.
    const int last = std::min(y + height, static_cast<int>(d.dirty_rows.size()));
    for (int row = first; row < last; ++row) d.dirty_rows[row] = {0, d.screen_width};
}

void present_screen() {
    Display& d = display_state;
    if (!d.ready || !installed_backend) return;
    const bool full = d.full_refresh == full_refresh_pending;
    if (!full && !narrow_to_changes()) return;
    OutputSurface surface;
    if (!installed_backend->lock_surface(surface)) return;  // the rows stay pending for the next present
    if (d.output_depth == 32 && d.pairs_stale) make_pairs();
    const OutputLayout layout =
        lay_out_output(d.screen_width, d.screen_height, surface.width, surface.height, largest_scale());
    std::vector<ShownArea> changed;
    if (surface.fresh || layout != d.output) {
        // A new surface, or the frame buffer elsewhere on it: the border is drawn black once.
        d.output = layout;
        for (int y = 0; y < surface.height; ++y)
            std::memset(surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch, 0,
                        static_cast<std::size_t>(surface.width * bytes_per_pixel(d.output_depth)));
        changed.push_back({0, 0, surface.width, surface.height});
        show_all(surface);
    } else if (full) {
        show_all(surface);
        changed.push_back(frame_area(0, d.screen_width, 0, d.screen_height));
    } else {
        show_changed_rows(surface, changed);
    }
    finish_streaming();
    for (ShownArea& area : changed) clip_to(area, surface);
    std::fill(d.dirty_rows.begin(), d.dirty_rows.end(), DirtyRow{});
    d.full_refresh = rows_only;
    installed_backend->unlock_and_show(changed);
    d.last_show_ms = time_ms();
}

int show_pause_ms() {
    const Display& d = display_state;
    if (!d.ready || d.refresh_interval_ms == 0) return 0;
    const std::uint32_t since = time_ms() - d.last_show_ms;
    return since >= d.refresh_interval_ms ? 0 : static_cast<int>(d.refresh_interval_ms - since);
}

int window_scale_that_fits(int frame_width, int frame_height, int area_width, int area_height, int asked) {
    if (frame_width <= 0 || frame_height <= 0) return 1;
    const int limit = asked == fitting_window_scale ? largest_window_scale : std::clamp(asked, 1, largest_window_scale);
    return std::clamp(std::min(area_width / frame_width, area_height / frame_height), 1, limit);
}

int set_window_scale(int scale) {
    Display& d = display_state;
    d.window_scale = std::clamp(scale, fitting_window_scale, largest_window_scale);
    if (d.ready && !d.full_screen) {
        close_output();
        setup_output();
        d.full_refresh = full_refresh_pending;
        present_screen();
    }
    return window_scale_in_force();
}

int largest_window_scale_that_fits() { return scale_that_fits(fitting_window_scale); }

int window_scale_in_force() {
    const Display& d = display_state;
    // Until a window is made, the scale it would be made at.
    return d.ready && !d.full_screen ? d.window_scale_in_force : scale_for_window();
}

void output_to_frame(int& x, int& y) {
    const Display& d = display_state;
    const OutputLayout& l = d.output;
    const auto frame = [](int v, int start, int scale, int size) {
        const int offset = v - start;
        const int pixel = offset >= 0 ? offset / scale : -1;
        return std::clamp(pixel, 0, std::max(size - 1, 0));
    };
    x = frame(x, l.left, l.scale, d.screen_width);
    y = frame(y, l.top, l.scale, d.screen_height);
}

}  // namespace kelvra::platform
