/*
 * Exercises picture conversion at two levels: convert_file called inside the test process, and the
 * whole program started as a child with command-line arguments. Pictures are built as PNG files in
 * a temporary folder, converted, then read back and compared by samples and palette. convert_file
 * returns a result code and fills a message, and the failure table expects the child's exit status
 * to be that same number. Conversions made in the test process share global program state, which
 * has to be reset wherever one must not see what another left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/program.h"
#include "files/batch_convert.h"
#include "files/file_io.h"
#include "files/gif.h"
#include "platform/child_process.h"
#include "support/png_fixture.h"
#include "support/temp_directory.h"

namespace kelvra::files {
namespace {

// A 4-bit palette picture with a comment, as another program writes it.
void write_sample(const std::string& path) {
    testing::PngLayout layout;
    layout.width = 40;
    layout.height = 30;
    layout.bit_depth = 4;
    // Since 7 and 16 share no factor, any 16 neighbouring pixels of a row use all 16 indices.
    // Adding the row number shifts the pattern: pixel 40, the first of the second row, gets (280 +
    // 1) % 16 = 9.
    for (int i = 0; i < 40 * 30; ++i) layout.samples.push_back((i * 7 + i / 40) % 16);
    // No two entries are alike, so a swapped or lost entry shows up; entry 2 is (32, 253, 7).
    for (int c = 0; c < 16; ++c) layout.palette.insert(layout.palette.end(), {std::uint8_t(c * 16), std::uint8_t(255 - c), 7});
    layout.comment = "walk cycle";
    testing::write_png_file(path, layout);
}

// The program as a user runs it; its exit status.
int kelvra(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    std::vector<std::string> line{KELVRA_PROGRAM};
    line.insert(line.end(), arguments.begin(), arguments.end());
    std::string printed;
    const int status = platform::run_program(line, printed);
    if (output) *output = printed;
    return status;
}

// State is reset on both sides of a test, so neither an earlier test nor a later one in the same
// process is affected. Each test gets its own fixture object and with it its own folder.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override { core::reset_program_state(); }
    void TearDown() override { core::reset_program_state(); }
    testing::TempDirectory folder;
};

TEST_F(ConvertTest, FormatsAreKnownByNameAndByExtension) {
    EXPECT_EQ(format_named("png"), png_format_number);
    EXPECT_EQ(format_named("PKM"), 1);
    EXPECT_EQ(format_named("scx"), 7);
    // Two names may share one number; 0 is the answer for a name that is not known.
    EXPECT_EQ(format_named("scf"), 7);
    EXPECT_EQ(format_named("jpeg"), 0);
    EXPECT_EQ(format_of_path("/a.b/pic.GIF"), 3);
    // A dot in a directory name does not count as the start of an extension.
    EXPECT_EQ(format_of_path("/a.gif/pic"), 0);
}

TEST_F(ConvertTest, APictureGoesThroughAnotherFormatAndComesBackTheSame) {
    write_sample(folder.file("in.png"));
    std::string message;
    // "mid" has no extension, so the output format has to be given by name.
    ASSERT_EQ(convert_file(folder.file("in.png"), folder.file("mid"), "gif", message), converted) << message;
    EXPECT_TRUE(message.empty());
    EXPECT_TRUE(test_gif(folder.file("mid")));
    // Without this the second conversion could pass on pixels or colours still held from the
    // first.
    core::reset_program_state();
    // Here the input's name tells nothing about its format, while the empty format name leaves the
    // output's to the .png extension.
    ASSERT_EQ(convert_file(folder.file("mid"), folder.file("out.png"), "", message), converted) << message;
    const testing::DecodedImage in = testing::read_png_file(folder.file("in.png"));
    const testing::DecodedImage out = testing::read_png_file(folder.file("out.png"));
    EXPECT_EQ(out.width, 40);
    EXPECT_EQ(out.height, 30);
    EXPECT_EQ(out.samples, in.samples);
    // The palette may come back longer than the 16 entries written, so only the leading ones are
    // compared.
    ASSERT_GE(out.palette.size(), in.palette.size());
    EXPECT_TRUE(std::equal(in.palette.begin(), in.palette.end(), out.palette.begin()));
}

TEST_F(ConvertTest, ATrueColourPictureIsReducedToAPalette) {
    testing::PngLayout layout;
    layout.width = 50;
    layout.height = 40;
    layout.colour_type = 2;
    const int colours[3][3] = {{200, 30, 90}, {0, 0, 0}, {255, 255, 255}};
    // Runs of seven pixels take the colours in turn, straight across row ends: pixel 50, first of
    // the second row, has 50 / 7 % 3 = 1, black.
    for (int i = 0; i < 50 * 40; ++i)
        for (int c : colours[(i / 7) % 3]) layout.samples.push_back(c);
    testing::write_png_file(folder.file("rgb.png"), layout);
    EXPECT_EQ(kelvra({"--convert", folder.file("rgb.png"), folder.file("out.png")}), 0);
    const testing::DecodedImage out = testing::read_png_file(folder.file("out.png"));
    ASSERT_EQ(out.channels, 1);
    // The loop below indexes samples by pixel number, which holds only with one sample per pixel.
    ASSERT_EQ(out.samples.size(), 50u * 40u);
    // A step of 13 shares no factor with the pattern's period of 21, so the pixels checked cover
    // all three colours.
    for (int i = 0; i < 50 * 40; i += 13) {
        // The palette is a flat list of components, three per entry: index 2 starts at 6.
        const std::size_t entry = out.samples[static_cast<std::size_t>(i)] * 3u;
        for (int c = 0; c < 3; ++c) EXPECT_EQ(out.palette[entry + c], colours[(i / 7) % 3][c]) << "pixel " << i;
    }
}

TEST_F(ConvertTest, EachFailureHasItsExitStatusAndSaysWhichFileAndWhy) {
    write_sample(folder.file("in.png"));
    std::string message;
    ASSERT_EQ(convert_file(folder.file("in.png"), folder.file("whole.gif"), "", message), converted);
    const std::string whole = testing::read_text_file(folder.file("whole.gif"));
    // Keeps the start of the file and loses its last 100 bytes; the picture must encode to more
    // than that, or the subtraction wraps and nothing is cut.
    testing::write_text_file(folder.file("cut.gif"), whole.substr(0, whole.size() - 100));
    // A regular file used as a parent directory makes "plain/d.png" impossible to create.
    testing::write_text_file(folder.file("plain"), "a file, not a directory");
    testing::write_text_file(folder.file("notes.txt"), "not a picture");
    struct Case {
        const char* name;
        std::string input, output, format;
        int result;
        std::string named;  // the file the message names
        // Whether an output file exists afterwards; true for damaged input, whose readable part is
        // still saved.
        bool written;
    };
    const Case cases[] = {
        {"missing", folder.file("none.png"), folder.file("a.png"), "", input_unreadable, folder.file("none.png"), false},
        {"not a picture", folder.file("notes.txt"), folder.file("b.png"), "", input_unreadable, folder.file("notes.txt"),
         false},
        {"cut short", folder.file("cut.gif"), folder.file("c.png"), "", input_damaged, folder.file("cut.gif"), true},
        {"unwritable", folder.file("in.png"), folder.file("plain/d.png"), "", output_failed, folder.file("plain/d.png"),
         false},
        {"no such format", folder.file("in.png"), folder.file("e.png"), "jpeg", unknown_format, "jpeg", false},
        {"no format for the extension", folder.file("in.png"), folder.file("f.jpg"), "", unknown_format,
         folder.file("f.jpg"), false},
    };
    // Each case runs twice, first through the program and then through convert_file, and both must
    // give the same result.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        core::reset_program_state();
        std::vector<std::string> line{"--convert", k.input, k.output};
        // The option is left out when no format is named, so that the extension decides.
        if (!k.format.empty()) line.insert(line.end(), {"--format", k.format});
        EXPECT_EQ(kelvra(line), k.result);
        EXPECT_EQ(std::filesystem::exists(k.output), k.written);
        std::error_code ignored;
        // Clears the program's output so that convert_file starts without it. The error code
        // overload does not throw, which matters for "plain/d.png", whose parent is no directory.
        std::filesystem::remove(k.output, ignored);
        EXPECT_EQ(convert_file(k.input, k.output, k.format, message), k.result);
        // Position 0 means the message begins with the name.
        EXPECT_EQ(message.find(k.named), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
    // This is the file convert_file wrote, the program's own copy having been removed in the loop.
    EXPECT_EQ(testing::read_png_file(folder.file("c.png")).width, 40) << "what was read of a damaged file is written";
}

TEST_F(ConvertTest, APictureBeyondThePictureSizeLimitIsRefusedInWords) {
    // 16384 x 16384 is 268435456 pixels, four times the limit.
    testing::write_blank_png_file(folder.file("big16k.png"), 16384, 16384);
    std::string message;
    EXPECT_EQ(convert_file(folder.file("big16k.png"), folder.file("big.gif"), "", message), input_unreadable);
    EXPECT_EQ(message, folder.file("big16k.png") + ": 16384 x 16384 is too large: at most 67108864 pixels (8192 x 8192)");
    EXPECT_FALSE(std::filesystem::exists(folder.file("big.gif")));
}

TEST_F(ConvertTest, TheProgramTellsItsUsageAndVersionWithoutAWindow) {
    std::string output;
    EXPECT_EQ(kelvra({"--help"}, &output), 0);
    EXPECT_NE(output.find("--convert INPUT OUTPUT"), std::string::npos);
    EXPECT_EQ(kelvra({"--version"}, &output), 0);
    EXPECT_EQ(output, "Kelvra 2.00 a96.5%\n");
    EXPECT_EQ(kelvra({"--bogus"}, &output), 64);
    write_sample(folder.file("in.png"));
    EXPECT_EQ(kelvra({"--convert", folder.file("in.png"), folder.file("out.lbm")}), 0);
    // file_size throws when the file is missing, which also fails the test.
    EXPECT_GT(std::filesystem::file_size(folder.file("out.lbm")), 0u);
}

}  // namespace
}  // namespace kelvra::files
