#include "files/lbm.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/buffered_io.h"
#include "files/byte_run.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::files {

namespace {

constexpr std::size_t bmhd_size = 20;
constexpr int most_planes = 8;
constexpr int deep_planes = 24;  // a deep picture: eight planes each of red, green and blue
constexpr std::uint8_t mask_plane = 1;        // masking: a mask plane follows the colour planes
constexpr std::uint8_t mask_colour = 2;       // masking: the transparent colour field names a clear colour
constexpr std::uint8_t byte_run_packing = 1;  // compression
constexpr std::uint32_t camg_extra_half_brite = 0x80;
constexpr std::uint32_t camg_hold_and_modify = 0x800;

// Offsets of the sizes the writer fills in once the body is written.
constexpr long form_size_offset = 4;
// The fixed part adds up to this: 12 bytes of FORM, 8 + 20 of BMHD and 8 + 768 of CMAP make 816,
// then come the four letters of BODY. write_lbm must keep that layout, or patch_sizes would write
// in the wrong place.
constexpr long body_size_offset = 820;
constexpr long body_offset = 824;

bool has_id(const std::uint8_t* bytes, const char* id) { return std::memcmp(bytes, id, 4) == 0; }

// Reads the bytes away in pieces of up to 4096, so a long chunk needs no buffer of its own size. A
// count of 0 succeeds without reading.
bool skip(BufferedReader& in, std::uint32_t count) {
    std::array<std::uint8_t, 4096> scratch;
    while (count > 0) {
        const std::uint32_t part = std::min<std::uint32_t>(count, scratch.size());
        if (!in.read_bytes(scratch.data(), part)) return false;
        count -= part;
    }
    return true;
}

// What the chunks before the body say.
struct Header {
    bool pbm = false;
    bool has_bmhd = false;
    std::array<std::uint8_t, bmhd_size> bmhd{};
    int colour_count = 0;  // 0: no CMAP
    std::array<platform::RgbColour, 256> colours{};
    std::uint32_t camg = 0;
    int width() const { return big_endian_16(&bmhd[0]); }
    int height() const { return big_endian_16(&bmhd[2]); }
    int planes() const { return bmhd[8]; }
    std::uint8_t masking() const { return bmhd[9]; }
    std::uint8_t compression() const { return bmhd[10]; }
    bool hold_and_modify() const { return !pbm && (camg & camg_hold_and_modify) && (planes() == 6 || planes() == 8); }
    bool extra_half_brite() const { return !pbm && (camg & camg_extra_half_brite) && !hold_and_modify(); }
    bool deep() const { return !pbm && planes() == deep_planes; }
    // Deep and hold-and-modify pictures are true colour, which the colour reduction brings to
    // the palette.
    bool true_colour() const { return deep() || hold_and_modify(); }
};

// Walks the chunks, each by its size rounded up to even, up to the start of the BODY data.
bool read_header(BufferedReader& in, Header& header) {
    std::array<std::uint8_t, 12> form{};
    if (!in.read_bytes(form.data(), form.size()) || !has_id(&form[0], "FORM") ||
        (!has_id(&form[8], "ILBM") && !has_id(&form[8], "PBM ")))
        return false;
    header.pbm = has_id(&form[8], "PBM ");
    for (;;) {
        std::array<std::uint8_t, 8> chunk{};
        if (!in.read_bytes(chunk.data(), chunk.size())) return false;
        const std::uint32_t size = big_endian_32(&chunk[4]);
        if (has_id(&chunk[0], "BODY")) return true;
        const std::uint32_t padded = size + (size & 1);
        if (padded < size) return false;
        std::uint32_t used = 0;
        if (has_id(&chunk[0], "BMHD")) {
            if (size < bmhd_size || !in.read_bytes(header.bmhd.data(), bmhd_size)) return false;
            header.has_bmhd = true;
            used = bmhd_size;
        } else if (has_id(&chunk[0], "CMAP")) {
            const std::uint32_t count = size / 3;
            if (count < 1 || count > 256) return false;
            std::array<std::uint8_t, 768> bytes{};
            if (!in.read_bytes(bytes.data(), count * 3)) return false;
            for (std::size_t i = 0; i < count; ++i)
                header.colours[i] = {bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]};
            header.colour_count = static_cast<int>(count);
            used = count * 3;
        } else if (has_id(&chunk[0], "CAMG") && size >= 4) {
            std::array<std::uint8_t, 4> flags{};
            if (!in.read_bytes(flags.data(), 4)) return false;
            header.camg = big_endian_32(flags.data());
            used = 4;
        }
        if (!skip(in, padded - used)) return false;
    }
}

