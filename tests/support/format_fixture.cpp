/*
 * Supplies the format tests with a picture whose pixels and palette are known by formula, saves
 * and loads it through the program's own file code, and runs outside tools on the results.
 * make_picture comes first; save and load then work on the main page in the editing state. Outside
 * tools are judged through run_tool, and a disagreement is recorded as a note and not as a test
 * failure. PPM files carry pictures between the tools and the tests.
 */
#include "support/format_fixture.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "files/file_io.h"
#include "model/editing_state.h"
#include "pages/page_list.h"

namespace kelvra::testing {

// A file that cannot be opened gives an empty vector, the same as an empty file.
Bytes read_file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void write_file_bytes(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void FormatTest::SetUp() {
    ProgramTest::SetUp();
    start();
}

// Channel 0 alone tells the indices 0 to 255 apart; the others vary the colour. Index 7 gives 7,
// 14 (7 * 37 + 11 = 270, less 256) and 248.
std::uint8_t palette_component(int index, int channel) {
    switch (channel) {
    case 0: return static_cast<std::uint8_t>(index);
    case 1: return static_cast<std::uint8_t>(index * 37 + 11);
    default: return static_cast<std::uint8_t>(255 - index);
    }
}

std::uint8_t unrepeated_pixel(int index) {
    // Block k steps by 2k + 1, so no pair of neighbours occurs twice, across blocks included.
    const int block = index / 256, step = 2 * block + 1;
    return static_cast<std::uint8_t>((index % 256) * step);
}

void FormatTest::make_picture(int width, int height, const std::function<std::uint8_t(int, int)>& pixel) {
    // The page has to exist before the loops below, which write into its buffer through the
    // editing state.
    ASSERT_TRUE(pages::new_main_page(true, width, height));
    model::EditingState& s = model::editing();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.main_pixels[static_cast<std::size_t>(y) * width + x] = pixel(x, y);
    for (int i = 0; i < 256; ++i)
        s.main_palette[static_cast<std::size_t>(i)] = {palette_component(i, 0), palette_component(i, 1),
                                                       palette_component(i, 2)};
}

std::uint8_t FormatTest::pixel(int x, int y) const {
    const model::EditingState& s = model::editing();
    return s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x];
}

int FormatTest::save(const std::string& file, int format) {
    // save_file takes no format argument; the choice reaches it through the editing state.
    model::editing().main_file_format = static_cast<std::uint8_t>(format);
    return files::save_file(file, true);
}

std::string FormatTest::refused_save(const std::string& file, int format) {
    // Earlier messages are taken out first, so that the count below covers this save alone.
    take_errors();
    // Queued before the save, because the error box waits for its answer inside the call.
    backend().type_key(platform::vk_return);
    EXPECT_EQ(save(file, format), files::file_unusable) << file;
    const std::vector<std::string> errors = take_errors();
    EXPECT_EQ(errors.size(), 1u) << file;
    // EXPECT_EQ does not leave the function, so an empty list still gets here and front() must not
    // be called on it.
    return errors.empty() ? std::string() : errors.front();
}

int FormatTest::load(const std::string& file) { return files::load_file(file, true); }

ToolRun run_tool(const std::string& command) {
    TempDirectory folder;
    const std::string errors = folder.file("errors");
    ToolRun run;
    // The redirection is appended to the command text, so in a pipeline it catches the messages of
    // the last program only.
    const int status = std::system((command + " 2>" + errors).c_str());
    // -1 stands for a shell that could not be run or did not end normally.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = read_text_file(errors);
    return run;
}

// access does not search the PATH, so the program must be given by its path.
bool tool_present(const std::string& program) { return access(program.c_str(), X_OK) == 0; }

void note_tool_difference(const std::string& tool, const std::string& what) {
    const std::string text = tool + ": " + what;
    std::cout << "[   NOTE   ] " << text << std::endl;
    ::testing::Test::RecordProperty("outside_tool_differs", text);
}

bool tool_agrees(bool agrees, const std::string& tool, const std::string& what) {
    if (!agrees) note_tool_difference(tool, what);
    return agrees;
}

bool tool_made(const std::string& command) {
    const ToolRun run = run_tool(command);
    if (run.status == 0) return true;
    note_tool_difference(command, "refused (status " + std::to_string(run.status) + "): " + run.errors);
    return false;
}

// A file that is not an 8-bit P6, or that ends before its last pixel, gives an image of size 0 x
// 0. Bytes after the last pixel are ignored.
RgbImage read_ppm(const std::string& path) {
    const Bytes bytes = read_file_bytes(path);
    RgbImage image;
    std::size_t at = 0;
    // Skips white space and comments, then gives the next word and consumes exactly one
    // white-space byte behind it. After "255" the position is therefore on the first pixel byte,
    // even when that byte happens to look like a space or a line end.
    auto token = [&] {
        std::string text;
        while (at < bytes.size()) {
            const char c = static_cast<char>(bytes[at]);
            if (c == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++at;
                if (!text.empty()) return text;
            } else {
                text += c;
                ++at;
            }
        }
        return text;
    };
    // Also catches an empty or missing file, whose first word is empty, before std::stoi would
    // throw on it.
    if (token() != "P6") return image;
    const int width = std::stoi(token()), height = std::stoi(token());
    if (std::stoi(token()) != 255) return image;
    const std::size_t size = static_cast<std::size_t>(width) * height * 3;
    if (bytes.size() < at + size) return image;
    image.width = width;
    image.height = height;
    image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    return image;
}

void write_ppm(const std::string& path, const RgbImage& image) {
    std::ostringstream header;
    header << "P6\n" << image.width << " " << image.height << "\n255\n";
    const std::string text = header.str();
    Bytes bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), image.rgb.begin(), image.rgb.end());
    write_file_bytes(path, bytes);
}

}  // namespace kelvra::testing
