/*
 * Checks that pictures and palettes go from one file format to another, and that every refusal
 * ends with the right result and message. Most tests build their input in the fixture's temporary
 * folder and call convert_file in this process, which gives a result code and fills a message.
 * Others start the built program with --convert and compare its exit status with the same codes,
 * so both routes must agree. Calls in this process share the program's global state, which is why
 * many loops reset it before each case; a started program has its own. Outputs are judged by
 * reading them back, usually as PNG.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "app/batch_convert.h"
#include "app/program.h"
#include "files/file_io.h"
#include "files/gif.h"
#include "platform/child_process.h"
#include "platform/headless_backend.h"
#include "support/format_fixture.h"
#include "support/named_pipe.h"
#include "support/png_fixture.h"
#include "support/temp_directory.h"

namespace kelvra::app {
namespace {

// A 4-bit palette picture with a comment, as another program writes it.
void write_sample(const std::string& path) {
    // Pixel i has colour (7i + i / 40) mod 16, so a row begins 0, 7, 14, 5 and the second row
    // begins with 9. As 7 and 16 share no factor, any 16 neighbours in a row hold all 16 colours,
    // and a shifted or dropped pixel shows up in a comparison.
    testing::PngLayout layout;
    layout.width = 40;
    layout.height = 30;
    layout.bit_depth = 4;
    for (int i = 0; i < 40 * 30; ++i) layout.samples.push_back((i * 7 + i / 40) % 16);
    // Entry 0 is (0, 255, 7) and entry 1 is (16, 254, 7). The palette format test spells these
    // values out as the first bytes it expects, so a change here has to be made there too.
    for (int c = 0; c < 16; ++c) layout.palette.insert(layout.palette.end(), {std::uint8_t(c * 16), std::uint8_t(255 - c), 7});
    layout.comment = "walk cycle";
    testing::write_png_file(path, layout);
}

// The program as a user runs it; its exit status.
int kelvra(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    // The program's own path goes first, as its argument 0. What it prints replaces the caller's
    // string instead of being added to it, so one string can serve several runs; without a string
    // the text is dropped.
    std::vector<std::string> line{KELVRA_PROGRAM};
    line.insert(line.end(), arguments.begin(), arguments.end());
    std::string printed;
    const int status = platform::run_program(line, printed);
    if (output) *output = printed;
    return status;
}

// A BMP of 58 bytes whose header claims one column of `rows` rows of 8-bit pixels in one colour,
// (10, 20, 30), and holds none of them.
std::string one_column_bmp(std::uint32_t rows) {
    // The 58 bytes are the 14-byte file header, the 40-byte info header and a single 4-byte
    // palette entry. The pixel offset written at 10 is also 58, the end of the file, so a reader
    // finds a valid header and then no pixels at all.
    std::string bmp(58, '\0');
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        // Lowest byte first, as BMP stores its numbers: 34661095 is 0x0210E2E7 and becomes E7 E2
        // 10 02.
        for (int i = 0; i < 4; ++i) bmp[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 58);
    put32(10, 58);
    put32(14, 40);
    put32(18, 1);
    put32(22, rows);
    // One plane and 8 bits per pixel. Both fields are 16 bits wide, but their high bytes are
    // already zero from the fill above.
    bmp[26] = 1;
    bmp[28] = 8;
    put32(46, 1);
    // BMP palette entries are stored blue, green, red and a spare byte, hence 30 comes before 10.
    bmp[54] = 30;
    bmp[55] = 20;
    bmp[56] = 10;
    return bmp;
}

// A palette picture of width x height whose pixel i is colour i % colours, with palette entry c
// = (c, 255 - c, 3c); entry 0 clear when asked.
void write_picture(const std::string& path, int width, int height, int colours, bool clear_entry_0 = false) {
    // The palette has 256 entries however few colours the pixels use, so a count of used colours
    // can only come from the pixels. `colours` must be from 1 to 256: zero would divide by zero,
    // and a larger value would give samples without a palette entry. The third component wraps at
    // a byte, so entry 86 has 258 - 256 = 2 there.
    testing::PngLayout layout;
    layout.width = width;
    layout.height = height;
    for (int i = 0; i < width * height; ++i) layout.samples.push_back(i % colours);
    for (int c = 0; c < 256; ++c)
        layout.palette.insert(layout.palette.end(), {std::uint8_t(c), std::uint8_t(255 - c), std::uint8_t(3 * c)});
    layout.transparency = clear_entry_0;
    testing::write_png_file(path, layout);
}

// Clears the global program state on both sides of each test, so that nothing leaks in from an
// earlier test or out to a later one. The pipe limits are put back as well, because one test
// shortens the wait. GoogleTest makes a new fixture object for each test, so each has its own
// `folder`.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override {
        reset_program_state();
        reset_pipe_limits();
    }
    testing::TempDirectory folder;
};

// Names are matched without regard to case, 0 stands for an unknown format, and two names may
// share one number, as scx and scf do. For a path only the extension of the last component counts:
// the dot in "/a.gif/pic" belongs to a folder, so that path has no format.
TEST_F(ConvertTest, FormatsAreKnownByNameAndByExtension) {
    EXPECT_EQ(format_named("png"), files::png_format_number);
    EXPECT_EQ(format_named("PKM"), 1);
    EXPECT_EQ(format_named("scx"), 7);
    EXPECT_EQ(format_named("scf"), 7);
    EXPECT_EQ(format_named("jpeg"), 0);
    EXPECT_EQ(format_of_path("/a.b/pic.GIF"), 3);
    EXPECT_EQ(format_of_path("/a.gif/pic"), 0);
    EXPECT_EQ(format_named("jasc-pal"), 15);
    EXPECT_EQ(format_of_path("colours.pal"), 12) << "a .pal file is the program's own PAL unless asked otherwise";
    EXPECT_EQ(format_of_path("colours.GPL"), 14);
}

TEST_F(ConvertTest, APictureGoesThroughAnotherFormatAndComesBackTheSame) {
    write_sample(folder.file("in.png"));
    std::string message;
    // "mid" has no extension, so the output format must be given by name. On the way back nothing
    // in the name tells that it is a GIF, and the state was reset in between, so the reader has to
    // recognise the contents.
    ASSERT_EQ(convert_file(folder.file("in.png"), folder.file("mid"), "gif", message), converted) << message;
    EXPECT_TRUE(message.empty());
    EXPECT_TRUE(files::test_gif(folder.file("mid")));
    reset_program_state();
    ASSERT_EQ(convert_file(folder.file("mid"), folder.file("out.png"), "", message), converted) << message;
    const testing::DecodedImage in = testing::read_png_file(folder.file("in.png"));
    const testing::DecodedImage out = testing::read_png_file(folder.file("out.png"));
    EXPECT_EQ(out.width, 40);
    EXPECT_EQ(out.height, 30);
    EXPECT_EQ(out.samples, in.samples);
    // The palette may come back longer than the 16 entries that went in, so only that many are
    // compared. The size check must come first and be fatal, since std::equal with three iterators
    // would otherwise read past the end of the shorter palette.
    ASSERT_GE(out.palette.size(), in.palette.size());
    EXPECT_TRUE(std::equal(in.palette.begin(), in.palette.end(), out.palette.begin()));
}

TEST_F(ConvertTest, ATrueColourPictureIsReducedToAPalette) {
    testing::PngLayout layout;
    layout.width = 50;
    layout.height = 40;
    layout.colour_type = 2;
    const int colours[3][3] = {{200, 30, 90}, {0, 0, 0}, {255, 255, 255}};
    // Colour type 2 takes three samples per pixel. The colours change every 7 pixels and repeat
    // after 21: pixels 0 to 6 are (200, 30, 90), 7 to 13 black, 14 to 20 white.
    for (int i = 0; i < 50 * 40; ++i)
        for (int c : colours[(i / 7) % 3]) layout.samples.push_back(c);
    testing::write_png_file(folder.file("rgb.png"), layout);
    EXPECT_EQ(kelvra({"--convert", folder.file("rgb.png"), folder.file("out.png")}), 0);
    const testing::DecodedImage out = testing::read_png_file(folder.file("out.png"));
    ASSERT_EQ(out.channels, 1);
    ASSERT_EQ(out.samples.size(), 50u * 40u);
    // The order of the reduced palette is left open, so each pixel is looked up through it and the
    // resulting colour is compared, not the index. Steps of 13 share no factor with the 21-pixel
    // cycle, so the sample falls on every position of it; pixel 13, for one, must be black.
    for (int i = 0; i < 50 * 40; i += 13) {
        const std::size_t entry = out.samples[static_cast<std::size_t>(i)] * 3u;
        for (int c = 0; c < 3; ++c) EXPECT_EQ(out.palette[entry + c], colours[(i / 7) % 3][c]) << "pixel " << i;
    }
}

TEST_F(ConvertTest, EachFailureHasItsExitStatusAndSaysWhichFileAndWhy) {
    write_sample(folder.file("in.png"));
    std::string message;
    ASSERT_EQ(convert_file(folder.file("in.png"), folder.file("whole.gif"), "", message), converted);
    const std::string whole = testing::read_text_file(folder.file("whole.gif"));
    // Losing the last 100 bytes leaves a GIF that starts well and ends too early. "plain" is an
    // ordinary file, so "plain/d.png" can never be created beneath it.
    testing::write_text_file(folder.file("cut.gif"), whole.substr(0, whole.size() - 100));
    testing::write_text_file(folder.file("plain"), "a file, not a directory");
    testing::write_text_file(folder.file("notes.txt"), "not a picture");
    struct Case {
        const char* name;
        std::string input, output, format;
        int result;
        std::string named;  // the file the message names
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
    // Each case runs twice, first as a program and then as a call, with the same result expected.
    // The output is removed in between so that the second run starts as the first did; the
    // overload taking an error code keeps a file that was never written from throwing. The message
    // must begin with the name at fault and fit on one line. The last run's "c.png" stays for the
    // check after the loop.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset_program_state();
        std::vector<std::string> line{"--convert", k.input, k.output};
        if (!k.format.empty()) line.insert(line.end(), {"--format", k.format});
        EXPECT_EQ(kelvra(line), k.result);
        EXPECT_EQ(std::filesystem::exists(k.output), k.written);
        std::error_code ignored;
        std::filesystem::remove(k.output, ignored);
        EXPECT_EQ(convert_file(k.input, k.output, k.format, message), k.result);
        EXPECT_EQ(message.find(k.named), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
    EXPECT_EQ(testing::read_png_file(folder.file("c.png")).width, 40) << "what was read of a damaged file is written";
}

TEST_F(ConvertTest, APictureBeyondThePictureSizeLimitIsRefusedInWords) {
    // 16384 x 16384 is 268,435,456 pixels, four times the limit of 67,108,864.
    testing::write_blank_png_file(folder.file("big16k.png"), 16384, 16384);
    std::string message;
    EXPECT_EQ(convert_file(folder.file("big16k.png"), folder.file("big.gif"), "", message), input_unreadable);
    EXPECT_EQ(message, folder.file("big16k.png") + ": 16384 x 16384 is too large: at most 67108864 pixels (8192 x 8192)");
    EXPECT_FALSE(std::filesystem::exists(folder.file("big.gif")));
}

// The converter paints nothing: a picture is read with its pixels and its palette and nothing
// else. 1 x 34,661,095 pixels are 33 MB; read into a brush, whose smear buffer is 127 times its
// long side, they asked for 4.4 GB, and a process allowed 64 MB refused even a palette file.
TEST_F(ConvertTest, APictureTakesTheMemoryOfItsPixelsAndPaletteAlone) {
    constexpr std::uint32_t rows = 34661095;
    testing::write_text_file(folder.file("tall.bmp"), one_column_bmp(rows));
    platform::HeadlessSession session;
    // 64 MB is 67,108,864 bytes. One copy of the picture's 34,661,095 pixels fits, but two would
    // need 69,322,190 bytes, so this also fails if a conversion holds the pixels twice. As the
    // file has no pixels, the result is "damaged", yet its palette is still written.
    session.backend().memory = 64ull << 20;
    std::string message;
    EXPECT_EQ(convert_file(folder.file("tall.bmp"), folder.file("tall.pal"), "", message), input_damaged) << message;
    EXPECT_EQ(message.find(folder.file("tall.bmp") + ": damaged or cut short"), 0u) << message;
    EXPECT_TRUE(std::filesystem::exists(folder.file("tall.pal")));
    EXPECT_FALSE(files::file_io().converted_pixels) << "the picture is given back once written";
}

TEST_F(ConvertTest, APictureThatDoesNotFitInTheMemoryThereIsIsRefusedAsSuch) {
    testing::write_text_file(folder.file("tall.bmp"), one_column_bmp(34661095));
    platform::HeadlessSession session;
    // 16 MB is 16,777,216 bytes, less than half of what the pixels need. The limit is set in this
    // process only, so the program started at the end of the test is not bound by it and gets as
    // far as finding the file damaged.
    session.backend().memory = 16ull << 20;
    std::string message;
    EXPECT_EQ(convert_file(folder.file("tall.bmp"), folder.file("tall.pal"), "", message), input_unreadable);
    EXPECT_EQ(message.find(folder.file("tall.bmp") + ": too big for the memory this process may have"), 0u)
        << message;
    EXPECT_FALSE(std::filesystem::exists(folder.file("tall.pal")));
    // The program itself, with the memory the machine gives it.
    EXPECT_EQ(kelvra({"--convert", folder.file("tall.bmp"), folder.file("tall.pal")}), input_damaged);
    EXPECT_TRUE(std::filesystem::exists(folder.file("tall.pal")));
}

TEST_F(ConvertTest, ASizeTheOutputsFormatCannotHoldIsSaidWithItsLimit) {
    struct Case {
        const char* format;
        int width, height;
        const char* said;
    };
    const Case cases[] = {
        {"PKM", 32768, 1, "too wide for PKM: at most 32767 pixels"},
        {"PKM", 1, 32768, "too high for PKM: at most 32767 pixels"},
        {"IMG", 32768, 1, "too wide for IMG: at most 32767 pixels"},
        {"GIF", 65536, 1, "too wide for GIF: at most 65535 pixels"},
        {"LBM", 1, 65536, "too high for LBM: at most 65535 pixels"},
        {"SCx", 65536, 1, "too wide for SCx: at most 65535 pixels"},
        {"CEL", 65536, 1, "too wide for CEL: at most 65535 pixels"},
        {"PCX", 65535, 1, "too wide for PCX: at most 65534 pixels"},
    };
    // Every size is one pixel over the limit its message names, in one direction only, so a limit
    // that is off by one fails. The output has no extension, so the format is passed by name. The
    // message starts with the input's name although the result is output_failed, because the
    // picture's size is the cause.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        const std::string input = folder.file("long.png"), output = folder.file("out");
        write_picture(input, k.width, k.height, 5);
        std::string message;
        EXPECT_EQ(convert_file(input, output, k.format, message), output_failed);
        EXPECT_EQ(message, input + ": " + k.said);
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

TEST_F(ConvertTest, PathsThatAreNotFilesAreNamedForWhatTheyAre) {
    write_sample(folder.file("in.png"));
    std::filesystem::create_directory(folder.file("folder"));
    // Opening a named pipe for writing normally waits until someone reads it, and nobody does
    // here. The converter must therefore see what the path is before it opens it, or this test
    // would hang.
    mkfifo(folder.file("pipe").c_str(), 0600);
    struct Case {
        std::string input, output;
        int result;
        std::string message;
    };
    const Case cases[] = {
        {folder.file("folder"), folder.file("a.png"), input_unreadable, folder.file("folder") + ": is a folder, not a picture file"},
        {"/dev/null", folder.file("b.png"), input_unreadable, "/dev/null: is a device, not a picture file"},
        {folder.file("in.png"), folder.file("folder"), output_failed,
         folder.file("folder") + ": is a folder, not a file that can be written"},
        {folder.file("in.png"), folder.file("folder") + "/", output_failed,
         folder.file("folder") + "/: is a folder, not a file that can be written"},
        {folder.file("in.png"), folder.file("pipe"), output_failed,
         folder.file("pipe") + ": is a named pipe, not a file that can be written"},
        {folder.file("in.png"), "/dev/null", output_failed, "/dev/null: is a device, not a file that can be written"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.input + " to " + k.output);
        reset_program_state();
        std::string message;
        // The format is given by name because outputs such as "folder" and "pipe" have no
        // extension and would otherwise be refused for an unknown format first. Paths appear in
        // the message as they were typed, trailing slash included.
        EXPECT_EQ(convert_file(k.input, k.output, "png", message), k.result);
        EXPECT_EQ(message, k.message);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("folder")));
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("pipe")));
}

TEST_F(ConvertTest, ANamedPipeIsReadOnceAndConverted) {
    write_sample(folder.file("in.png"));
    std::string message;
    ASSERT_EQ(convert_file(folder.file("in.png"), folder.file("sample.gif"), "", message), converted);
    reset_program_state();
    testing::NamedPipe pipe(folder.file("pipe"));
    pipe.feed(testing::read_file_bytes(folder.file("sample.gif")));
    // The copy of what came through goes to the temporary folder, and is removed afterwards.
    std::filesystem::create_directory(folder.file("tmp"));
    const char* tmpdir = std::getenv("TMPDIR");
    // Copied to a string because the pointer from getenv may no longer hold the old value once
    // setenv has changed the variable.
    const std::string kept_tmpdir = tmpdir ? tmpdir : "";
    setenv("TMPDIR", folder.file("tmp").c_str(), 1);
    // Only a non-fatal check may stand between setting TMPDIR and restoring it: an ASSERT would
    // leave the test early, and later tests would inherit a temporary folder that belongs to this
    // one. A variable that was not set before is unset again, not left empty.
    EXPECT_EQ(convert_file(pipe.path(), folder.file("out.png"), "", message), converted) << message;
    if (tmpdir) setenv("TMPDIR", kept_tmpdir.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_EQ(message, "");
    EXPECT_EQ(testing::read_png_file(folder.file("out.png")).samples, testing::read_png_file(folder.file("in.png")).samples);
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("tmp")));
}

TEST_F(ConvertTest, ANamedPipeThatSendsNothingIsGivenUp) {
    // Shortens the wait so that the two passes end quickly; TearDown puts the limit back. The
    // expected message still says 1 s, not 0 s, for these 200 ms. The passes cover two different
    // waits: a pipe nobody has opened for writing, and one that is open but sends no bytes.
    pipe_limits().wait_ms = 200;
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer ? "a writer that stays silent" : "no writer");
        reset_program_state();
        testing::NamedPipe pipe(folder.file("pipe"));
        if (writer) pipe.hold_silent_writer();
        std::string message;
        EXPECT_EQ(convert_file(pipe.path(), folder.file("out.png"), "", message), input_unreadable);
        EXPECT_EQ(message, pipe.path() + ": a named pipe that sent nothing for 1 s");
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.png")));
    }
}

TEST_F(ConvertTest, ADamagedFileConvertedOntoItselfIsKept) {
    write_sample(folder.file("in.png"));
    std::string message;
    ASSERT_EQ(convert_file(folder.file("in.png"), folder.file("whole.gif"), "", message), converted);
    const std::string whole = testing::read_text_file(folder.file("whole.gif"));
    const std::string cut = whole.substr(0, whole.size() - 100);
    // The folder must exist for "sub/../cut.gif" to lead back to the file, since the system looks
    // up "sub" before going up from it.
    std::filesystem::create_directory(folder.file("sub"));
    struct Case {
        const char* name;
        std::string output;
    };
    const Case cases[] = {
        {"the same name", folder.file("cut.gif")},
        {"another way to it", folder.file("sub/../cut.gif")},
        {"a link to it", folder.file("link.gif")},
        {"another name of it", folder.file("hard.gif")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The damaged file is written anew for each case and both links are made afresh after it,
        // so that they lead to this file whatever the previous case did. Removing a symbolic link
        // leaves its target alone, and removing a name that does not exist, as in the first pass,
        // is no error.
        testing::write_text_file(folder.file("cut.gif"), cut);
        std::filesystem::remove(folder.file("link.gif"));
        std::filesystem::remove(folder.file("hard.gif"));
        std::filesystem::create_symlink(folder.file("cut.gif"), folder.file("link.gif"));
        std::filesystem::create_hard_link(folder.file("cut.gif"), folder.file("hard.gif"));
        reset_program_state();
        EXPECT_EQ(convert_file(folder.file("cut.gif"), k.output, "", message), input_damaged);
        EXPECT_EQ(message, folder.file("cut.gif") + ": damaged or cut short; kept as it is, not replaced by what could be read");
        EXPECT_EQ(testing::read_text_file(folder.file("cut.gif")), cut);
        // The link itself must survive too: a converter that put a new file in its place would
        // leave cut.gif whole and still fail here.
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.gif")));
        reset_program_state();
        EXPECT_EQ(kelvra({"--convert", folder.file("cut.gif"), k.output}), input_damaged);
        EXPECT_EQ(testing::read_text_file(folder.file("cut.gif")), cut);
    }
}

TEST_F(ConvertTest, AFormatThatKeepsOnlyPartOfThePictureSaysWhatItKeeps) {
    struct Case {
        const char* name;
        int width, height, colours;
        bool clear;
        const char* output;
        const char* note;  // empty: the whole picture is written
    };
    const Case cases[] = {
        {"a big picture of many colours", 640, 480, 40, false, "out.pi1",
         "PI1 keeps only part of the picture: 320 x 200 of its 640 x 480 pixels, 16 of the 40 colours it uses"},
        {"a clear colour", 30, 20, 3, true, "out.bmp", "BMP keeps only part of the picture: none of its transparency"},
        {"all of it", 30, 20, 40, true, "out.gif", ""},
        {"16 colours in a small picture", 30, 20, 16, false, "out.pc1", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset_program_state();
        write_picture(folder.file("in.png"), k.width, k.height, k.colours, k.clear);
        std::string message;
        // Leaving part of a picture out is not a failure: the result is still `converted` and the
        // file exists, while the message names the output and what it lacks. It stays empty when
        // everything fits, as for 30 x 20 pixels in 16 colours written as PC1.
        EXPECT_EQ(convert_file(folder.file("in.png"), folder.file(k.output), "", message), converted);
        EXPECT_EQ(message, std::string(k.note).empty() ? "" : folder.file(k.output) + ": " + k.note);
        EXPECT_TRUE(std::filesystem::exists(folder.file(k.output)));
    }
}

// The palette files of other programs, from a picture's palette and back to a picture: the 16 x 16
// grid of the palette, entry i in column i / 16 and row i % 16, as the file selector shows it.
TEST_F(ConvertTest, APicturesPaletteGoesIntoEachPaletteFormatAndAPaletteBecomesAGrid) {
    write_sample(folder.file("in.png"));
    struct Case {
        const char* output;
        const char* format;
        std::string starts;  // the first bytes written
        bool exact;          // the format keeps every palette value (KCF keeps 4 or 6 bits of each)
    };
    const Case cases[] = {
        {"walk.gpl", "", "GIMP Palette\nName: walk\nColumns: 16\n#\n  0 255   7\tIndex 0\n", true},
        {"walk.pal", "jasc-pal", "JASC-PAL\r\n0100\r\n256\r\n0 255 7\r\n16 254 7\r\n", true},
        {"walk.act", "", std::string("\x00\xff\x07\x10\xfe\x07", 6), true},
        {"walk.hex", "", "00ff07\n10fe07\n", true},
        {"walk.PAL", "", "", true},
        {"walk.kcf", "", "", false},
    };
    const testing::DecodedImage picture = testing::read_png_file(folder.file("in.png"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.output);
        reset_program_state();
        EXPECT_EQ(kelvra(k.format[0] ? std::vector<std::string>{"--convert", folder.file("in.png"), folder.file(k.output),
                                                                 "--format", k.format}
                                     : std::vector<std::string>{"--convert", folder.file("in.png"), folder.file(k.output)}),
                  converted);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. An empty `starts` matches any file, which leaves the PAL and KCF cases to
        // the checks on the grid.
        EXPECT_EQ(testing::read_text_file(folder.file(k.output)).rfind(k.starts, 0), 0u);
        EXPECT_EQ(kelvra({"--convert", folder.file(k.output), folder.file("grid.png")}), converted);
        const testing::DecodedImage grid = testing::read_png_file(folder.file("grid.png"));
        ASSERT_EQ(grid.width, 16);
        ASSERT_EQ(grid.height, 16);
        // Entry i sits in row i % 16 and column i / 16, so the grid runs down its columns: entry
        // 18 is in row 2, column 1, which is sample 2 * 16 + 1 = 33.
        for (int i = 0; i < 256; ++i) ASSERT_EQ(grid.samples[static_cast<std::size_t>(i % 16 * 16 + i / 16)], i) << i;
        ASSERT_GE(grid.palette.size(), 16u * 3u);
        // Only the first 16 entries are compared, because the sample picture's palette has no more
        // than that.
        for (std::size_t n = 0; n < 16 * 3 && k.exact; ++n) EXPECT_EQ(grid.palette[n], picture.palette[n]) << n;
    }
}

// A palette file that cannot be read says the line at fault; one of more than 256 colours is
// converted with a word that only the first 256 were read.
TEST_F(ConvertTest, APaletteFileTellsTheLineAtFaultAndTheColoursLeftOut) {
    testing::write_text_file(folder.file("bad.gpl"), "GIMP Palette\n1 2 3\n4 5 300\n");
    std::string many = "ff0000\n";
    // One red and 299 greens make 300 colours, 44 more than a palette holds.
    for (int i = 0; i < 299; ++i) many += "00ff00\n";
    testing::write_text_file(folder.file("many.hex"), many);
    std::string message;
    EXPECT_EQ(convert_file(folder.file("bad.gpl"), folder.file("bad.act"), "", message), input_unreadable);
    EXPECT_EQ(message, folder.file("bad.gpl") + ": line 3: a component above 255");
    EXPECT_FALSE(std::filesystem::exists(folder.file("bad.act")));
    EXPECT_EQ(kelvra({"--convert", folder.file("bad.gpl"), folder.file("bad.act")}), input_unreadable);
    reset_program_state();
    EXPECT_EQ(convert_file(folder.file("many.hex"), folder.file("many.act"), "", message), converted);
    EXPECT_EQ(message, folder.file("many.hex") + ": only the first 256 of its 300 colours were read");
    const std::string act = testing::read_text_file(folder.file("many.act"));
    // 256 colours of three bytes are 768, and four more bytes follow them. Below, the length 6 is
    // needed again because the colours contain zero bytes.
    ASSERT_EQ(act.size(), 772u);
    EXPECT_EQ(act.substr(0, 6), std::string("\xff\x00\x00\x00\xff\x00", 6));
}

TEST_F(ConvertTest, TheProgramTellsItsUsageAndVersionWithoutAWindow) {
    std::string output;
    EXPECT_EQ(kelvra({"--help"}, &output), 0);
    EXPECT_NE(output.find("--convert INPUT OUTPUT"), std::string::npos);
    EXPECT_NE(output.find("KCF, PAL, GPL, JASC-PAL, ACT, HEX"), std::string::npos) << "the palette formats";
    EXPECT_EQ(kelvra({"--version"}, &output), 0);
    // The whole output is compared, line end included, so this text has to change together with
    // the program's version.
    EXPECT_EQ(output, "Kelvra 2.00 a96.5%\n");
    EXPECT_EQ(kelvra({"--bogus"}, &output), 64);
    write_sample(folder.file("in.png"));
    EXPECT_EQ(kelvra({"--convert", folder.file("in.png"), folder.file("out.lbm")}), 0);
    EXPECT_GT(std::filesystem::file_size(folder.file("out.lbm")), 0u);
}

}  // namespace
}  // namespace kelvra::app
