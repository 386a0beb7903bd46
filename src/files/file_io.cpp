#include "files/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "drawing/brush_memory.h"
#include "files/file_list.h"
#include "files/img_scx.h"
#include "model/editing_state.h"
#include "model/page_memory.h"
#include "model/picture_size.h"
#include "pages/history.h"
#include "pages/page_list.h"
#include "platform/file_replacement.h"
#include "platform/platform.h"
#include "platform/system_causes.h"
#include "settings/settings.h"

namespace kelvra::files {

namespace {

FileIo state;
FileHooks hooks;

bool matches(int format_number, const std::string& path) {
    if (format_number < 1 || format_number > format_count) return false;
    return file_formats()[static_cast<std::size_t>(format_number - 1)].test(path);
}

// Before a read: nothing has gone wrong yet.
void forget_failure() {
    state.failure.clear();
    state.memory_refused = false;
    state.rows_expected = state.rows_read = 0;
}

// The window needs a screen: a conversion from the command line reports through file_error alone.
void report_no_memory() {
    if (state.writing) {
        state.memory_window_due = true;
        return;
    }
    if (!platform::display().ready) return;
    if (hooks.tell_no_memory) hooks.tell_no_memory();
}

// The conversion's picture is one of the page's kind, written where the page's pixels are.
bool writes_main_pixels() { return state.target == LoadTarget::picture || state.target == LoadTarget::conversion; }

// Rounds up, for a value of at least 1: a width of 640 over 122 columns gives step 6 and 107
// columns, where rounding down to 5 would give 128 and overrun the area.
int ceiling_ratio(int value, int divisor) { return (value + divisor - 1) / divisor; }

// The colour index a preview shows for a true-colour pixel: 3 bits of red, 3 of green, 2 of blue.
std::uint8_t index_332(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Red lands in bits 7-5, green in bits 4-2 and blue in bits 1-0: (255, 128, 64) gives 0xE0 +
    // 0x10 + 0x01 = 241.
    return static_cast<std::uint8_t>((r & 0xE0) | ((g >> 5) << 2) | (b >> 6));
}

// The palette of those indices. Each channel spans the whole 0..255 range, so that a previewed
// white is white and not the dark grey of a 6-bit scale.
void set_palette_332(model::Palette& palette) {
    for (int i = 0; i < 256; ++i)
        palette[static_cast<std::size_t>(i)] = {((i >> 5) & 7) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 85};
}

// Without `clear` the pixels are left as they come, for a reader that writes every one of them.
// The smear buffer is at least 127 rows of the brush's width, so a long thin picture asks for far
// more than its pixels: both are checked against the memory there is before either is asked for,
// and the old brush stays until both are had.
bool allocate_brush(int width, int height, bool clear) {
    drawing::NewBrush brush = drawing::allocate_brush(width, height);
    if (!brush.ready) return false;
    if (clear) std::memset(brush.pixels.get(), 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    drawing::install_brush(std::move(brush));
    return true;
}

// Gives every clear pixel the colour of the opaque pixel before it (the first opaque colour for
// those ahead of any), so that the clear pixels add no colour to the reduction and hand no error
// on in the diffusion. Returns the colour of the first clear pixel, kept for their entry.
platform::RgbColour cover_clear_pixels(TrueColourBuffer& buffer, const std::vector<std::uint8_t>& clear) {
    // Needs one flag per pixel; reduce_into_target checks that before the call. With the flags 1,
    // 0, 1 on the colours A, B, C, the pixels become B, B, B and A is returned.
    std::uint8_t* rgb = buffer.rgb.get();
    const std::size_t count = buffer.pixel_count();
    const auto first_opaque = std::find(clear.begin(), clear.end(), std::uint8_t{0});
    const auto first_clear = std::find(clear.begin(), clear.end(), std::uint8_t{1});
    std::array<std::uint8_t, 3> cover{0, 0, 0};
    // When no pixel is opaque the cover stays black, and the whole picture becomes one colour.
    if (first_opaque != clear.end())
        std::memcpy(cover.data(), rgb + static_cast<std::size_t>(first_opaque - clear.begin()) * 3, 3);
    // Has to be read before the loop below, which overwrites the colour of the clear pixels.
    platform::RgbColour colour{0, 0, 0};
    if (first_clear != clear.end()) {
        const std::uint8_t* c = rgb + static_cast<std::size_t>(first_clear - clear.begin()) * 3;
        colour = {c[0], c[1], c[2]};
    }
    for (std::size_t i = 0; i < count; ++i, rgb += 3) {
        if (clear[i]) std::memcpy(rgb, cover.data(), 3);
        else std::memcpy(cover.data(), rgb, 3);
    }
    return colour;
}

// The clear pixels take the entry after the last one the opaque pixels use (the reduction left
// at least one free), and that entry becomes the picture's transparent colour.
void give_clear_entry(std::uint8_t* pixels, const std::vector<std::uint8_t>& clear, platform::RgbColour colour,
                      model::Palette& palette) {
    int used = -1;
    for (std::size_t i = 0; i < clear.size(); ++i)
        if (!clear[i]) used = std::max<int>(used, pixels[i]);
    const auto entry = static_cast<std::uint8_t>(used + 1);
    for (std::size_t i = 0; i < clear.size(); ++i)
        if (clear[i]) pixels[i] = entry;
    palette[entry] = colour;
    state.transparency = model::Transparency::with_clear_entry(entry);
}

// The target's pixels: the page or the brush, or a buffer of the caller's own that then goes
// through the sink.
void reduce_into_target() {
    model::EditingState& s = model::editing();
    TrueColourBuffer& buffer = state.true_colour;
    std::unique_ptr<std::uint8_t[]> own;
    std::uint8_t* pixels = nullptr;
    if (writes_main_pixels() && s.main_pixels && s.main_width == buffer.width && s.main_height == buffer.height) {
        pixels = s.main_pixels;
    } else if (state.target == LoadTarget::brush && s.brush.pixels && s.brush.width == buffer.width &&
               s.brush.height == buffer.height) {
        pixels = s.brush.pixels.get();
    } else {
        own.reset(new (std::nothrow) std::uint8_t[buffer.pixel_count()]());
        pixels = own.get();
    }
    const auto available = static_cast<std::size_t>(model::available_memory());
    const bool has_clear = state.clear_pixels.size() == buffer.pixel_count();
    const platform::RgbColour clear_colour = has_clear ? cover_clear_pixels(buffer, state.clear_pixels)
                                                       : platform::RgbColour{0, 0, 0};
    if (!pixels ||
        !reduce_true_colour(pixels, buffer, s.main_palette, available, has_clear ? 255 : 256)) {
        if (pixels) std::memset(pixels, 0, buffer.pixel_count());
        refuse_for_memory();
    } else {
        if (has_clear) give_clear_entry(pixels, state.clear_pixels, clear_colour, s.main_palette);
        platform::set_palette(s.main_palette);
    }
    if (own) {
        // The rows were counted as the reader delivered them.
        const int rows_read = state.rows_read;
        for (int y = 0; y < buffer.height; ++y)
            row_sink(y, own.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(buffer.width), buffer.width);
        state.rows_read = rows_read;
    }
}

}  // namespace

FileIo& file_io() { return state; }
FileHooks& file_hooks() { return hooks; }
void reset_file_io() { state = FileIo{}; }

void note_write_error(int error_number) {
    if (state.write_error == 0) state.write_error = error_number != 0 ? error_number : EIO;
}

bool close_written_file(std::FILE* file) {
    bool ok = std::fflush(file) == 0;
    if (!ok) note_write_error(errno);
    if (std::fclose(file) != 0) {
        note_write_error(errno);
        ok = false;
    }
    return ok;
}

namespace {

// One pixel inside the picture to the installed target.
void put_pixel(int x, int y, std::uint8_t colour) {
    model::EditingState& s = model::editing();
    switch (state.target) {
    case LoadTarget::selector_preview:
        if (x % state.step_x == 0 && y % state.step_y == 0)
            if (hooks.show_preview_pixel)
                hooks.show_preview_pixel(x / state.step_x + state.preview_x, y / state.step_y + state.preview_y, colour);
        break;
    case LoadTarget::dialog_preview:
        if (x % state.step_x == 0 && y % state.step_y == 0 && x / state.step_x < dialog_preview_width &&
            y / state.step_y < dialog_preview_height)
            state.dialog_preview[static_cast<std::size_t>(y / state.step_y) * dialog_preview_width + x / state.step_x] =
                colour;
        break;
    case LoadTarget::picture:
    case LoadTarget::conversion:
        if (s.main_pixels && x < s.main_width && y < s.main_height)
            s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x] = colour;
        break;
    case LoadTarget::brush:
        if (s.brush.pixels && x < s.brush.width && y < s.brush.height)
            s.brush.pixels[static_cast<std::size_t>(y) * s.brush.width + x] = colour;
        break;
    case LoadTarget::custom:
        if (state.custom_sink) state.custom_sink(x, y, colour);
        break;
    }
}

// One true-colour pixel inside the picture: stored for the reduction, or drawn in a preview.
void put_rgb(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    switch (state.target) {
    case LoadTarget::selector_preview:
    case LoadTarget::dialog_preview:
        put_pixel(x, y, index_332(r, g, b));
        break;
    default:
        if (state.true_colour.rgb && x < state.true_colour.width && y < state.true_colour.height) {
            std::uint8_t* p = state.true_colour.row(y) + static_cast<std::size_t>(x) * 3;
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
        break;
    }
}

// A row counts as read once its last pixel was delivered.
void count_row(int last_x) {
    if (last_x == state.picture_width - 1) ++state.rows_read;
}

}  // namespace

std::uint8_t* target_rows(int width, int height) {
    if (state.true_colour.rgb || width != state.picture_width || height != state.picture_height) return nullptr;
    model::EditingState& s = model::editing();
    switch (state.target) {
    case LoadTarget::picture:
    case LoadTarget::conversion:
        return s.main_pixels && s.main_width == width && s.main_height == height ? s.main_pixels : nullptr;
    case LoadTarget::brush:
        return s.brush.pixels && s.brush.width == width && s.brush.height == height ? s.brush.pixels.get() : nullptr;
    default:
        return nullptr;
    }
}

void pixel_sink(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= state.picture_width || y >= state.picture_height) return;
    put_pixel(x, y, colour);
    count_row(x);
}

void row_sink(int y, const std::uint8_t* pixels, int width) {
    if (y < 0 || y >= state.picture_height) return;
    width = std::min(width, state.picture_width);
    model::EditingState& s = model::editing();
    switch (state.target) {
    case LoadTarget::picture:
    case LoadTarget::conversion:
        // A row decoded where it belongs (target_rows) is there already.
        if (s.main_pixels && y < s.main_height && s.main_pixels + static_cast<std::size_t>(y) * s.main_width != pixels)
            std::memcpy(s.main_pixels + static_cast<std::size_t>(y) * s.main_width, pixels,
                        static_cast<std::size_t>(std::min(width, s.main_width)));
        break;
    case LoadTarget::brush:
        if (s.brush.pixels && y < s.brush.height && s.brush.pixels.get() + static_cast<std::size_t>(y) * s.brush.width != pixels)
            std::memcpy(s.brush.pixels.get() + static_cast<std::size_t>(y) * s.brush.width, pixels,
                        static_cast<std::size_t>(std::min(width, s.brush.width)));
        break;
    case LoadTarget::selector_preview:
    case LoadTarget::dialog_preview:
        // A preview shows one pixel in step_x of one row in step_y: the rest is never looked at.
        if (y % state.step_y != 0) break;
        for (int x = 0; x < width; x += state.step_x) put_pixel(x, y, pixels[x]);
        break;
    case LoadTarget::custom:
        for (int x = 0; x < width; ++x) put_pixel(x, y, pixels[x]);
        break;
    }
    count_row(width - 1);
}

void rgb_sink(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (x < 0 || y < 0 || x >= state.picture_width || y >= state.picture_height) return;
    put_rgb(x, y, r, g, b);
    count_row(x);
}

void rgb_row_sink(int y, const std::uint8_t* rgb, int width) {
    if (y < 0 || y >= state.picture_height) return;
    width = std::min(width, state.picture_width);
    if (state.target == LoadTarget::selector_preview || state.target == LoadTarget::dialog_preview) {
        for (int x = 0; x < width; ++x) put_rgb(x, y, rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
    } else if (state.true_colour.rgb && y < state.true_colour.height) {
        std::memcpy(state.true_colour.row(y), rgb, static_cast<std::size_t>(std::min(width, state.true_colour.width)) * 3);
    }
    count_row(width - 1);
}

void clear_pixel_sink(int x, int y) {
    // Tests against the buffer and not the picture: previews have no buffer, its size is 0, and
    // their clear pixels are ignored.
    if (x < 0 || y < 0 || x >= state.true_colour.width || y >= state.true_colour.height) return;
    // The flags are made at the first clear pixel, so an opaque picture costs no memory for them.
    if (state.clear_pixels.size() != state.true_colour.pixel_count())
        state.clear_pixels.assign(state.true_colour.pixel_count(), 0);
    state.clear_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(state.true_colour.width) +
                       static_cast<std::size_t>(x)] = 1;
}

std::uint8_t picture_source(int x, int y) {
    const model::EditingState& s = model::editing();
    if (!s.main_pixels || x < 0 || y < 0 || x >= s.main_width || y >= s.main_height) return 0;
    return s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x];
}

