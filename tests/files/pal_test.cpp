/*
 * Checks the raw palette format, a bare dump of 256 colours with nothing to mark it. One helper
 * builds the expected bytes from a palette; the tests compare a saved file with them, or alter
 * them and see whether the file is still recognised and how much of it is read.
 */
#include <gtest/gtest.h>

#include "files/file_io.h"
#include "files/pal.h"
#include "model/editing_state.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

using testing::Bytes;

constexpr int pal_format = 12;

// Each component takes four bytes, lowest first, and each entry 12, so entry i starts at 12 * i
// and the whole palette is 256 * 12 = 3072 bytes.
Bytes palette_bytes(const model::Palette& palette) {
    Bytes bytes;
    for (const platform::RgbColour& c : palette)
        for (int component : {c.r, c.g, c.b})
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(component >> (8 * i)));
    return bytes;
}

class PalTest : public testing::FormatTest {};

TEST_F(PalTest, TheFileIsThePaletteAsThirtyTwoBitNumbers) {
    model::EditingState& s = model::editing();
    s.main_palette[1] = {1, 2, 3};
    s.main_palette[255] = {255, 0, 128};
    ASSERT_EQ(save(path("p.pal"), pal_format), file_ok);
    const Bytes file = testing::read_file_bytes(path("p.pal"));
    ASSERT_EQ(file.size(), 3072u);
    EXPECT_EQ(Bytes(file.begin() + 12, file.begin() + 24), (Bytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(file, palette_bytes(s.main_palette));
}

TEST_F(PalTest, OnlyAFileOf3072BytesOfPaletteValuesIsAPalette) {
    model::Palette palette{};
    palette[9] = {255, 255, 255};
    const Bytes good = palette_bytes(palette);
    Bytes too_bright = good;
    // Component 7, the green of entry 2, becomes 0x00000100, one more than a component may be.
    too_bright[4 * 7] = 0x00;
    too_bright[4 * 7 + 1] = 0x01;  // 256
    Bytes negative = good;
    // Sets the top byte of component 100, and with it the sign bit of the 32-bit number.
    negative[4 * 100 + 3] = 0xFF;
    struct Case {
        const char* name;
        Bytes file;
        bool is_pal;
    };
    const Case cases[] = {
        {"a palette", good, true},
        {"768 bytes of colours", Bytes(768, 7), false},
        {"a component of 256", too_bright, false},
        {"a negative component", negative, false},
        {"one byte more", [&] { Bytes b = good; b.push_back(0); return b; }(), false},
    };
    for (const Case& c : cases) {
        testing::write_file_bytes(path("p.pal"), c.file);
        EXPECT_EQ(test_pal(path("p.pal")), c.is_pal) << c.name;
    }
}

TEST_F(PalTest, AFileCutShortKeepsTheEntriesItHoldsWhole) {
    model::Palette palette{};
    palette[0] = {10, 20, 30};
    palette[1] = {40, 50, 60};
    Bytes file = palette_bytes(palette);
    // Keeps entry 0 and only the red and green of entry 1. Entry 1 must then stay at 7 altogether,
    // without taking the 40 that the file does hold for its red.
    file.resize(12 + 8);
    testing::write_file_bytes(path("p.pal"), file);
    model::EditingState& s = model::editing();
    s.main_palette[1] = {7, 7, 7};
    read_pal(path("p.pal"));
    EXPECT_EQ(file_io().file_error, file_damaged);
    EXPECT_EQ(s.main_palette[0].b, 30);
    EXPECT_EQ(s.main_palette[1].r, 7);
}

}  // namespace
}  // namespace kelvra::files
