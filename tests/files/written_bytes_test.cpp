// Every writer's bytes, held still: each picture of the corpus, and a few larger ones built here
// (long runs, noise that fills the GIF string table many times over, 16 colours of an odd size),
// is loaded and saved in every format, and the FNV-1a sum of each file written must be the one in
// tests/data/written_bytes.txt. A change that makes a reader or a writer faster must not change a
// single byte of what is saved; a deliberate change of a format's bytes rewrites the table, which
// the test prints in full when any line differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "files/buffered_io.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

// The folders of the corpus that hold pictures (palettes and settings are no input to a writer).
constexpr const char* picture_folders[] = {"bmp", "cel", "gif", "img", "lbm", "pc1", "pcx", "pi1", "pkm", "png", "scx"};

std::string fnv1a(const Bytes& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// One pixel of the built pictures: a deterministic noise that both sides of a comparison share.
std::uint8_t noise(int x, int y) {
    std::uint32_t v = static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 2246822519u;
    v ^= v >> 15;
    v *= 2246822519u;
    v ^= v >> 13;
    return static_cast<std::uint8_t>(v);
}

struct BuiltPicture {
    const char* name;
    int width, height;
    std::uint8_t (*pixel)(int x, int y);
};

// Flat blocks (a run of over 65535 pixels on top), dithered gradients, noise and small tiles.
std::uint8_t mixed(int x, int y) {
    if (y < 100) return 7;
    if (y < 200) return static_cast<std::uint8_t>((x / 64 + y / 64) * 9);
    if (y < 300) return static_cast<std::uint8_t>(x / 16 + ((x ^ y) & 1));
    if (y < 400) return noise(x, y);
    return static_cast<std::uint8_t>(((x / 8) ^ (y / 8)) & 15);
}
std::uint8_t sixteen(int x, int y) { return static_cast<std::uint8_t>((noise(x, y) & 3) ? (x / 7 + y / 5) & 15 : noise(y, x) & 15); }
std::uint8_t every_colour(int x, int y) { return static_cast<std::uint8_t>(x + y * 3); }

constexpr BuiltPicture built_pictures[] = {
    {"built-700x480-mixed", 700, 480, mixed},
    {"built-333x201-sixteen", 333, 201, sixteen},
    {"built-255x97-every-colour", 255, 97, every_colour},
};

// What was written for one input in one format: the sum and size, or why nothing was.
using Table = std::map<std::string, std::string>;

std::string key(const std::string& input, const std::string& format) { return input + " " + format; }

// A format's name in the table: its extension, or, where a format before it has the same
// extension (JASC-PAL beside PAL), its own name in lower case.
std::string table_name(int format) {
    const FileFormat& f = file_formats()[static_cast<std::size_t>(format - 1)];
    for (int before = 1; before < format; ++before)
        if (std::string_view(file_formats()[static_cast<std::size_t>(before - 1)].extension) == f.extension) {
            std::string name = f.name;
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            return name;
        }
    return f.extension;
}

class WrittenBytesTest : public testing::FormatTest {
protected:
    // Saves the main page in every format into `table`.
    void save_in_every_format(const std::string& input, Table& table) {
        const model::EditingState& s = model::editing();
        for (int format = 1; format <= format_count; ++format) {
            const FileFormat& f = file_formats()[static_cast<std::size_t>(format - 1)];
            std::string out = "written.";
            out += f.extension[2] == '?' ? "scx" : f.extension;
            fs::remove(path(out));
            std::string entry;
            if (!format_holds_size(format, s.main_width, s.main_height)) {
                entry = "refused";
            } else if (save(path(out), format) != file_ok) {
                entry = "failed";
            } else {
                const Bytes bytes = testing::read_file_bytes(path(out));
                entry = fnv1a(bytes) + " " + std::to_string(bytes.size());
            }
            table[key(input, table_name(format))] = entry;
        }
    }
};

Table expected_table() {
    Table table;
    std::ifstream file(fs::path(KELVRA_TEST_DATA) / "written_bytes.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        // input extension value...
        std::istringstream words(line);
        std::string input, extension, value, rest;
        words >> input >> extension;
        std::getline(words >> std::ws, rest);
        table[input + " " + extension] = rest;
    }
    return table;
}

TEST_F(WrittenBytesTest, EveryFormatWritesTheBytesItAlwaysHasForEveryPicture) {
    Table actual;
    std::vector<std::string> inputs;
    for (const char* folder : picture_folders) {
        std::vector<fs::path> files;
        for (const auto& f : fs::directory_iterator(fs::path(KELVRA_TEST_DATA) / "corpus" / folder))
            if (f.is_regular_file()) files.push_back(f.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string input = std::string("corpus/") + folder + "/" + file.filename().string();
            inputs.push_back(input);
            model::editing().main_comment.clear();
            if (load(file.string()) != file_ok) {
                actual[key(input, "load")] = "unreadable";
                continue;
            }
            save_in_every_format(input, actual);
        }
    }
    for (const BuiltPicture& picture : built_pictures) {
        make_picture(picture.width, picture.height, picture.pixel);
        model::editing().main_comment = "written bytes";
        inputs.emplace_back(picture.name);
        save_in_every_format(picture.name, actual);
    }

    const Table expected = expected_table();
    int differences = 0;
    for (const auto& [name, value] : actual) {
        const auto found = expected.find(name);
        if (found == expected.end() || found->second != value) {
            if (++differences <= 20)
                ADD_FAILURE() << name << ": wrote " << value << ", the table holds "
                              << (found == expected.end() ? std::string("nothing") : found->second);
        }
    }
    for (const auto& [name, value] : expected)
        if (!actual.count(name)) {
            if (++differences <= 20) ADD_FAILURE() << name << " is in the table but was not written";
        }
    if (differences > 0) {
        ADD_FAILURE() << differences << " lines differ from the table";
        std::ostringstream table;
        for (const auto& [name, value] : actual) table << name << " " << value << "\n";
        std::cout << "The table as written now:\n" << table.str();
    }
}

// Readers take the bytes where the read buffer holds them and go on through it where a code or a
// row is cut by the buffer's end: pictures of several buffers' worth read back whole.
TEST_F(WrittenBytesTest, EveryFormatReadsBackAPictureLargerThanItsReadBuffer) {
    constexpr int width = 1100, height = 1000;
    const auto pixel = [](int x, int y) { return y % 200 < 120 ? noise(x, y) : mixed(x, y % 480); };
    for (int format = 1; format <= format_count; ++format) {
        const FileFormat& f = file_formats()[static_cast<std::size_t>(format - 1)];
        if (!f.is_picture || f.holds.fixed_width > 0 || f.holds.colours < 256) continue;
        SCOPED_TRACE(f.name);
        make_picture(width, height, pixel);
        const std::string out = std::string("large.") + (f.extension[2] == '?' ? "scx" : f.extension);
        ASSERT_EQ(save(path(out), format), file_ok);
        ASSERT_GT(testing::read_file_bytes(path(out)).size(), 2 * file_buffer_size);
        make_picture(1, 1, [](int, int) { return 0; });
        ASSERT_EQ(load(path(out)), file_ok);
        const model::EditingState& s = model::editing();
        ASSERT_EQ(s.main_width, width);
        ASSERT_EQ(s.main_height, height);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) wrong += s.main_pixels[static_cast<std::size_t>(y) * width + x] != pixel(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace kelvra::files