std::uint8_t brush_source(int x, int y) {
    const model::Brush& b = model::editing().brush;
    if (!b.pixels || x < 0 || y < 0 || x >= b.width || y >= b.height) return 0;
    return b.pixels[static_cast<std::size_t>(y) * b.width + x];
}

void source_row(int y, int width, std::uint8_t* out) {
    const model::EditingState& s = model::editing();
    const std::uint8_t* pixels = nullptr;
    int stored_width = 0, stored_height = 0;
    if (state.pixel_source == picture_source) {
        pixels = s.main_pixels;
        stored_width = s.main_width;
        stored_height = s.main_height;
    } else if (state.pixel_source == brush_source) {
        pixels = s.brush.pixels.get();
        stored_width = s.brush.width;
        stored_height = s.brush.height;
    }
    if (!pixels) {
        for (int x = 0; x < width; ++x) out[x] = state.pixel_source ? state.pixel_source(x, y) : 0;
        return;
    }
    const int inside = y >= 0 && y < stored_height ? std::clamp(stored_width, 0, width) : 0;
    if (inside > 0) std::memcpy(out, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stored_width), static_cast<std::size_t>(inside));
    std::memset(out + inside, 0, static_cast<std::size_t>(width - inside));
}

bool source_holds_rows(int width) {
    const model::EditingState& s = model::editing();
    if (state.pixel_source == picture_source) return s.main_pixels && s.main_width == width;
    if (state.pixel_source == brush_source) return s.brush.pixels && s.brush.width == width;
    return false;
}

