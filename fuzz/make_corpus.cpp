// Writes the fuzzers' starting corpus: a few small pictures saved by the program's own writer of
// every format, a few true-colour files, palettes written as by hand, the built skin, the shipped
// settings file and parts of the shipped keyboard file. Each folder is named for its fuzz target.
//   make_fuzz_corpus SKIN_PNG ASSETS_FOLDER CORPUS_FOLDER
// Only the files named "made-*" are written; inputs kept from fuzzing stay as they are.
#include <cctype>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <png.h>
#include <string>
#include <vector>

#include "app/program.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "pages/page_list.h"
#include "platform/headless_backend.h"

namespace {

namespace fs = std::filesystem;
using namespace kelvra;

struct Picture {
    const char* name;
    int width, height;
    // A plain function pointer, which a lambda without captures converts to; this lets the table
    // below be constexpr.
    std::uint8_t (*pixel)(int x, int y);
    const char* comment;
};

// The second picture has runs of three equal pixels, with row 0 reading 0 0 0 1 1 1 2 2 2. The
// third scatters its values: x = 2, y = 3 gives (74 + 303) ^ 6 = 383, stored as 127. The main loop
// refers to the third by its index, so the order matters.
constexpr Picture pictures[] = {
    {"1x1", 1, 1, [](int, int) -> std::uint8_t { return 7; }, ""},
    {"9x4-runs", 9, 4, [](int x, int y) -> std::uint8_t { return static_cast<std::uint8_t>((x / 3 + y) % 4); }, ""},
    {"17x11-many", 17, 11,
     [](int x, int y) -> std::uint8_t { return static_cast<std::uint8_t>((x * 37 + y * 101) ^ (x * y)); },
     "made for the fuzzers"},
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make_fuzz_corpus: %s\n", what.c_str());
    std::exit(1);
}

void make_picture(const Picture& picture) {
    if (!pages::new_main_page(true, picture.width, picture.height)) fail("no page for the picture");
    model::EditingState& s = model::editing();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            s.main_pixels[static_cast<std::size_t>(y) * picture.width + x] = picture.pixel(x, y);
    for (int i = 0; i < 256; ++i)
        s.main_palette[static_cast<std::size_t>(i)] = {i, (i * 37 + 11) & 255, 255 - i};
    s.main_comment = picture.comment;
}

void copy_file_to(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    // Overwriting lets the tool run again over a corpus it has already filled.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// True-colour files, which none of our writers makes: a 24-bit BMP written byte by byte, and PNG
// pictures in RGB, RGB with alpha and 16-bit grey written through libpng.
std::uint8_t channel(int x, int y, int c) { return static_cast<std::uint8_t>(x * 50 + y * 70 + c * 90); }

void write_rgb_bmp(const fs::path& path, int width, int height) {
    // BMP rows are padded to a multiple of four bytes: five pixels take 15 bytes and are stored in
    // 16, so the 5 x 3 file is 54 + 48 = 102 bytes long.
    const int row_bytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t size = 54 + static_cast<std::uint32_t>(row_bytes * height);
    // The vector starts zeroed, so the row padding and the header fields not set below, such as
    // the compression, stay zero.
    std::vector<std::uint8_t> file(size);
    // Stores the low byte first, as BMP requires, whatever the byte order of the machine.
    const auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    // A positive height means that the rows are stored from the bottom up, which the row flip in
    // the loop below matches.
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y)  // bottom row first, blue green red
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                file[54 + static_cast<std::size_t>((height - 1 - y) * row_bytes + x * 3 + c)] = channel(x, y, 2 - c);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(size));
}

void write_png_of_type(const fs::path& path, int width, int height, int colour_type, int depth) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) fail("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error jumps back here and ends the whole program, so nothing is released on this
    // path.
    if (setjmp(png_jmpbuf(png))) fail("libpng failed on " + path.string());
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colour_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = colour_type == PNG_COLOR_TYPE_RGB ? 3 : colour_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
    // Bytes per pixel: 3 for RGB, 4 for RGB with alpha, and 1 * 16 / 8 = 2 for 16-bit grey, where
    // the loop's b = 0 is the high byte, as PNG stores it first.
    const int bytes = channels * depth / 8;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width * bytes));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int b = 0; b < bytes; ++b) row[static_cast<std::size_t>(x * bytes + b)] = channel(x, y, b);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The whole keyboard file takes long to read and write again, so the fuzzer starts from a few
