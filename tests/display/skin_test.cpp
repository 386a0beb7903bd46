/*
 * Checks how a skin picture is loaded into the menu, icons, cursors, patterns, font and
 * paintbrushes, and how an unusable one is refused. The fixture makes a temporary program folder;
 * a test puts a picture into it, calls files::load_skin and looks at the shared skin state.
 * Expected pixels come from a separate decoding of the built skin, so the loader is not compared
 * with itself. Refusals are checked both in the state and on standard error, and the last test
 * runs the whole program without a skin.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/program.h"
#include "display/skin.h"
#include "files/skin_file.h"
#include "model/editing_state.h"
#include "platform/headless_backend.h"
#include "support/png_fixture.h"
#include "support/program_fixture.h"
#include "support/temp_directory.h"

namespace kelvra::display {
namespace {

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::reset_editing();
        // The skin is shared by the whole process, so one left by an earlier test could hide a
        // failed load.
        reset_skin();
        // The loader looks for Skin/Default.png beside the program, so this path leads it into the
        // temporary folder.
        session.backend().exe_path = folder.file("kelvra");
        std::filesystem::create_directories(folder.path() / "Skin");
    }
    void install(const std::string& source) {
        std::filesystem::copy_file(source, folder.path() / "Skin" / "Default.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Members are destroyed in reverse order, so the folder outlives the session whose program
    // path points into it.
    testing::TempDirectory folder;
    platform::HeadlessSession session;
};

// The skin picture as the file holds it, for comparing the areas against.
const testing::DecodedImage& built_skin() {
    // Decoded on first use and then kept for all the tests that ask for it.
    static const testing::DecodedImage image = testing::read_png_file(KELVRA_SKIN_PATH);
    return image;
}

std::uint8_t skin_pixel(int x, int y) {
    const auto& image = built_skin();
    // One sample per pixel, holding a palette index and not a colour.
    return image.samples[static_cast<std::size_t>(y) * image.width + x];
}

TEST_F(SkinTest, EveryAreaArrivesWhereTheLayoutPutsIt) {
    install(KELVRA_SKIN_PATH);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(files::load_skin());
    const Skin& s = skin();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    for (int y = 0; y < menu_bitmap_height; ++y)
        for (int x = 0; x < menu_bitmap_width; ++x)
            ASSERT_EQ(s.menu_bitmap[static_cast<std::size_t>(y * menu_bitmap_width + x)], skin_pixel(x + 1, y + 1)) << x << "," << y;
    // One sample inside each sprite of each row of sprites.
    for (int i = 0; i < effect_icon_count; ++i)
        EXPECT_EQ(s.effect_icons[static_cast<std::size_t>(i * 196 + 6 * 14 + 7)], skin_pixel(1 + 16 * i + 7, 46 + 6));
    // Cursors are 15 x 15, 225 bytes each, at the same distance of 16.
    for (int j = 0; j < cursor_count; ++j)
        EXPECT_EQ(s.cursors[static_cast<std::size_t>(j * 225 + 3 * 15 + 2)], skin_pixel(1 + 16 * j + 2, 61 + 3));
    // The last pixel of each sprite is taken, which shows a wrong size at once. Sprite 2 has it at
    // 392 + 182 + 13 = 587, from skin position (46, 90).
    for (int k = 0; k < button_sprite_count; ++k)
        EXPECT_EQ(s.button_sprites[static_cast<std::size_t>(k * 196 + 13 * 14 + 13)], skin_pixel(1 + 16 * k + 13, 77 + 13));
    for (int m = 0; m < drive_icon_count; ++m)
        EXPECT_EQ(s.drive_icons[static_cast<std::size_t>(m * 49 + 3 * 7 + 3)], skin_pixel(1 + 8 * m + 3, 160 + 3));
    // Checked with an assertion because the next line reads through the pointer.
    ASSERT_NE(s.logo, nullptr);
    EXPECT_EQ(s.logo[30 * logo_width + 100], skin_pixel(101, 215));
    // The default palette is the skin's.
    const auto& palette = built_skin().palette;
    // The decoded palette has three bytes for a colour, so 3 * i + 1 is the green one: 76 for
    // colour 25.
    for (int i : {0, 1, 7, 15, 25, 200})
        EXPECT_EQ(model::editing().default_palette[static_cast<std::size_t>(i)].g, palette[static_cast<std::size_t>(3 * i + 1)]);
    EXPECT_EQ(s.cursor_hot_x[0], 0);
    EXPECT_EQ(s.cursor_hot_y[5], 3);
}

TEST_F(SkinTest, SieveCellsAreSetExactlyWhereTheSkinPixelIs) {
    install(KELVRA_SKIN_PATH);
    ASSERT_TRUE(files::load_skin());
    for (int m = 0; m < sieve_pattern_count; ++m)
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c) {
                // The leftmost column is the highest bit. Patterns are 16 wide with one pixel
                // between them, so column 3 of pattern 2 is bit 12 and comes from skin column 1 +
                // 34 + 3 = 38.
                const bool cell = (skin().sieve_patterns[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)] >> (15 - c)) & 1;
                ASSERT_EQ(cell, skin_pixel(1 + 17 * m + c, 168 + r) != 0) << "pattern " << m;
            }
    // Pattern 0 is the checkerboard.
    EXPECT_EQ(skin().sieve_patterns[0][0] & 0x8000, 0x8000);
    EXPECT_EQ(skin().sieve_patterns[0][1] & 0x8000, 0);
}

TEST_F(SkinTest, TheFontCoversAllTwoHundredAndFiftySixGlyphs) {
    install(KELVRA_SKIN_PATH);
    ASSERT_TRUE(files::load_skin());
    // A glyph takes 64 bytes, one for each of its 8 x 8 pixels, and is empty when they are all 0.
    const auto glyph_is_empty = [](int g) {
        for (int i = 0; i < 64; ++i)
            if (skin().font[static_cast<std::size_t>(g * 64 + i)] != 0) return false;
        return true;
    };
    EXPECT_TRUE(glyph_is_empty(0));
    EXPECT_TRUE(glyph_is_empty(32));
    for (int g = 'A'; g <= 'Z'; ++g) EXPECT_FALSE(glyph_is_empty(g)) << g;
    for (int g = 'a'; g <= 'z'; ++g) EXPECT_FALSE(glyph_is_empty(g)) << g;
    for (int g = '0'; g <= '9'; ++g) EXPECT_FALSE(glyph_is_empty(g)) << g;
    for (int g : {16, 17, 18, 24, 25, 26, 29, 241, 246, 248}) EXPECT_FALSE(glyph_is_empty(g)) << g;
    // Column-major storage: byte column * 8 + row of glyph 'I' matches the skin pixel.
    const int g = 'I';
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(skin().font[static_cast<std::size_t>(g * 64 + column * 8 + row)] != 0,
                      skin_pixel(8 * (g % 32) + column, 242 + 8 * (g / 32) + row) > 3);
}

TEST_F(SkinTest, EachPaintbrushMaskFollowsItsKindRule) {
    install(KELVRA_SKIN_PATH);
    ASSERT_TRUE(files::load_skin());
    for (int n = 0; n < paintbrush_sprite_count; ++n) {
        const PaintbrushSprite& sprite = skin().paintbrushes[static_cast<std::size_t>(n)];
        EXPECT_EQ(sprite.offset_x, sprite.width / 2);
        // A fixed shape has its own drawing and no rule to compare it with.
        if (sprite.kind == model::paintbrush_fixed_shape) continue;
        model::reset_editing();
        // The kind is set before the size, because the mask compared below is the one the model
        // has for this kind at the sprite's size. A random disc is measured against the full disc.
        model::editing().paintbrush.kind =
            sprite.kind == model::paintbrush_random_disc ? std::uint8_t{model::paintbrush_disc} : sprite.kind;
        model::set_paintbrush_size(sprite.width, sprite.height);
        const model::Paintbrush& rule = model::editing().paintbrush;
        for (int y = 0; y < paintbrush_sprite_size; ++y)
            for (int x = 0; x < paintbrush_sprite_size; ++x) {
                const bool drawn = sprite.mask[static_cast<std::size_t>(y * 16 + x)] != 0;
                // The two masks have different row lengths, 16 here and paintbrush_capacity in the
                // model. Outside the sprite's width and height nothing may be drawn.
                const bool by_rule = x < sprite.width && y < sprite.height &&
                                     rule.mask[static_cast<std::size_t>(y) * model::paintbrush_capacity + x] != 0;
                // A random disc is a part of the disc.
                if (sprite.kind == model::paintbrush_random_disc) {
                    // Drawn implies allowed by the rule; a pixel of the disc that the sprite
                    // leaves out is no failure.
                    EXPECT_TRUE(!drawn || by_rule) << "sprite " << n;
                } else {
                    EXPECT_EQ(drawn, by_rule) << "sprite " << n << " at " << x << "," << y;
                }
            }
    }
}

// The built skin with one thing changed.
testing::PngLayout skin_layout() {
    // The copy is returned unchanged; the caller alters it before writing it out.
    const auto& full = built_skin();
    testing::PngLayout layout;
    layout.width = full.width;
    layout.height = full.height;
    layout.palette = full.palette;
    layout.samples.assign(full.samples.begin(), full.samples.end());
    return layout;
}

// Anything but a palette picture of the skin's size would fill the menu bar, the font and the
// cursors with the wrong indices: each is refused with the file's name and what is wrong with it.
TEST_F(SkinTest, EachUnusableSkinIsRefusedWithItsCause) {
    const std::string path = folder.file("Skin/Default.png");
    // The raw bytes of the file, so that the cases below can cut it at a chosen length.
    const std::string built = testing::read_text_file(KELVRA_SKIN_PATH);
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* cause;
    };
    const auto write_layout = [&](auto change) {
        // The change is captured by value because the parameter is gone once write_layout returns,
        // while the path lives until the end of the test.
        return [&, change] {
            testing::PngLayout layout = skin_layout();
            change(layout);
            testing::write_png_file(path, layout);
        };
    };
    // The cuts fall in different parts of a PNG file. Its signature and header chunk take 33
    // bytes, so 20 bytes end inside the header and 100 bytes end after it; half the file reaches
    // into the compressed pixels, which gives a different message.
    const Case cases[] = {
        {"missing", [] {}, " is missing"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, " cannot be read (Is a directory)"},
        {"random bytes", [&] { testing::write_text_file(path, std::string(3000, '\x5A')); }, " is not a PNG picture"},
        {"cut in its header", [&] { testing::write_text_file(path, built.substr(0, 20)); }, " is cut short"},
        {"cut before its pixels", [&] { testing::write_text_file(path, built.substr(0, 100)); }, " is cut short"},
        {"cut in its pixels", [&] { testing::write_text_file(path, built.substr(0, built.size() / 2)); },
         " is damaged or cut short"},
        {"too small", write_layout([](testing::PngLayout& l) {
             l.width = 200;
             l.height = 100;
             // The samples must shrink along with the size: 200 * 100 of them.
             l.samples.assign(200 * 100, 5);
         }),
         " is 200 x 100 pixels: a skin is 256 x 306"},
        {"RGB", write_layout([](testing::PngLayout& l) {
             // Colour type 2 has three samples for each pixel, hence the factor 3.
             l.colour_type = 2;
             l.samples.assign(static_cast<std::size_t>(l.width) * l.height * 3, 40);
         }),
         " is an RGB picture: a skin is a picture of 256 palette colours"},
        {"grey", write_layout([](testing::PngLayout& l) {
             l.colour_type = 0;
             // A grey PNG must not carry a palette.
             l.palette.clear();
         }),
         " is a grey picture: a skin is a picture of 256 palette colours"},
        {"transparent", write_layout([](testing::PngLayout& l) { l.transparency = true; }),
         " has transparent colours, which a skin cannot have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_skin();
        // Whatever the previous case left goes first: the folder made by the second case would
        // stand in the way of the file written by the third.
        std::filesystem::remove_all(path);
        c.make();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(files::load_skin());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvra: " + path + c.cause + "\n");
        // The state keeps the same text without the program's name and the line end.
        EXPECT_EQ(skin().problem, path + c.cause);
        EXPECT_FALSE(skin().loaded);
    }
    // The same picture as it should be is taken.
    reset_skin();
    std::filesystem::remove_all(path);
    testing::write_png_file(path, skin_layout());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(files::load_skin());
    // After all those refusals, no old cause may remain.
    EXPECT_TRUE(skin().problem.empty());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SkinTest, AMissingSkinIsToldOnStandardErrorAndLeavesAnEmptyInterface) {
    // Without a skin there is no font to tell it in the window.
    ::testing::internal::CaptureStderr();
    // The Skin folder exists but nothing was installed in it.
    EXPECT_FALSE(files::load_skin());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvra: " + folder.file("Skin/Default.png") + " is missing\n");
    EXPECT_EQ(skin().logo, nullptr);
    EXPECT_EQ(skin().menu_bitmap[100], 0);
}

TEST_F(SkinTest, ASkinOfTheOldHeightLoadsWithTheLastGlyphsBlank) {
    const auto& full = built_skin();
    testing::PngLayout layout;
    layout.width = full.width;
    layout.height = 290;
    layout.palette = full.palette;
    // Samples are stored row by row, so the first 290 rows are the first width * 290 samples.
    layout.samples.assign(full.samples.begin(), full.samples.begin() + static_cast<long>(full.width) * 290);
    testing::write_png_file(folder.file("short.png"), layout);
    install(folder.file("short.png"));
    ASSERT_TRUE(files::load_skin());
    // Two neighbouring pixels in row 3 of 'A' are joined, so one of them is enough to show that
    // the early glyphs did load.
    EXPECT_NE(skin().font['A' * 64 + 2 * 8 + 3] | skin().font['A' * 64 + 3 * 8 + 3], 0);
    for (int i = 192 * 64; i < 256 * 64; ++i) ASSERT_EQ(skin().font[static_cast<std::size_t>(i)], 0);
}

using testing::ProgramTest;

// Without a skin there is no font to say anything with: standard error says why, and the program
// ends with a failure before it opens its window.
TEST_F(ProgramTest, WithoutAUsableSkinTheProgramSaysWhyAndEndsWithAFailure) {
    const std::string path = program_folder().file("Skin/Default.png");
    std::filesystem::remove(path);
    ::testing::internal::CaptureStderr();
    EXPECT_NE(app::program_main(), 0);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // Searched for rather than compared whole, so other output beside the cause does not matter.
    EXPECT_NE(printed.find(path + " is missing"), std::string::npos) << printed;
    EXPECT_FALSE(backend().output_open);
}

}  // namespace
}  // namespace kelvra::display