const std::uint8_t* source_row_pointer(int y, int width, std::uint8_t* scratch) {
    const model::EditingState& s = model::editing();
    if (source_holds_rows(width) && y >= 0) {
        const std::uint8_t* pixels = state.pixel_source == picture_source ? s.main_pixels : s.brush.pixels.get();
        const int height = state.pixel_source == picture_source ? s.main_height : s.brush.height;
        if (y < height) return pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    source_row(y, width, scratch);
    return scratch;
}

void refuse_for_memory() {
    state.file_error = state.target == LoadTarget::brush || state.target == LoadTarget::conversion ? file_no_memory
                                                                                                 : file_unusable;
    if (state.memory_refused) return;
    state.memory_refused = true;
    // A page made for the read is given back first (read_file_as), so that the window closes
    // over the picture that is current again.
    if (state.target != LoadTarget::picture || !state.made_page) report_no_memory();
}

std::unique_ptr<std::uint8_t[]> allocate_file_buffer(std::size_t n) {
    if (n > static_cast<std::uint64_t>(model::available_memory())) return nullptr;
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[n]);
}

void preview_colour_step() {
    if (state.target != LoadTarget::selector_preview) return;
    if (hooks.preview_palette_changed) hooks.preview_palette_changed();
}

void begin_picture(int width, int height, long long file_size, int format_number, bool true_colour,
                   bool every_pixel_delivered) {
    if (std::string problem = model::picture_size_problem(width, height); !problem.empty()) {
        state.failure = std::move(problem);
        state.file_error = file_unusable;
        return;
    }
    model::EditingState& s = model::editing();
    state.memory_refused = false;
    const bool preview = state.target == LoadTarget::selector_preview || state.target == LoadTarget::dialog_preview;
    // The true-colour buffer comes first, so that a picture too large for memory changes nothing;
    // older undo pages are given up for it when that makes the room.
    const bool buffered = true_colour && !preview;
    if (buffered) {
        auto bytes = pages::allocate_for_load(static_cast<std::int64_t>(TrueColourBuffer::bytes_for(width, height)));
        if (!bytes) {
            refuse_for_memory();
            return;
        }
        state.true_colour.adopt(std::move(bytes), width, height);
    }
    switch (state.target) {
    case LoadTarget::selector_preview:
        s.main_width = width;
        s.main_height = height;
        if (hooks.begin_selector_preview) hooks.begin_selector_preview(width, height, file_size, format_number);
        break;
    case LoadTarget::dialog_preview:
        s.main_width = width;
        s.main_height = height;
        state.step_x = ceiling_ratio(width, dialog_preview_width);
        state.step_y = ceiling_ratio(height, dialog_preview_height);
        break;
    case LoadTarget::picture:
        // The reduction writes every pixel of a true-colour picture.
        if (!pages::new_main_page(false, width, height, !(every_pixel_delivered || buffered))) {
            state.true_colour.release();
            refuse_for_memory();
            return;
        }
        state.made_page = true;
        break;
    case LoadTarget::brush:
        if (!allocate_brush(width, height, !(every_pixel_delivered || buffered))) {
            state.true_colour.release();
            refuse_for_memory();
            return;
        }
        s.main_width = width;
        s.main_height = height;
        break;
    case LoadTarget::conversion: {
        const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        auto pixels = allocate_file_buffer(size);
        if (!pixels) {
            state.true_colour.release();
            refuse_for_memory();
            return;
        }
        if (!(every_pixel_delivered || buffered)) std::memset(pixels.get(), 0, size);
        state.converted_pixels = std::move(pixels);
        s.main_pixels = state.converted_pixels.get();
        s.main_width = width;
        s.main_height = height;
        break;
    }
    case LoadTarget::custom:
        s.main_width = width;
        s.main_height = height;
        break;
    }
    state.picture_width = width;
    state.picture_height = height;
    state.picture_file_size = file_size;
    state.rows_expected = height;
    state.rows_read = 0;
    if (!true_colour) return;
    if (preview) {
        set_palette_332(s.main_palette);
        platform::set_palette(s.main_palette);
        preview_colour_step();
    } else {
        state.needs_reduction = true;
    }
}

