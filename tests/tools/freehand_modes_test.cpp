// A freehand stroke painted in each drawing mode, the mode switched with its key as the user does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "effects/drawing_modes.h"
#include "model/editing_state.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/settings.h"
#include "tools/operation_engine.h"
#include "tools/operation_fixture.h"

namespace kelvra::tools {
namespace {

using Colouring = std::function<std::uint8_t(int x, int y)>;

// One row of the mode table. The test runs setup, fills the page from picture, types the shortcut
// of key and paints the stroke, then compares the result with expected, pixel by pixel.
struct Mode {
    const char* name;
    const char* key;  // the action whose key switches the mode on
    std::function<void(effects::DrawingModes&)> setup;
    Colouring picture;
    Colouring expected;
};

// The stroke runs along row 50 from column 10 to column 60.
bool on_stroke(int x, int y) { return y == 50 && x >= 10 && x <= 60; }
std::uint8_t plain(int, int) { return 20; }

// Modes are switched on through their shortcuts, so the keyboard file goes into the program folder
// before a test calls start() and looks keys up.
class FreehandModesTest : public OperationTest {
protected:
    void SetUp() override {
        OperationTest::SetUp();
        testing::install_shipped_keyboard_file(program_folder());
    }
    // Distinct colours, so that every blend has exactly one best match.
    static void use_palette() {
        // The stroke's colour 15 and the ground colour 20 are pure red and pure blue, and the
        // entries set below hold the exact results of their blends. Interpolated, (200, 0, 0) and
        // (0, 0, 200) give (100, 0, 100), entry 30; added, they give (200, 0, 200), entry 31; the
        // subtractive row expects black, entry 0.
        model::Palette& p = model::editing().main_palette;
        for (int i = 0; i < 256; ++i)
            p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 37};
        p[0] = {0, 0, 0};
        p[15] = {200, 0, 0};
        p[20] = {0, 0, 200};
        p[30] = {100, 0, 100};
        p[31] = {200, 0, 200};
        // The result of the smooth row. The matrix weights sum to 16: the row above the stroke is
        // colour 20 with weight 4, the stroke's row and the one below are colour 15 with weight
        // 12. Red is 200 * 12 / 16 = 150 and blue 200 * 4 / 16 = 50.
        p[32] = {150, 0, 50};
    }
};

TEST_F(FreehandModesTest, EachModeChangesThePaintedPixelsOfAStroke) {
    const auto painted_where = [](std::uint8_t colour, Colouring picture) -> Colouring {
        // Captures by value, because the returned function is called long after painted_where and
        // its arguments are gone.
        return [=](int x, int y) { return on_stroke(x, y) ? colour : picture(x, y); };
    };
    // One odd pixel shows the drag: column 21 takes the 40 of column 20, while column 20 takes the
    // 20 of column 19. The 40 goes no further, since the effect does not read its own output here.
    const Colouring smear_picture = [](int x, int y) -> std::uint8_t { return x == 20 && y == 50 ? 40 : 20; };
    const Colouring half_fore = [](int, int y) -> std::uint8_t { return y < 50 ? 20 : 15; };
    // The stencil row protects colour 20, so only columns 30 to 40 of the stroke, which hold 21,
    // may turn into 15.
    const Colouring spots = [](int x, int y) -> std::uint8_t { return y == 50 && x >= 30 && x <= 40 ? 21 : 20; };
    // The row without a mode comes first and shows what the bare stroke paints. The others differ
    // from it by their setup and key alone, and the three transparency rows share one key and
    // differ in transparency_kind.
    const Mode modes[] = {
        {"no mode", nullptr, [](effects::DrawingModes&) {}, plain, painted_where(15, plain)},
        {"shade", "Shade mode", [](effects::DrawingModes& m) { m.shade_forward[20] = 21; }, plain,
         painted_where(21, plain)},
        {"quick-shade", "Quick-shade mode", [](effects::DrawingModes& m) { m.quick_shade_step = 3; },
         [](int, int) -> std::uint8_t { return 10; }, painted_where(13, [](int, int) -> std::uint8_t { return 10; })},
        {"interpolated transparency", "Colorize mode",
         [](effects::DrawingModes& m) { m.transparency_kind = effects::transparency_interpolate; }, plain,
         painted_where(30, plain)},
        {"additive transparency", "Colorize mode",
         [](effects::DrawingModes& m) { m.transparency_kind = effects::transparency_additive; }, plain,
         painted_where(31, plain)},
        {"subtractive transparency", "Colorize mode",
         [](effects::DrawingModes& m) { m.transparency_kind = effects::transparency_subtractive; }, plain,
         painted_where(0, plain)},
        {"smooth", "Smooth mode", [](effects::DrawingModes& m) { m.smooth_matrix = {1, 2, 1, 2, 4, 2, 1, 2, 1}; },
         half_fore, painted_where(32, half_fore)},
        // The 1 x 1 paintbrush drags each pixel one step along the stroke.
        {"smear", "Smear mode", [](effects::DrawingModes&) {}, smear_picture,
         [](int x, int y) -> std::uint8_t { return x == 21 && y == 50 ? 40 : 20; }},
        {"tiling", "Tiling mode",
         [](effects::DrawingModes&) {
             // A brush of two pixels side by side, so the tiles repeat by column: 7 on even
             // columns and 8 on odd ones. The buffer must hold width * height pixels.
             model::Brush& b = model::editing().brush;
             b.pixels = std::make_unique<std::uint8_t[]>(2);
             b.pixels[0] = 7;
             b.pixels[1] = 8;
             b.width = 2;
             b.height = 1;
         },
         plain, [](int x, int y) -> std::uint8_t { return on_stroke(x, y) ? (x % 2 == 0 ? 7 : 8) : 20; }},
        {"stencil", "Stencil mode", [](effects::DrawingModes& m) { m.stencil_table[20] = 1; }, spots,
         [&](int x, int y) -> std::uint8_t { return on_stroke(x, y) && spots(x, y) != 20 ? 15 : spots(x, y); }},
        {"mask", "Mask mode",
         [](effects::DrawingModes& m) {
             m.mask_table[5] = 1;
             const model::EditingState& s = model::editing();
             // The mask is read from the spare page: colour 5 is masked and covers columns 0 to 34
             // of the stroke's row, so painting begins at column 35. The index uses the spare
             // page's own width, which need not be that of the main page.
             for (int x = 0; x < 35; ++x) s.spare_pixels[50 * s.spare_width + x] = 5;
         },
         plain, [](int x, int y) -> std::uint8_t { return on_stroke(x, y) && x >= 35 ? 15 : 20; }},
        {"sieve", "Sieve mode",
         [](effects::DrawingModes& m) {
             m.sieve.width = 2;
             m.sieve.height = 1;
             m.sieve.cells[0] = 1;
             // The cell of the second column lies sieve_size entries after that of the first. With
             // cell 0 set and this one clear, even columns are painted and odd ones are left.
             m.sieve.cells[effects::sieve_size] = 0;
         },
         plain, [](int x, int y) -> std::uint8_t { return on_stroke(x, y) && x % 2 == 0 ? 15 : 20; }},
        // The paintbrush moves to the points of the 8 x 8 grid.
        {"grid", "Grid mode", [](effects::DrawingModes&) {}, plain,
         [](int x, int y) -> std::uint8_t { return y == 48 && x >= 8 && x <= 64 ? 15 : 20; }},
    };
    start();
    use_palette();
    settings::settings().fx_feedback = 0;  // every effect reads the picture as it was before the stroke
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        // Has to come before setup, which would otherwise be wiped out, and before the key, which
        // is meant to switch a mode on from a known state rather than add to the previous row's.
        effects::reset_drawing_modes();
        m.setup(effects::drawing_modes());
        const model::EditingState& s = model::editing();
        for (int y = 0; y < s.main_height; ++y)
            for (int x = 0; x < s.main_width; ++x) s.main_pixels[y * s.main_width + x] = m.picture(x, y);
        if (m.key) {
            const platform::KeyCode key = settings::shortcut_key_of(m.key);
            // type_key sends the key alone, so a shortcut with bits above the low eight, such as a
            // modifier, could not be typed this way.
            ASSERT_EQ(key & ~0xFFu, 0u) << "a plain key";
            backend().type_key(static_cast<int>(key));
            // Closes the batch so that the key is delivered ahead of the stroke's first event.
            backend().end_batch();
        }
        // In the grid row these points snap to multiples of 8: row 50 becomes 48, column 10
        // becomes 8, and column 60, halfway between 56 and 64, becomes 64.
        drag({{10, 50}, {35, 50}, {60, 50}}, left_click);
        // The window reaches beyond the stroke on the sides and above, so that stray pixels and
        // the grid row's line on row 48 are seen as well.
        for (int y = 40; y <= 60; ++y)
            for (int x = 0; x <= 80; ++x) ASSERT_EQ(pixel(x, y), m.expected(x, y)) << "at " << x << ", " << y;
        // Clears what the mask row wrote, so the next row finds an empty spare page.
        std::fill_n(s.spare_pixels, s.spare_width * s.spare_height, 0);
    }
}

