// The running program with a main page built in code, for the readers and writers of the picture
// formats, and the means to check files with the independent tools that know those formats.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace kelvra::testing {

using Bytes = std::vector<std::uint8_t>;

Bytes read_file_bytes(const std::string& path);
void write_file_bytes(const std::string& path, const Bytes& bytes);

class FormatTest : public ProgramTest {
protected:
    void SetUp() override;
    std::string path(const std::string& name) const { return program_folder().file(name); }
    // A new main page of width x height holding pixel(x, y), with a palette of distinct colours.
    void make_picture(int width, int height, const std::function<std::uint8_t(int, int)>& pixel);
    std::uint8_t pixel(int x, int y) const;
    // Saves the main page in the format, as the save flow does.
    int save(const std::string& file, int format);
    // A save that the format refuses: the message of the error box it shows (closed with its OK),
    // empty when it showed none.
    std::string refused_save(const std::string& file, int format);
    int load(const std::string& file);
};

// Distinct colours for every index, so that pixels compared by colour are compared by index.
std::uint8_t palette_component(int index, int channel);

// Pixels whose neighbouring pairs never repeat: every pixel of a row adds one LZW string.
std::uint8_t unrepeated_pixel(int index);

// An independent program the test needs; the test fails, never skips, when it is missing.
struct ToolRun {
    int status = -1;
    std::string errors;  // what it wrote on its error output
};
ToolRun run_tool(const std::string& command);
bool tool_present(const std::string& program);
#define ASSERT_TOOL(program) \
    ASSERT_TRUE(::kelvra::testing::tool_present(program)) << (program) << " is missing: scripts/setup installs it"

// An independent tool is a cross-check, and a fresh machine installs its newest build: what the
// test itself expects decides. Where the tool refuses a file, or writes or reads it otherwise than
// the test states, the test says so in its output (and as a property of the test) and goes on.
void note_tool_difference(const std::string& tool, const std::string& what);
// Returns `agrees`, noting the difference when it is false.
bool tool_agrees(bool agrees, const std::string& tool, const std::string& what);
// Runs a tool that makes a file for the test; false, with a note, when it refused.
bool tool_made(const std::string& command);

// A PPM (P6, 8-bit) as netpbm, ImageMagick and the Python imaging library write it.
struct RgbImage {
    int width = 0, height = 0;
    Bytes rgb;
};
RgbImage read_ppm(const std::string& path);
void write_ppm(const std::string& path, const RgbImage& image);

}  // namespace kelvra::testing