std::string read_problem(const std::string& file_name) {
    // A refusal of memory has said so in its own window.
    if (state.memory_refused) return {};
    switch (state.file_error) {
    case file_unusable:
        return file_name + " cannot be read: " + (state.failure.empty() ? "it is damaged" : state.failure);
    case file_damaged: {
        const int expected = state.rows_expected, read = std::min(state.rows_read, expected);
        if (expected <= 0) return file_name + " is damaged: it ends early or holds data that does not fit";
        if (read < expected)
            return file_name + " is damaged: " + std::to_string(read) + " of " + std::to_string(expected) + " rows read";
        return file_name + " is damaged: all " + std::to_string(expected) + " rows read, but what follows them is broken";
    }
    default:
        return {};
    }
}

std::string full_path() {
    const model::EditingState& s = model::editing();
    std::string path = s.main_directory;
    if (path.empty() || path.back() != '/') path += '/';
    return path + s.main_file_name;
}

std::string unreadable_cause(const std::string& path) {
    // Never waits on a pipe or a device that has nothing to give.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return platform::system_cause(errno);
    struct stat info {};
    const bool folder = fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
    close(descriptor);
    if (folder) return platform::system_cause(EISDIR);
    return "it is in none of the formats Kelvra reads";
}

std::string not_a_file(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a named pipe";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "a device";
}