// Shade with FX feedback moves a pixel one step for every stamp, so that a point stamped twice shows.
TEST_F(FreehandModesTest, EveryPointOfAStrokeIsStampedOnce) {
    struct Case {
        const char* name;
        int operation;
        std::function<void()> stroke;
        PointSet expected;
    };
    // Segments share their corner, for example (40, 30), and the joined set holds it once. It is
    // the point most easily stamped twice, by the end of one segment and the start of the next.
    const Case cases[] = {
        {"freehand held still", 0, [this] { drag({{50, 50}, {50, 50}}, left_click); }, {{50, 50}}},
        {"freehand", 0, [this] { drag({{10, 10}, {40, 30}, {40, 60}}, left_click); },
         joined({line_points({10, 10}, {40, 30}), line_points({40, 30}, {40, 60})})},
        {"line", 3, [this] { drag({{10, 10}, {80, 20}, {40, 60}}, left_click); },
         line_points({10, 10}, {40, 60})},
        {"knotted lines", 4,
         [this] {
             // The second drag starts where the first ended, and the right click closes the chain.
             // All three are queued before run() so that they are handled as one script.
             queue_drag({{10, 10}, {60, 10}}, left_click);
             queue_drag({{60, 10}, {70, 90}}, left_click);
             queue_drag({{70, 90}}, right_click);
             run();
         },
         joined({line_points({10, 10}, {60, 10}), line_points({60, 10}, {70, 90})})},
    };
    start();
    settings::settings().fx_feedback = 1;
    effects::DrawingModes& m = effects::drawing_modes();
    // Stops at 254, because 255 + 1 would wrap round to 0 in a byte.
    for (int i = 0; i < 255; ++i) m.shade_forward[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    m.shade_on = true;
    m.colour_effect = effects::ColourEffect::shade;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From 0, a point stamped once becomes 1 and a point stamped twice becomes 2.
        fill_picture(0);
        start_operation(c.operation);
        c.stroke();
        EXPECT_EQ(painted(), c.expected);
        // painted() tells only which points changed, so the number of stamps has to be read from
        // the colour.
        for (const Point& p : c.expected) ASSERT_EQ(pixel(p.x, p.y), 1) << p.x << ", " << p.y;
    }
}

TEST_F(FreehandModesTest, TheSparePageSnapsToTheGridToo) {
    start();
    effects::drawing_modes().grid_on = true;
    click_button(24, left_click);  // to the spare page
    drag({{13, 21}, {13, 21}}, left_click);
    // Column 13 is 3 away from 16 and 5 away from 8, and row 21 is 3 away from 24 and 5 away from
    // 16, so both go up.
    EXPECT_EQ(painted(), (PointSet{{16, 24}}));
}

}  // namespace
}  // namespace kelvra::tools