// runs of its sections (with the comments at its top), spread over the file.
void write_keyboard_excerpts(const fs::path& from, const fs::path& folder) {
    std::ifstream file(from);
    std::string line, head;
    std::vector<std::string> sections;
    while (std::getline(file, line)) {
        // A line beginning with '[' opens a new section. Lines before the first one gather in
        // `head`, later ones join the latest section, and each gets back the newline that getline
        // removed.
        if (!line.empty() && line[0] == '[') sections.emplace_back();
        (sections.empty() ? head : sections.back()) += line + "\n";
    }
    fs::create_directories(folder);
    constexpr std::size_t section_run = 4;
    // The runs start at the beginning, a third of the way in and four sections before the end.
    // With 132 sections they start at 0, 44 and 128, and the file names count from one: 1, 45 and
    // 129.
    for (const std::size_t first : {std::size_t{0}, sections.size() / 3, sections.size() - section_run}) {
        std::ofstream out(folder / ("made-sections-" + std::to_string(first + 1) + ".ini"));
        out << head;
        for (std::size_t n = first; n < first + section_run && n < sections.size(); ++n) out << sections[n];
    }
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Palettes as people and other programs write them, beside the program's own: line ends of CR LF,
// tabs, names and comments, more than 256 colours, the ACT of 768 bytes without its count.
void write_hand_made_palettes(const fs::path& corpus) {
    std::string many = "GIMP Palette\nName: ramp of 300\nColumns: 0\n#\n";
    for (int i = 0; i < 300; ++i) many += std::to_string(i % 256) + " " + std::to_string(255 - i % 256) + " 7\n";
    write_bytes(corpus / "gpl" / "made-300-colours.gpl", many);
    write_bytes(corpus / "gpl" / "made-by-hand.gpl",
                "GIMP Palette\r\nName: Dusk\r\n# four colours\r\nColumns: 4\r\n  0\t 0\t 0\tNight sky\r\n"
                "255 240 200 Sand\r\n\r\n 12  34 56\r\n# the last one\r\n200 100 50\tRust red");
    write_bytes(corpus / "jasc-pal" / "made-by-hand.pal", "JASC-PAL\n0100\n4\n0 0 0\n255 255 255\n12 34 56\n200 100 50\n");
    std::string table;
    for (int i = 0; i < 256; ++i) table += {static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i * 3)};
    write_bytes(corpus / "act" / "made-768-bytes.act", table);
    write_bytes(corpus / "act" / "made-16-colours-clear-3.act", table + std::string{0, 16, 0, 3});
    write_bytes(corpus / "hex" / "made-by-hand.hex", "#FF0044\r\n\r\n00aaFF\r\n#123abc\r\n  ffffff  \r\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) fail("usage: make_fuzz_corpus SKIN_PNG ASSETS_FOLDER CORPUS_FOLDER");
    const fs::path skin = argv[1], assets = argv[2], corpus = fs::absolute(argv[3]);
    char folder_name[] = "/tmp/kelvra-corpus-XXXXXX";
    if (!mkdtemp(folder_name)) fail("no folder for the program");
    const fs::path folder = folder_name;
    copy_file_to(skin, folder / "Skin" / "Default.png");
    {
        std::FILE* ini = std::fopen((folder / "KELVRA.INI").c_str(), "w");
        if (!ini) fail("cannot write the settings");
        std::fputs("[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n", ini);
        std::fclose(ini);
    }
    platform::HeadlessSession session;
    session.backend().exe_path = (folder / "kelvra").string();
    app::reset_program_state();
    if (!app::start_up()) fail("the program did not start");

    const auto& formats = files::file_formats();
    for (int n = 0; n < files::format_count; ++n) {
        const files::FileFormat& format = formats[static_cast<std::size_t>(n)];
        if (!format.writer) continue;
        const std::string extension = std::string(format.extension) == "sc?" ? "scx" : format.extension;
        // Each format's folder is its fuzz target's name: the format's name in small letters.
        std::string folder = format.name;
        for (char& c : folder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Palette files hold the palette alone, and the Atari pictures are always 320 x 200: one
        // file of each is enough.
        const bool one_file = !format.is_picture || extension == "pi1" || extension == "pc1";
        fs::create_directories(corpus / folder);
        for (const Picture& picture : pictures) {
            if (one_file && &picture != &pictures[2]) continue;
            make_picture(picture);
            model::editing().main_file_format = static_cast<std::uint8_t>(n + 1);
            const fs::path file = corpus / folder / (std::string("made-") + picture.name + "." + extension);
            if (files::save_file(file.string(), true) != files::file_ok) fail("cannot save " + file.string());
        }
    }
    write_hand_made_palettes(corpus);
    write_rgb_bmp(corpus / "bmp" / "made-5x3-rgb.bmp", 5, 3);
    write_png_of_type(corpus / "png" / "made-6x4-rgb.png", 6, 4, PNG_COLOR_TYPE_RGB, 8);
    write_png_of_type(corpus / "png" / "made-6x4-rgba.png", 6, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8);
    write_png_of_type(corpus / "png" / "made-5x3-grey16.png", 5, 3, PNG_COLOR_TYPE_GRAY, 16);
    copy_file_to(skin, corpus / "skin" / "made-skin.png");
    copy_file_to(corpus / "png" / "made-9x4-runs.png", corpus / "skin" / "made-9x4-runs.png");
    copy_file_to(corpus / "png" / "made-6x4-rgb.png", corpus / "skin" / "made-6x4-rgb.png");
    copy_file_to(assets / "KELVRA.INI", corpus / "settings" / "made-KELVRA.INI");
    write_keyboard_excerpts(assets / "KelvraKeyboard.ini", corpus / "keyboard");

    app::shut_down();
    app::reset_program_state();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