int load_file(const std::string& given_path, bool update_page) {
    const std::string path = given_path.empty() ? full_path() : given_path;
    state.file_error = file_unusable;
    forget_failure();
    if (const std::string kind = not_a_file(path); !kind.empty()) {
        state.failure = "it is " + kind + ", not a file";
        return state.file_error;
    }
    int format = 0;
    if (state.selector_format != 0 && matches(state.selector_format, path)) format = state.selector_format;
    // Then the format the name's extension gives: a palette of 768 bytes named ".act" is not
    // taken for a picture whose test its first colours happen to pass.
    if (const int named = format_of_name(path.substr(path.rfind('/') + 1)); format == 0 && matches(named, path))
        format = named;
    for (int n = 1; format == 0 && n <= format_count; ++n)
        if (matches(n, path)) format = n;
    if (format == 0) {
        // The callers tell the user (read_problem); previews stay silent.
        state.file_error = file_unusable;
        state.failure = unreadable_cause(path);
        return state.file_error;
    }
    return read_file_as(path, update_page, format, file_formats()[static_cast<std::size_t>(format - 1)].reader);
}

int read_file_as(const std::string& path, bool update_page, int format, void (*reader)(const std::string& path)) {
    // The current page keeps the directory, name and comment the caller stored before it named
    // the new file in the working set: undo gives them back with the page.
    const bool to_page = update_page && state.target == LoadTarget::picture;
    if (to_page) model::store_working_set_but_file(model::PageKind::main);
    state.file_error = file_ok;
    state.picture_width = state.picture_height = 0;
    state.needs_reduction = false;
    state.transparency = model::Transparency{};
    state.grey_depth = 0;
    state.made_page = false;
    forget_failure();
    state.read_note.clear();
    // A reader's own blocks (rows, tables) come from the standard containers, which report a
    // refusal by throwing: it ends the read as any refusal of memory does.
    try {
        reader(path);
        // A cut true-colour file is reduced as far as it was read, the rest black, as an indexed
        // file keeps what it delivered.
        if (state.needs_reduction && (state.file_error == file_ok || state.file_error == file_damaged))
            reduce_into_target();
    } catch (const std::bad_alloc&) {
        refuse_for_memory();
    }
    state.needs_reduction = false;
    state.true_colour.release();
    state.clear_pixels = {};
    // A read refused memory once its page was made gives the page back: the picture that was
    // current is current again, as if the load had never begun.
    if (state.memory_refused && state.target == LoadTarget::picture && state.made_page) {
        pages::kill_page();
        state.made_page = false;
        state.file_error = file_unusable;
        report_no_memory();
    }
    // The old page is the undo page now: loading page 0 again would bring back the new one, of the
    // file's size, under the old picture's name and format.
    if (to_page && state.made_page && state.file_error == file_unusable) state.file_error = file_damaged;
    if (state.file_error == file_unusable) {
        if (state.failure.empty())
            state.failure = std::string("it is damaged, or a kind of ") +
                            file_formats()[static_cast<std::size_t>(format - 1)].name + " file this program does not read";
        if (to_page) pages::load_main_page();
        return state.file_error;
    }
    if (state.file_error == file_no_memory) return state.file_error;
    // A palette file keeps the transparency of the picture it colours.
    if (file_formats()[static_cast<std::size_t>(format - 1)].is_picture) {
        if (writes_main_pixels()) model::editing().main_transparency = state.transparency;
        else if (state.target == LoadTarget::brush) model::editing().brush.transparency = state.transparency;
    }
    // A picture read in part is kept, and takes the file's format, so that a later save never
    // writes one format's bytes under another's name.
    if (to_page) {
        model::EditingState& s = model::editing();
        s.main_modified = !file_formats()[static_cast<std::size_t>(format - 1)].is_picture;
        s.main_file_format = static_cast<std::uint8_t>(format);
        s.main_width = std::max(s.main_width, 1);
        s.main_height = std::max(s.main_height, 1);
    }
    return state.file_error;
}