// Hold-and-modify: each pixel either takes a base colour of the CMAP or changes one component of
// the colour before it to the value its data bits give, on the full 0..255 scale. Each row starts
// from colour 0.
class HoldAndModify {
public:
    HoldAndModify(int planes, const std::array<platform::RgbColour, 256>& base) : data_bits_(planes - 2), base_(base) {}
    // Turns a row of hold-and-modify values into R, G, B bytes.
    void convert(const std::uint8_t* row, int width, std::uint8_t* rgb) const {
        const int data_mask = (1 << data_bits_) - 1;
        int r = base_[0].r, g = base_[0].g, b = base_[0].b;
        for (int x = 0; x < width; ++x) {
            const int data = row[x] & data_mask;
            switch (row[x] >> data_bits_) {
            case 0: {
                const platform::RgbColour& c = base_[static_cast<std::size_t>(data)];
                r = c.r;
                g = c.g;
                b = c.b;
                break;
            }
            case 1: b = scaled_up(data); break;
            case 2: r = scaled_up(data); break;
            default: g = scaled_up(data); break;
            }
            rgb[3 * x] = static_cast<std::uint8_t>(r);
            rgb[3 * x + 1] = static_cast<std::uint8_t>(g);
            rgb[3 * x + 2] = static_cast<std::uint8_t>(b);
        }
    }

private:
    // The data bits as the top bits of the component, repeated below: the largest value is 255.
    int scaled_up(int data) const { return (data << (8 - data_bits_)) | (data >> (2 * data_bits_ - 8)); }
    int data_bits_;
    const std::array<platform::RgbColour, 256>& base_;
};

// Byte k of spread[b] is bit 7 - k of b: eight pixels of one plane at once.
constexpr std::array<std::uint64_t, 256> make_spread() {
    std::array<std::uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k)
            if (b & (0x80 >> k)) table[static_cast<std::size_t>(b)] |= std::uint64_t{1} << (8 * k);
    return table;
}
constexpr std::array<std::uint64_t, 256> spread = make_spread();

// The values of planes first .. first + count - 1 (at most 8) of one row, one byte per pixel.
void assemble_planes(const std::uint8_t* row, std::size_t plane_bytes, int first, int count, std::vector<std::uint64_t>& eights,
                     std::uint8_t* values) {
    std::fill(eights.begin(), eights.end(), 0);
    for (int p = 0; p < count; ++p) {
        const std::uint8_t* plane = row + static_cast<std::size_t>(first + p) * plane_bytes;
        for (std::size_t i = 0; i < plane_bytes; ++i) eights[i] |= spread[plane[i]] << p;
    }
    for (std::size_t i = 0; i < plane_bytes; ++i)
        for (std::size_t k = 0; k < 8; ++k) values[i * 8 + k] = static_cast<std::uint8_t>(eights[i] >> (8 * k));
}

