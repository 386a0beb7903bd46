/*
 * Checks what the format registry says each format can hold against what the writers do and what
 * the user is told. One test saves and reloads strips at the size limits, and the others compare
 * registry rows, refusal messages and loss phrases with tables of expected values. The tables name
 * formats by text, which numbered() turns into the one-based number that format() takes. The loss
 * test builds its small pictures from Sample, so that the colours in use and the clear entries can
 * be chosen separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/format_capacity.h"
#include "model/editing_state.h"
#include "model/picture_size.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

// The number must lie from 1 to format_count, as one is taken off to index the registry.
const FileFormat& format(int number) { return file_formats()[static_cast<std::size_t>(number - 1)]; }

// Gives 0 when no format has exactly this name. That is not a valid number for format().
int numbered(const std::string& name) {
    for (int n = 1; n <= format_count; ++n)
        if (name == format(n).name) return n;
    return 0;
}

class FormatCapacityTest : public testing::FormatTest {};

// The registry's sizes are the writers' own: the largest width and height are written and read
// back, one pixel more is refused.
TEST_F(FormatCapacityTest, EveryFormatWritesTheLargestSizeItsRowNamesAndRefusesOneMore) {
    for (int n = 1; n <= format_count; ++n) {
        const FileFormat& f = format(n);
        SCOPED_TRACE(f.name);
        // Palette files have no size to test, and a format of fixed size cuts or fills a picture
        // instead of refusing it.
        if (!f.is_picture || f.holds.fixed_width > 0) continue;
        // Each limit is tried with a strip one pixel thick, so even 65535 pixels one way stay a
        // small picture.
        for (const bool wide : {true, false}) {
            const int largest = wide ? f.holds.largest_width : f.holds.largest_height;
            // No picture is that large.
            if (largest == any_size || largest >= model::max_picture_pixels) continue;
            // Format 7 needs a real letter at the end of its extension, because its general form
            // ends in a question mark.
            const std::string file = path(std::string("largest.") + (n == 7 ? "sci" : f.extension));
            // The colours run from 1 to 7 and are never 0, so a pixel that was not written or read
            // back stands out.
            make_picture(wide ? largest : 1, wide ? 1 : largest, [](int x, int y) { return (x + y) % 7 + 1; });
            ASSERT_EQ(save(file, n), file_ok) << (wide ? "width " : "height ") << largest;
            ASSERT_NE(load(file), file_unusable);
            EXPECT_EQ(model::editing().main_width, wide ? largest : 1);
            EXPECT_EQ(model::editing().main_height, wide ? 1 : largest);
            // The far end of the strip is the pixel a limit one too high would lose. For 32767 it
            // is 32766 % 7 + 1 = 7.
            EXPECT_EQ(pixel(wide ? largest - 1 : 0, wide ? 0 : largest - 1), (largest - 1) % 7 + 1);
            make_picture(wide ? largest + 1 : 1, wide ? 1 : largest + 1, [](int, int) { return 1; });
            // The key is queued before the save, because the refusal opens an error box that waits
            // for one.
            backend().type_key(platform::vk_return);
            EXPECT_EQ(save(path("more"), n), file_unusable) << (wide ? "width " : "height ") << largest + 1;
            const std::vector<std::string> told = take_errors();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0], "more cannot be saved: too " + std::string(wide ? "wide" : "high") + " for " + f.name +
                                   ": at most " + std::to_string(largest) + " pixels");
        }
    }
}

TEST(FormatCapacity, TheRegistrySaysWhatEachFormatHolds) {
    struct Row {
        const char* name;
        int largest_width, largest_height, fixed_width, fixed_height, colours;
        KeptTransparency transparency;
    };
    constexpr KeptTransparency none = KeptTransparency::none, one = KeptTransparency::one_clear_colour;
    // Formats with a fixed size have any_size as their largest, since a bigger picture is cut down
    // and not refused. Palette files have 0 colours here because they keep no pixels whose colours
    // could be lost.
    const Row rows[] = {
        {"PKM", 32767, 32767, 0, 0, 256, none},      {"LBM", 65535, 65535, 0, 0, 256, one},
        {"GIF", 65535, 65535, 0, 0, 256, one},       {"PCX", 65534, 65536, 0, 0, 256, none},
        {"IMG", 32767, 32767, 0, 0, 256, none},      {"SCx", 65535, 65535, 0, 0, 256, none},
        {"PI1", any_size, any_size, 320, 200, 16, none}, {"PC1", any_size, any_size, 320, 200, 16, none},
        {"CEL", 65535, 65535, 0, 0, 256, one},       {"KCF", any_size, any_size, 0, 0, 0, none},
        {"PAL", any_size, any_size, 0, 0, 0, none},  {"PNG", any_size, any_size, 0, 0, 256, KeptTransparency::every_opacity},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int n = numbered(row.name);
        ASSERT_NE(n, 0);
        const FormatCapacity& holds = format(n).holds;
        EXPECT_EQ(holds.largest_width, row.largest_width);
        EXPECT_EQ(holds.largest_height, row.largest_height);
        EXPECT_EQ(holds.fixed_width, row.fixed_width);
        EXPECT_EQ(holds.fixed_height, row.fixed_height);
        EXPECT_EQ(holds.colours, row.colours);
        EXPECT_EQ(holds.transparency, row.transparency);
    }
}

// The converter's tests give the message of each format one pixel past its limit; here are the
// sizes just inside, and the other ways round.
TEST(FormatCapacity, ASizeAFormatCannotHoldIsSaidWithItsLimit) {
    struct Case {
        const char* format;
        int width, height;
        const char* said;
    };
    // PCX has different limits each way, so 65534 x 1 and 1 x 65536 both pass while 65535 x 65537
    // breaks both and gets the joint message. PI1 accepts 640 x 480 because its size is fixed, and
    // the loss is told elsewhere.
    const Case cases[] = {
        {"PKM", 32767, 32767, ""},
        {"IMG", 10, 32768, "too high for IMG: at most 32767 pixels"},
        {"GIF", 65535, 1, ""},
        {"PCX", 65534, 1, ""},
        {"PCX", 1, 65536, ""},
        {"PCX", 65535, 65537, "too wide and too high for PCX: at most 65534 x 65536 pixels"},
        {"PI1", 640, 480, ""},
        {"PNG", 67108864, 1, ""},
        {"BMP", 1, 67108864, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.format) + " " + std::to_string(k.width) + " x " + std::to_string(k.height));
        const FileFormat& f = format(numbered(k.format));
        EXPECT_EQ(size_refusal(f.name, f.holds, k.width, k.height), k.said);
        // holds_size and size_refusal must agree: a size is held exactly when there is nothing to
        // say against it.
        EXPECT_EQ(holds_size(f.holds, k.width, k.height), std::string(k.said).empty());
    }
}

// A picture of width x height whose pixels take the colours in turn, with these entries clear
// (alpha 0) or half clear (128).
struct Sample {
    int width, height;
    std::vector<std::uint8_t> colours;
    std::vector<int> clear, half_clear;

    std::vector<std::uint8_t> pixels() const {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(width) * height);
        // The colours repeat along the rows, so {1, 2} gives 1, 2, 1, 2 and so on. The list must
        // not be empty, and a picture with fewer pixels than colours would not use them all.
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = colours[i % colours.size()];
        return p;
    }
    model::Transparency transparency() const {
        model::Transparency t;
        for (int c : clear) t.alpha[static_cast<std::size_t>(c)] = 0;
        // Runs after the clear entries, so an entry in both lists ends as half clear.
        for (int c : half_clear) t.alpha[static_cast<std::size_t>(c)] = 128;
        return t;
    }
};

// Gives the entries 0 to count - 1. They are bytes, so a count above 256 would start again at 0.
std::vector<std::uint8_t> first_colours(int count) {
    std::vector<std::uint8_t> c;
    for (int i = 0; i < count; ++i) c.push_back(static_cast<std::uint8_t>(i));
    return c;
}

TEST(FormatCapacity, WhatAFormatLosesIsCountedOverTheColoursThePixelsUse) {
    struct Case {
        const char* name;
        const char* format;
        Sample picture;
        std::vector<std::string> lost;
    };
    // A format of 16 colours keeps entries 0 to 15: of {0, 1, 200} two survive, and of {0, 20, 21}
    // one. A format with one clear colour keeps the first clear entry of the palette, used or not.
    // With 2 and 6 clear and only 4 and 6 in the pixels, that place goes to 2 and the picture
    // loses its transparency.
    const Case cases[] = {
        {"a big picture of many colours", "PI1", {640, 480, first_colours(40), {}, {}},
         {"320 x 200 of its 640 x 480 pixels", "16 of the 40 colours it uses"}},
        {"wider only", "PC1", {400, 100, first_colours(16), {}, {}}, {"320 x 100 of its 400 x 100 pixels"}},
        {"smaller, filled up", "PI1", {100, 100, first_colours(16), {}, {}}, {}},
        {"few colours, one of them high", "PI1", {320, 200, {0, 1, 200}, {}, {}}, {"2 of the 3 colours it uses"}},
        {"a palette of 256 of which 16 are used", "PC1", {320, 200, {0, 3, 15, 9}, {}, {}}, {}},
        {"a clear colour the pixels use", "BMP", {8, 8, {1, 2}, {2}, {}}, {"none of its transparency"}},
        {"a clear entry no pixel uses", "PCX", {8, 8, {1, 2}, {5}, {}}, {}},
        {"one clear colour", "GIF", {8, 8, {1, 2}, {2}, {}}, {}},
        {"a half clear colour", "GIF", {8, 8, {1, 2}, {}, {2}}, {"none of its transparency"}},
        {"a clear and a half clear colour", "LBM", {8, 8, {1, 2, 3}, {1}, {3}}, {"only one of its clear colours"}},
        {"two clear colours", "CEL", {8, 8, {1, 2, 3}, {1, 2}, {}}, {"only one of its clear colours"}},
        {"the first clear entry unused, a later one used", "GIF", {8, 8, {4, 6}, {2, 6}, {}},
         {"none of its transparency"}},
        {"every opacity", "PNG", {8, 8, {1, 2, 3}, {1, 2}, {3}}, {}},
        {"everything at once", "PI1", {330, 200, {0, 20, 21}, {0}, {}},
         {"320 x 200 of its 330 x 200 pixels", "1 of the 3 colours it uses", "none of its transparency"}},
        {"a palette file keeps no pixels and says nothing", "PAL", {8, 8, first_colours(40), {1}, {}}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const FormatCapacity& holds = format(numbered(k.format)).holds;
        // Kept in a local because picture_loss is handed only a pointer to the pixels, which must
        // stay valid during the call.
        const std::vector<std::uint8_t> pixels = k.picture.pixels();
        const model::Transparency transparency = k.picture.transparency();
        const PictureLoss loss =
            picture_loss(holds, {pixels.data(), k.picture.width, k.picture.height, transparency});
        EXPECT_EQ(loss_phrases(holds, loss, k.picture.width, k.picture.height), k.lost);
        // any() has to match the phrases, so that a loss is not flagged without words or described
        // without being flagged.
        EXPECT_EQ(loss.any(), !k.lost.empty());
    }
}

}  // namespace
}  // namespace kelvra::files