// A write under way: the writers take the size of what they write from the page's fields, so
// the brush's size stands there for as long as the object lives, and the page's size comes back
// after it, before the memory window it held back is shown.
class WriteAtSize {
public:
    WriteAtSize(int width, int height) : width_(model::editing().main_width), height_(model::editing().main_height) {
        model::editing().main_width = width;
        model::editing().main_height = height;
        state.memory_refused = state.memory_window_due = false;
        state.writing = true;
    }
    ~WriteAtSize() {
        model::editing().main_width = width_;
        model::editing().main_height = height_;
        state.writing = false;
    }
    WriteAtSize(const WriteAtSize&) = delete;
    WriteAtSize& operator=(const WriteAtSize&) = delete;

private:
    int width_, height_;
};

void write_at_size(const FileFormat& format, const std::string& path, int width, int height) {
    {
        const WriteAtSize write(width, height);
        try {
            format.writer(path);
        } catch (const std::bad_alloc&) {
            refuse_for_memory();
        }
    }
    if (state.memory_window_due) report_no_memory();
    state.memory_window_due = false;
}

int save_file(const std::string& given_path, bool picture, const std::string& backup_path) {
    model::EditingState& s = model::editing();
    const int width = picture ? s.main_width : s.brush.width;
    const int height = picture ? s.main_height : s.brush.height;
    const std::string named_path = given_path.empty() ? full_path() : given_path;
    const std::string path = scx_file_name(named_path, width);
    if (path != named_path) s.main_file_name = scx_file_name(s.main_file_name, width);
    state.file_error = file_unusable;
    state.write_error = 0;
    state.pixel_source = picture ? picture_source : brush_source;
    state.transparency = picture ? s.main_transparency : s.brush.transparency;
    const int format = s.main_file_format;
    const FileFormat* writer_format =
        format >= 1 && format <= format_count ? &file_formats()[static_cast<std::size_t>(format - 1)] : nullptr;
    const std::string name = path.substr(path.rfind('/') + 1);
    if (!writer_format) {
        platform::signal_error(name + " cannot be saved: no format is chosen for it");
        return state.file_error;
    }
    // The new file is written beside the old one and takes its place only once it is complete
    // and on the disk; a link is followed, and a file marked read-only is refused.
    std::string cause;
    const std::optional<platform::FileReplacement> replacement = platform::begin_replacing(path, &cause);
    if (!replacement) {
        platform::signal_error(name + " cannot be saved: " + cause);
        return state.file_error;
    }
    write_at_size(*writer_format, replacement->temporary, width, height);
    if (state.file_error != file_ok) {
        platform::abandon_replacing(*replacement);
        const std::string too_large = size_refusal(writer_format->name, writer_format->holds, width, height);
        cause = state.write_error != 0 ? platform::writing_cause(state.write_error)
                : !too_large.empty()   ? too_large
                                       : std::string("the ") + writer_format->name + " format cannot hold this picture";
    } else if (!platform::finish_replacing(*replacement, backup_path, &cause)) {
        state.file_error = file_unusable;
    }
    if (state.file_error != file_ok) {
        // A refusal of memory has said so in its own window.
        if (!state.memory_refused) platform::signal_error(name + " cannot be saved: " + cause);
    } else if (picture && writer_format->is_picture) {
        // A file that holds only part of the picture leaves it unsaved, so that quitting asks.
        s.main_modified =
            picture_loss(writer_format->holds, {s.main_pixels, s.main_width, s.main_height, s.main_transparency}).any();
        if (named_path == full_path()) pages::pages_of_file_changed(s.main_directory, s.main_file_name);
    }
    return state.file_error;
}

}  // namespace kelvra::files
