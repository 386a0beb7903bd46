/*
 * Checks the GIF reader against files assembled byte by byte, and the writer by its header and by
 * reloading what it saved. A test lists LZW codes with literal_codes or
 * codes_with_a_table_kept_full, packs them into bytes with pack_codes, wraps those with gif_file,
 * writes the result to disk and loads it. The outcome is then read from the shared editing state,
 * or from rows_filled when the pixels went to a custom sink. As that state and file_io() are
 * global, the tests set the old picture first and put the load target back afterwards.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "files/file_io.h"
#include "files/gif.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

using testing::Bytes;

// One LZW code and the number of bits it is written with. The value must fit in `width` bits,
// since pack_codes doesn't mask it and a larger one would spill into the next code.
struct Code {
    int value, width;
};

// Codes packed least significant bit first.
Bytes pack_codes(const std::vector<Code>& codes) {
    Bytes data;
    std::uint32_t bits = 0;
    int count = 0;
    for (const Code& c : codes) {
        // At most 7 bits are left over from the codes before, so even a 12-bit code needs only 19
        // of the 32 bits.
        bits |= static_cast<std::uint32_t>(c.value) << count;
        count += c.width;
        for (; count >= 8; count -= 8, bits >>= 8) data.push_back(static_cast<std::uint8_t>(bits));
    }
    // The last byte is filled up with zero bits.
    if (count > 0) data.push_back(static_cast<std::uint8_t>(bits));
    return data;
}

// Every pixel as a code of its own, with a clear code before the table would widen the codes.
std::vector<Code> literal_codes(const Bytes& pixels, int code_size, bool leading_clear = true) {
    const int clear = 1 << code_size, width = code_size + 1;
    // The first code after a clear adds no string, so clear - 2 codes add clear - 3 strings.
    // Counted from the first free code, clear + 2, the table ends at 2 * clear - 1, one short of
    // the point where codes get wider. With code size 2 there is a clear code (4) after every two
    // pixels.
    const int per_clear = clear - 2;
    std::vector<Code> codes;
    if (leading_clear) codes.push_back({clear, width});
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i > 0 && i % static_cast<std::size_t>(per_clear) == 0) codes.push_back({clear, width});
        codes.push_back({pixels[i], width});
    }
    // The end code is the one right after the clear code.
    codes.push_back({clear + 1, width});
    return codes;
}

// A GIF89a file of one image with a 4-colour global table; the data is cut into sub-blocks of
// `block` bytes, and `before_image` goes between the table and the image.
Bytes gif_file(int width, int height, std::uint8_t image_flags, int code_size, const Bytes& data,
               const Bytes& before_image = {}, std::size_t block = 255) {
    // The screen is 50 x 40, unlike the images in the tests, so the two sizes cannot be confused.
    // In 0x81 the top bit announces a global table and the low bits, 1, give its size as 2 << 1 =
    // 4 entries.
    Bytes file = {'G', 'I', 'F', '8', '9', 'a', 50, 0, 40, 0, 0x81, 0, 0};
    file.insert(file.end(), {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    file.insert(file.end(), before_image.begin(), before_image.end());
    // The image descriptor: position 0, 0, then width and height with the low byte first, the
    // flags and the code size that starts the pixel data.
    file.insert(file.end(), {0x2C, 0, 0, 0, 0, std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height),
                             std::uint8_t(height >> 8), image_flags, std::uint8_t(code_size)});
    for (std::size_t at = 0; at < data.size(); at += block) {
        const std::size_t size = std::min(block, data.size() - at);
        file.push_back(static_cast<std::uint8_t>(size));
        file.insert(file.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                    data.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    // A sub-block of length zero ends the pixel data, and 0x3B ends the file.
    file.insert(file.end(), {0, 0x3B});
    return file;
}

// Rows in the order in which the loader delivers them. It lies outside the fixture because
// record_row is a plain function, and it must be emptied before each load.
std::vector<int> rows_filled;
void record_row(int x, int y, std::uint8_t) {
    // Only the first pixel of a row is noted, so each row appears once.
    if (x == 0) rows_filled.push_back(y);
}

class GifTest : public testing::FormatTest {
protected:
    // A copy of the page's indices, row by row, which stays valid after the next load or
    // make_picture.
    Bytes page() const {
        const model::EditingState& s = model::editing();
        return Bytes(s.main_pixels, s.main_pixels + static_cast<std::size_t>(s.main_width) * s.main_height);
    }
};

TEST_F(GifTest, InterlacedImagesFillTheirRowsPassByPass) {
    // The passes take every 8th row from 0, every 8th from 4, every 4th from 2 and every 2nd from
    // 1. For 10 rows that is 0 8, then 4, then 2 6, then 1 3 5 7 9. In small images some passes
    // are empty: 3 rows have nothing for the second one.
    const std::pair<int, std::vector<int>> cases[] = {
        {1, {0}},          {2, {0, 1}},          {3, {0, 2, 1}},
        {4, {0, 2, 1, 3}}, {5, {0, 4, 2, 1, 3}}, {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
    };
    FileIo& io = file_io();
    for (const auto& [height, order] : cases) {
        const Bytes pixels(static_cast<std::size_t>(2 * height), 1);
        // Flag 0x40 marks the image as interlaced.
        testing::write_file_bytes(path("interlaced.gif"), gif_file(2, height, 0x40, 2, pack_codes(literal_codes(pixels, 2))));
        rows_filled.clear();
        io.target = LoadTarget::custom;
        io.custom_sink = record_row;
        // EXPECT rather than ASSERT, so that a failure doesn't leave before the load target is put
        // back on the next line.
        EXPECT_EQ(load_file(path("interlaced.gif"), false), file_ok) << height;
        io.target = LoadTarget::picture;
        EXPECT_EQ(rows_filled, order) << height;
    }
}

TEST_F(GifTest, TheCodeSizeIsTakenFromTheFile) {
    // The sizes 2 and 11 are the ends of the accepted range; the damaged-data test has 1 and 12
    // refused. Size 11 starts with 12-bit codes, the widest GIF has.
    for (int code_size : {2, 3, 5, 8, 11}) {
        Bytes pixels(7 * 5);
        // A pixel is one byte, so from code size 8 on the values stay below 256. Some are larger
        // than the 4-colour table, which doesn't matter as indices are compared, not colours.
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 5) % (1u << std::min(code_size, 8)));
        testing::write_file_bytes(path("size.gif"), gif_file(7, 5, 0, code_size, pack_codes(literal_codes(pixels, code_size))));
        ASSERT_EQ(load(path("size.gif")), file_ok) << code_size;
        EXPECT_EQ(page(), pixels) << code_size;
    }
    const model::EditingState& s = model::editing();
    EXPECT_EQ(s.main_palette[1].r, 40);
    EXPECT_EQ(s.main_palette[3].b, 120);
    // The logical screen size from the header is kept apart from the 7 x 5 size of the image.
    EXPECT_EQ(file_io().stored_screen_width, 50);
    EXPECT_EQ(file_io().stored_screen_height, 40);
}

TEST_F(GifTest, AGifChosenUnderAnotherFormatIsStillReadAsAGif) {
    testing::write_file_bytes(path("picture.pkm"), gif_file(2, 1, 0, 2, pack_codes(literal_codes({2, 3}, 2))));
    file_io().selector_format = 1;
    // Neither the extension nor the chosen format decides: the contents do, and the format
    // recorded with the page becomes GIF.
    ASSERT_EQ(load(path("picture.pkm")), file_ok);
    EXPECT_EQ(model::editing().main_file_format, gif_format_number);
    EXPECT_EQ(page(), (Bytes{2, 3}));
}

TEST_F(GifTest, ExtensionsBeforeTheImageAreSkipped) {
    // First a graphic control extension that names index 2 as transparent, then a comment in two
    // sub-blocks, "abc" and "de". The reader has to walk the sub-blocks by their lengths to find
    // the image, and pixels of index 2 still load as 2.
    const Bytes extensions = {0x21, 0xF9, 4, 1, 0, 0, 2, 0, 0x21, 0xFE, 3, 'a', 'b', 'c', 2, 'd', 'e', 0};
    const Bytes pixels = {3, 2, 1, 0};
    testing::write_file_bytes(path("extended.gif"),
                              gif_file(2, 2, 0, 2, pack_codes(literal_codes(pixels, 2)), extensions));
    ASSERT_EQ(load(path("extended.gif")), file_ok);
    EXPECT_EQ(page(), pixels);
}

TEST_F(GifTest, DamagedDataKeepsTheRowsDecodedBeforeIt) {
    const Bytes pixels = {1, 2, 3, 1, 2, 3, 1, 2};  // 2 x 4
    const Bytes first_rows = {1, 2, 3, 1, 0, 0, 0, 0};
    // By position: 0 clear, 1 and 2 pixels, 3 clear, 4 and 5 pixels, 6 clear, and so on up to the
    // end code at 12. The cases below insert or cut at these positions.
    std::vector<Code> codes = literal_codes(pixels, 2);  // clear, 2 pixels, clear, 2 pixels, ...
    auto with = [&](std::size_t at, Code code) {
        std::vector<Code> changed = codes;
        changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(at), code);
        return changed;
    };
    auto cut = [](std::vector<Code> changed, std::size_t length) {
        changed.resize(length);
        return changed;
    };
    struct Case {
        const char* what;
        Bytes file;
        int error;
        Bytes picture;
    };
    const Bytes whole = pack_codes(codes);
    // Six codes are clear, 1, 2, clear, 3, 1: four pixels, which fill the first two rows.
    Bytes blocked = gif_file(2, 4, 0, 2, pack_codes(cut(codes, 6)));
    blocked.insert(blocked.end() - 1, {2, 0xFF, 0xFF, 0});  // data beyond the ending sub-block is never read
    const Case cases[] = {
        {"no clear code at the start", gif_file(2, 4, 0, 2, pack_codes(literal_codes(pixels, 2, false))), file_ok, pixels},
        {"one byte per sub-block", gif_file(2, 4, 0, 2, whole, {}, 1), file_ok, pixels},
        {"a clear code twice", gif_file(2, 4, 0, 2, pack_codes(with(0, {4, 3}))), file_ok, pixels},
        {"data ends at a zero-length sub-block", blocked, file_damaged, first_rows},
        {"a code above the next free one", gif_file(2, 4, 0, 2, pack_codes(with(5, {7, 3}))), file_damaged,
         {1, 2, 3, 0, 0, 0, 0, 0}},
        {"a string code right after a clear", gif_file(2, 4, 0, 2, pack_codes(with(7, {6, 3}))), file_damaged,
         first_rows},
        {"no end code and too few pixels", gif_file(2, 4, 0, 2, pack_codes(cut(codes, 6))), file_damaged, first_rows},
    };
    for (const Case& c : cases) {
        // The old picture is all 9, so the zeros expected in rows that were not decoded show that
        // the page was cleared.
        make_picture(2, 4, [](int, int) { return 9; });
        testing::write_file_bytes(path("damaged.gif"), c.file);
        EXPECT_EQ(load(path("damaged.gif")), c.error) << c.what;
        EXPECT_EQ(page(), c.picture) << c.what;
    }
    Bytes file = gif_file(2, 4, 0, 2, whole);
    // This drops the trailer, the ending sub-block and two of the five data bytes, while the
    // length byte still promises five. The first pixel has been decoded from the three that
    // remain.
    file.resize(file.size() - 4);
    testing::write_file_bytes(path("cut.gif"), file);
    EXPECT_EQ(load(path("cut.gif")), file_damaged) << "a file cut short";
    EXPECT_EQ(pixel(0, 0), 1);
    for (int code_size : {1, 12}) {
        testing::write_file_bytes(path("size.gif"), gif_file(2, 4, 0, code_size, whole));
        EXPECT_EQ(load(path("size.gif")), file_damaged) << code_size;
    }
}

TEST_F(GifTest, AFileWithoutAnImageLeavesThePictureAsItWas) {
    make_picture(3, 3, [](int, int) { return 7; });
    model::EditingState& s = model::editing();
    s.main_modified = true;
    const model::Palette palette = s.main_palette;
    const Bytes image = gif_file(2, 2, 0, 2, pack_codes(literal_codes({1, 1, 1, 1}, 2)));
    // The header takes 13 bytes and the 4-colour table 12, so this is the position of the 0x2C
    // that starts the image.
    const std::size_t separator = 13 + 12;
    Bytes no_image(image.begin(), image.begin() + separator);
    no_image.push_back(0x3B);
    Bytes zero_width = image;
    // The low byte of the width; the high byte is already zero.
    zero_width[separator + 5] = 0;
    Bytes cut_extension(image.begin(), image.begin() + separator);
    cut_extension.insert(cut_extension.end(), {0x21, 0xFE, 9, 'a'});
    // None of these files yields a single pixel, so the result is file_unusable rather than
    // file_damaged. Size, pixels, palette and modified flag must survive, although each file
    // brings a colour table.
    for (const Bytes* file : {&no_image, &zero_width, &cut_extension}) {
        testing::write_file_bytes(path("empty.gif"), *file);
        EXPECT_EQ(load(path("empty.gif")), file_unusable);
        EXPECT_EQ(s.main_width, 3);
        EXPECT_EQ(pixel(2, 2), 7);
        EXPECT_EQ(s.main_palette[1].r, palette[1].r);
        EXPECT_TRUE(s.main_modified);
    }
}

TEST_F(GifTest, ARandomPictureCrossesTheFullTableAndReloads) {
    std::mt19937 random(5);
    make_picture(320, 200, [&](int, int) { return static_cast<std::uint8_t>(random()); });
    const Bytes before = page();
    const model::Palette palette = model::editing().main_palette;
    ASSERT_EQ(save(path("random.gif"), gif_format_number), file_ok);
    // Page and palette are overwritten first, so that the comparison below can succeed only with
    // what the file holds.
    make_picture(1, 1, [](int, int) { return 0; });
    model::editing().main_palette = {};
    ASSERT_EQ(load(path("random.gif")), file_ok);
    EXPECT_EQ(page(), before);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(model::editing().main_palette[static_cast<std::size_t>(i)].g, palette[static_cast<std::size_t>(i)].g);
}

// LZW codes of 8-bit pixels from an encoder that sends one clear code at the start and none when
// its table is full: it goes on with the strings it has, as some writers do.
std::vector<Code> codes_with_a_table_kept_full(const Bytes& pixels) {
    constexpr int clear = 256, end = 257, full = 4096;
    // The code of each string by its prefix code and last pixel, 0 for none.
    std::vector<int> strings(std::size_t{full} * 256, 0);
    std::vector<Code> codes{{clear, 9}};
    // pixels[0] is read without a check, so `pixels` must not be empty.
    int width = 9, next = clear + 2, prefix = pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        int& string = strings[static_cast<std::size_t>(prefix) * 256 + pixels[i]];
        if (string != 0) {
            prefix = string;
            continue;
        }
        codes.push_back({prefix, width});
        if (next < full) {
            string = next++;
            // The decoder makes each string one code later than this encoder, so the width grows
            // only once `next` has passed the power of two. Handing out code 511 leaves it at 9
            // bits; handing out 512 moves `next` to 513 and the width to 10.
            if (next > (1 << width) && width < 12) ++width;
        }
        // The pixel that broke the match was not part of the code just sent, so the next string
        // begins with it.
        prefix = pixels[i];
    }
    // The string still being matched when the pixels run out has not been sent yet.
    codes.push_back({prefix, width});
    codes.push_back({end, width});
    return codes;
}

TEST_F(GifTest, StringsMadeLongBeforeTheyAreUsedStillDecodeWhole) {
    // Rows that repeat every seven rows: the strings of the first rows serve the whole picture, to
    // its last rows, millions of pixels after they were made.
    constexpr int width = 3000, height = 3000;
    Bytes pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((x / 3) * 5 + (y % 7) * 40 + (x % 2));
    testing::write_file_bytes(path("kept.gif"), gif_file(width, height, 0, 8, pack_codes(codes_with_a_table_kept_full(pixels))));
    ASSERT_EQ(load(path("kept.gif")), file_ok);
    ASSERT_EQ(model::editing().main_width, width);
    // EXPECT_TRUE keeps a failure from printing nine million pixels.
    EXPECT_TRUE(page() == pixels);
}

TEST_F(GifTest, TheHeaderTellsTheScreenSizeWhenAsked) {
    make_picture(320, 200, [](int x, int) { return static_cast<std::uint8_t>(x); });
    settings::settings().save_screen_size_in_gif = 1;
    ASSERT_EQ(save(path("screen.gif"), gif_format_number), file_ok);
    const Bytes file = testing::read_file_bytes(path("screen.gif"));
    const int width = platform::display().screen_width, height = platform::display().screen_height;
    // The size comes from the display and not from the 320 x 200 picture. In 0x97 the top bit
    // announces a global table and the low three bits, 7, make it 2 << 7 = 256 entries.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 13),
              (Bytes{'G', 'I', 'F', '8', '7', 'a', std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height),
                     std::uint8_t(height >> 8), 0x97, 0, 0}));
    // The image follows the 768 palette bytes directly, with no extension between. 320 is 0x0140
    // and 200 is 0x00C8, each stored low byte first.
    EXPECT_EQ(Bytes(file.begin() + 13 + 768, file.begin() + 13 + 768 + 11),
              (Bytes{0x2C, 0, 0, 0, 0, 0x40, 0x01, 0xC8, 0x00, 0x07, 8}));
    EXPECT_EQ(file.back(), 0x3B);
}

}  // namespace
}  // namespace kelvra::files
