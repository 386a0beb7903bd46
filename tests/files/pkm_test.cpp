/*
 * Checks saving and loading of PKM pictures byte by byte, in both directions. Saved files are read
 * back raw and compared with expected bytes, and the reader is also given files put together by
 * hand, so a mistake that writer and reader share would still show. Pictures, palette, comment and
 * back colour pass through the one shared editing state. The round trips set it, save, overwrite
 * it and load, so what they find afterwards must have come from the file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "files/file_io.h"
#include "files/pkm.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

using testing::Bytes;

// 10 bytes up to the palette, 256 colours of three 4-byte components (3072 bytes) and the 2-byte
// jump: 10 + 3072 + 2 = 3084.
constexpr std::size_t header_size = 3084;

// A PKM file as another program might write it: the header, `blocks` and the packed pixels.
Bytes pkm_file(int width, int height, std::uint8_t pack_1, std::uint8_t pack_2, const Bytes& blocks, const Bytes& data,
               int jump) {
    // The vector starts as zeros, which leaves byte 3 and the upper three bytes of each palette
    // component at 0.
    Bytes file(header_size);
    file[0] = 'P';
    file[1] = 'K';
    file[2] = 'M';
    file[4] = pack_1;
    file[5] = pack_2;
    file[6] = static_cast<std::uint8_t>(width);
    file[7] = static_cast<std::uint8_t>(width >> 8);
    file[8] = static_cast<std::uint8_t>(height);
    file[9] = static_cast<std::uint8_t>(height >> 8);
    // Component i holds i % 64 in the lowest of its four bytes, so colour 1 is red 3, green 4,
    // blue 5.
    for (std::size_t i = 0; i < 768; ++i) file[10 + i * 4] = static_cast<std::uint8_t>(i % 64);
    // The jump is the number of block bytes between header and pixels. It is passed apart from the
    // blocks so that a test can make the two disagree; -4 is stored as FC FF.
    file[3082] = static_cast<std::uint8_t>(jump);
    file[3083] = static_cast<std::uint8_t>(jump >> 8);
    file.insert(file.end(), blocks.begin(), blocks.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

class PkmTest : public testing::FormatTest {};

TEST_F(PkmTest, ABlankPictureIsOneLongRunAfterTheHeaderAndBlocks) {
    make_picture(320, 200, [](int, int) { return 0; });
    model::editing().back_colour = 7;
    ASSERT_EQ(save(path("blank.pkm"), pkm_format_number), file_ok);
    const Bytes file = testing::read_file_bytes(path("blank.pkm"));
    // 3084 header bytes, 9 bytes of blocks and one run of 4 bytes.
    ASSERT_EQ(file.size(), 3097u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 10), (Bytes{'P', 'K', 'M', 0, 1, 2, 0x40, 0x01, 0xC8, 0x00}));
    EXPECT_EQ(file[10 + 4], 11 / 4) << "green of colour 0, divided by 4";
    EXPECT_EQ(file[10 + 8], 63);
    EXPECT_EQ(file[3082], 9);
    const int width = platform::display().screen_width, height = platform::display().screen_height;
    // The screen size block (type 1, length 4) takes 6 bytes and the back colour block (type 2,
    // length 1) takes 3, which makes the jump of 9. The pixels are one long run: marker 2, colour
    // 0 and the count with its high byte first, 250 * 256 + 0 = 64000 = 320 * 200.
    EXPECT_EQ(Bytes(file.begin() + header_size, file.end()),
              (Bytes{1, 4, std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height),
                     std::uint8_t(height >> 8), 2, 1, 7, 2, 0, 250, 0}));
    // Filled with 9 first, so the zeros found after the load can only come from the file.
    make_picture(320, 200, [](int, int) { return 9; });
    ASSERT_EQ(load(path("blank.pkm")), file_ok);
    // The step of 97 shares no factor with 320, so the samples wander over the columns instead of
    // staying in a few.
    for (int i = 0; i < 320 * 200; i += 97) ASSERT_EQ(pixel(i % 320, i / 320), 0);
    EXPECT_EQ(model::editing().main_file_format, pkm_format_number);
}

TEST_F(PkmTest, ARunOfMoreThan65535PixelsBecomesTwoLongRuns) {
    make_picture(700, 100, [](int, int) { return 5; });
    ASSERT_EQ(save(path("run.pkm"), pkm_format_number), file_ok);
    const Bytes file = testing::read_file_bytes(path("run.pkm"));
    ASSERT_EQ(file.size(), header_size + 9 + 8);
    // 70000 pixels are 65535 + 4465, and 4465 = 17 * 256 + 113. The long run's marker is 0 here,
    // where the blank picture of colour 0 had 2.
    EXPECT_EQ(Bytes(file.end() - 8, file.end()), (Bytes{0, 5, 255, 255, 0, 5, 17, 113}));
}

TEST_F(PkmTest, EveryColourTheCommentAndTheBackColourSurviveASaveAndLoad) {
    std::uint32_t seed = 1;
    // Random colours with runs of every length, the marker colours included.
    auto random_pixel = [&seed](int, int) {
        // The fixed seed gives the same picture in each run. The higher bits are used because the
        // low bits of such a generator repeat after a short cycle.
        seed = seed * 1103515245 + 12345;
        return static_cast<std::uint8_t>((seed >> 16) % 256);
    };
    // Rows 3, 10, 17 and so on hold runs of 40 equal pixels, the last one 21 long (x from 280 to
    // 300); the other rows are noise.
    make_picture(301, 77, [&](int x, int y) { return y % 7 == 3 ? std::uint8_t(x / 40) : random_pixel(x, y); });
    model::EditingState& s = model::editing();
    s.main_comment = "Thirty-two characters of comment";
    s.back_colour = 201;
    s.main_palette[3] = {255, 0, 130};
    // A copy, because the small picture and the load below both replace the page.
    const Bytes before(s.main_pixels, s.main_pixels + 301 * 77);
    ASSERT_EQ(save(path("all.pkm"), pkm_format_number), file_ok);
    s.main_comment.clear();
    s.back_colour = 0;
    make_picture(10, 10, [](int, int) { return 0; });
    ASSERT_EQ(load(path("all.pkm")), file_ok);
    ASSERT_EQ(s.main_width, 301);
    ASSERT_EQ(s.main_height, 77);
    EXPECT_EQ(Bytes(s.main_pixels, s.main_pixels + 301 * 77), before);
    EXPECT_EQ(s.main_comment, "Thirty-two characters of comment");
    EXPECT_EQ(s.back_colour, 201);
    // Components are divided by 4 on saving and multiplied by 4 on loading: 255 gives 63 and then
    // 252, 130 gives 32 and then 128.
    EXPECT_EQ(s.main_palette[3].r, 252) << "six bits per component";
    EXPECT_EQ(s.main_palette[3].b, 128);
    EXPECT_EQ(file_io().stored_screen_width, platform::display().screen_width);
}

TEST_F(PkmTest, TheReaderTakesItsBlocksAndClampsThePalette) {
    model::EditingState& s = model::editing();
    const Bytes forty(40, 'c');
    Bytes comment = {0, 40};
    comment.insert(comment.end(), forty.begin(), forty.end());
    comment.insert(comment.end(), {7, 3, 1, 2, 3});  // a block of an unknown type is skipped
    // With markers 200 and 201, the 4 is a plain pixel and 200, 9, 5 is a short run of five nines,
    // which fills all 3 x 2 pixels. The long run after them is left over and must do no harm. The
    // jump is 42 + 5 = 47.
    Bytes file = pkm_file(3, 2, 200, 201, comment, {4, 200, 9, 5, 201, 0, 0, 2}, static_cast<int>(comment.size()));
    file[10] = 200;       // red of colour 0 beyond 63
    // The topmost of the component's four bytes, so its sign bit is set.
    file[10 + 4 + 3] = 0x80;  // green of colour 0 negative
    testing::write_file_bytes(path("blocks.pkm"), file);
    s.back_colour = 44;
    ASSERT_EQ(load(path("blocks.pkm")), file_ok);
    EXPECT_EQ(s.main_comment, std::string(32, 'c'));
    EXPECT_EQ(s.back_colour, 44) << "no back colour block";
    EXPECT_EQ(s.main_palette[0].r, 252);
    EXPECT_EQ(s.main_palette[0].g, 0);
    EXPECT_EQ(s.main_palette[1].r, 3 * 4);
    EXPECT_EQ(Bytes(s.main_pixels, s.main_pixels + 6), (Bytes{4, 9, 9, 9, 9, 9}));

    // A file without a comment block must clear the old comment, whereas a missing back colour
    // block leaves the back colour alone.
    s.main_comment = "old";
    testing::write_file_bytes(path("plain.pkm"), pkm_file(2, 1, 1, 2, {}, {1, 6, 2}, 0));
    ASSERT_EQ(load(path("plain.pkm")), file_ok);
    EXPECT_TRUE(s.main_comment.empty());
    EXPECT_EQ(Bytes(s.main_pixels, s.main_pixels + 2), (Bytes{6, 6}));
}

TEST_F(PkmTest, BadBlocksLeaveThePictureAndCutFilesKeepWhatWasRead) {
    make_picture(4, 4, [](int, int) { return 3; });
    model::EditingState& s = model::editing();
    s.main_modified = true;
    struct Case {
        const char* what;
        Bytes blocks;
        int jump;
    };
    // The 1 x 3 size and its three plain pixels would load, so the blocks or the jump alone cause
    // each refusal.
    const Case bad[] = {
        {"screen size block of length 3", {1, 3, 0, 0, 0}, 5},
        {"blocks longer than the jump", {2, 1, 0}, 2},
        {"negative jump", {}, -4},
        {"blocks cut by the end of the file", {0, 30, 'a'}, 32},
    };
    for (const Case& c : bad) {
        // The last case gets no pixels, so the file ends inside the block that claims 30
        // characters.
        const Bytes data = c.jump == 32 ? Bytes{} : Bytes{5, 5, 5};
        testing::write_file_bytes(path("bad.pkm"), pkm_file(1, 3, 1, 2, c.blocks, data, c.jump));
        EXPECT_EQ(load(path("bad.pkm")), file_unusable) << c.what;
        EXPECT_EQ(s.main_width, 4) << c.what;
        EXPECT_EQ(pixel(0, 0), 3) << c.what;
        EXPECT_TRUE(s.main_modified) << c.what << ": the picture was not replaced";
    }
    // The rows before the cut are kept; a run reaching past the last pixel stops there.
    testing::write_file_bytes(path("cut.pkm"), pkm_file(4, 3, 1, 2, {}, {1, 8, 6, 1}, 0));
    EXPECT_EQ(load(path("cut.pkm")), file_damaged);
    EXPECT_EQ(s.main_width, 4);
    // The run gives six pixels of 8, a row and a half; the lone marker after it has no colour or
    // count. The remaining pixels are 0.
    EXPECT_EQ(Bytes(s.main_pixels, s.main_pixels + 12), (Bytes{8, 8, 8, 8, 8, 8, 0, 0, 0, 0, 0, 0}));
    // A run of 65535 in a picture of four pixels, followed by a spare byte: neither counts as
    // damage.
    testing::write_file_bytes(path("long.pkm"), pkm_file(2, 2, 1, 2, {}, {2, 8, 255, 255, 9}, 0));
    EXPECT_EQ(load(path("long.pkm")), file_ok);
    EXPECT_EQ(Bytes(s.main_pixels, s.main_pixels + 4), (Bytes{8, 8, 8, 8}));
}

TEST_F(PkmTest, TheWriterRefusesSizesItsHeaderCannotHold) {
    // One pixel more than the largest width accepted, which is saved and loaded further down. The
    // refusal must also leave no file behind.
    make_picture(32768, 1, [](int, int) { return 0; });
    EXPECT_EQ(refused_save(path("wide.pkm"), pkm_format_number),
              "wide.pkm cannot be saved: too wide for PKM: at most 32767 pixels");
    EXPECT_FALSE(std::filesystem::exists(path("wide.pkm")));
    make_picture(32767, 1, [](int, int) { return 0; });
    EXPECT_EQ(save(path("wide.pkm"), pkm_format_number), file_ok);
    ASSERT_EQ(load(path("wide.pkm")), file_ok);
    EXPECT_EQ(model::editing().main_width, 32767);
}

}  // namespace
}  // namespace kelvra::files