void read_ilbm_body(BufferedReader& in, const Header& header) {
    const FileIo& io = file_io();
    const int width = header.width(), height = header.height(), planes = header.planes();
    const std::size_t plane_bytes = static_cast<std::size_t>((width + 15) / 16) * 2;
    const std::size_t row_planes = static_cast<std::size_t>(planes + (header.masking() == mask_plane ? 1 : 0));
    const std::size_t row_pixels = plane_bytes * 8;
    std::vector<std::uint8_t> packed(plane_bytes * row_planes);
    std::vector<std::uint64_t> eights(plane_bytes);
    // A deep row is its red, green and blue values one after the other.
    std::vector<std::uint8_t> values(row_pixels * (header.deep() ? 3 : 1));
    std::vector<std::uint8_t> rgb(header.true_colour() ? row_pixels * 3 : 0);
    const HoldAndModify ham(planes, header.colours);
    for (int y = 0; y < height && io.file_error == file_ok; ++y) {
        bool fits = true;
        if (header.compression() == byte_run_packing) fits = unpack_byte_run(in, packed.data(), packed.size());
        else in.read_bytes(packed.data(), packed.size());
        if (io.file_error != file_ok) return;
        if (header.deep()) {
            for (int c = 0; c < 3; ++c)
                assemble_planes(packed.data(), plane_bytes, 8 * c, 8, eights, values.data() + static_cast<std::size_t>(c) * row_pixels);
            for (std::size_t x = 0; x < row_pixels; ++x)
                for (std::size_t c = 0; c < 3; ++c) rgb[3 * x + c] = values[c * row_pixels + x];
            rgb_row_sink(y, rgb.data(), width);
        } else {
            assemble_planes(packed.data(), plane_bytes, 0, planes, eights, values.data());
            if (header.hold_and_modify()) {
                ham.convert(values.data(), width, rgb.data());
                rgb_row_sink(y, rgb.data(), width);
            } else {
                row_sink(y, values.data(), width);
            }
        }
        if (!fits) {
            file_io().file_error = file_damaged;
            return;
        }
    }
}

void read_pbm_body(BufferedReader& in, const Header& header) {
    const FileIo& io = file_io();
    const int width = header.width(), height = header.height();
    // Rows are stored with an even length: a width of 33 reads 34 bytes, and the last one is left
    // out when the row goes to row_sink.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width + (width & 1)));
    for (int y = 0; y < height && io.file_error == file_ok; ++y) {
        // A packet that runs past the row is cut at its end.
        if (header.compression() == byte_run_packing) unpack_byte_run(in, row.data(), row.size());
        else in.read_bytes(row.data(), row.size());
        if (io.file_error != file_ok) return;
        row_sink(y, row.data(), width);
    }
}

bool patch_sizes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) {
        note_write_error(errno);
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = std::ftell(file);
    ok = ok && size >= body_offset;
    std::uint8_t bytes[4];
    if (ok && (size & 1)) {
        // The body's pad byte belongs to the FORM.
        ok = std::fputc(0, file) != EOF;
    }
    put_big_endian_32(bytes, static_cast<std::uint32_t>(size - body_offset));
    ok = ok && std::fseek(file, body_size_offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, file) == 4;
    put_big_endian_32(bytes, static_cast<std::uint32_t>(size + (size & 1) - 8));
    ok = ok && std::fseek(file, form_size_offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, file) == 4;
    if (!ok) note_write_error(errno);
    return close_written_file(file) && ok;
}

}  // namespace

bool test_lbm(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::uint8_t start[12] = {};
    const bool read = std::fread(start, 1, 12, file) == 12;
    std::fclose(file);
    return read && has_id(start, "FORM") && (has_id(start + 8, "ILBM") || has_id(start + 8, "PBM "));
}

void read_lbm(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_ok;
    BufferedReader in(path);
    Header header;
    // Everything up to the body is checked before the picture is touched: a file that is not
    // usable leaves it as it was.
    // A deep picture needs no CMAP: its pixels are their colours.
    const bool usable = in.is_open() && read_header(in, header) && header.has_bmhd &&
                        (header.colour_count > 0 || header.deep()) && header.width() > 0 && header.height() > 0 &&
                        header.planes() > 0 && (header.planes() <= most_planes || header.deep()) &&
                        header.compression() <= byte_run_packing;
    if (!usable) {
        io.file_error = file_unusable;
        return;
    }
    const long long size = in.file_size();
    begin_picture(header.width(), header.height(), size, lbm_format_number, header.true_colour());
    if (io.file_error != file_ok) return;
    model::EditingState& s = model::editing();
    io.stored_screen_width = big_endian_16(&header.bmhd[16]);
    io.stored_screen_height = big_endian_16(&header.bmhd[18]);
    s.back_colour = header.bmhd[12];
    if (header.true_colour()) {
        read_ilbm_body(in, header);
        return;
    }
    // With masking 2 the field is a whole 16-bit number naming the clear colour, which is the
    // back colour too: its first byte alone would be 0 for every colour.
    if (header.masking() == mask_colour) {
        const int clear = big_endian_16(&header.bmhd[12]);
        io.transparency = model::Transparency::with_clear_entry(clear);
        if (clear < 256) s.back_colour = static_cast<std::uint8_t>(clear);
    }
    if (settings::settings().clear_palette) s.main_palette.fill({0, 0, 0});
    std::copy_n(header.colours.begin(), header.colour_count, s.main_palette.begin());
    if (header.extra_half_brite())
        for (std::size_t i = 0; i < 32; ++i)
            s.main_palette[i + 32] = {s.main_palette[i].r / 2, s.main_palette[i].g / 2, s.main_palette[i].b / 2};
    platform::set_palette(s.main_palette);
    preview_colour_step();
    if (header.pbm) read_pbm_body(in, header);
    else read_ilbm_body(in, header);
}

void write_lbm(const std::string& path) {
    FileIo& io = file_io();
    const model::EditingState& s = model::editing();
    io.file_error = file_unusable;
    const int width = s.main_width, height = s.main_height;
    if (!format_holds_size(lbm_format_number, width, height) || !io.pixel_source) return;
    {
        BufferedWriter out(path);
        if (!out.is_open()) return;
        io.file_error = file_ok;
        const platform::Display& screen = platform::display();
        std::array<std::uint8_t, 40> start{};
        std::memcpy(&start[0], "FORM", 4);
        std::memcpy(&start[8], "PBM BMHD", 8);
        put_big_endian_32(&start[16], bmhd_size);
        std::uint8_t* bmhd = &start[20];
        put_big_endian_16(&bmhd[0], static_cast<std::uint32_t>(width));
        put_big_endian_16(&bmhd[2], static_cast<std::uint32_t>(height));
        bmhd[8] = 8;
        bmhd[10] = byte_run_packing;
        // A picture with a clear colour names it in the transparent colour field, a whole 16-bit
        // number; others keep the background colour in its first byte, as they always have.
        const int clear_entry = io.transparency.first_clear_entry();
        if (clear_entry >= 0) {
            bmhd[9] = mask_colour;
            put_big_endian_16(&bmhd[12], static_cast<std::uint32_t>(clear_entry));
        } else {
            bmhd[12] = s.back_colour;
        }
        bmhd[14] = 1;
        bmhd[15] = 1;
        put_big_endian_16(&bmhd[16], static_cast<std::uint32_t>(screen.screen_width));
        put_big_endian_16(&bmhd[18], static_cast<std::uint32_t>(screen.screen_height));
        out.write_bytes(start.data(), start.size());
        out.write_bytes(reinterpret_cast<const std::uint8_t*>("CMAP"), 4);
        write_big_endian_32(out, 768);
        for (const platform::RgbColour& c : s.main_palette) {
            const std::uint8_t entry[] = {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                          static_cast<std::uint8_t>(c.b)};
            out.write_bytes(entry, 3);
        }
        out.write_bytes(reinterpret_cast<const std::uint8_t*>("BODY"), 4);
        write_big_endian_32(out, 0);
        ByteRunPacker packer(out);
        // Rows are padded to an even length with the pixel the source gives beyond the width.
        const int row_length = width + (width & 1);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(row_length));
        for (int y = 0; y < height; ++y) {
            source_row(y, row_length, row.data());
            packer.add(row.data(), row.size());
            packer.flush();
        }
        if (!out.close()) io.file_error = file_unusable;
    }
    if (io.file_error == file_ok && !patch_sizes(path)) io.file_error = file_unusable;
}

}  // namespace kelvra::files
