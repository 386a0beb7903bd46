/*
 * Plays scripted mouse strokes with the freehand tool and compares the page with the points they
 * should cover. Events are queued in batches, run() works through them, and the expected sets are
 * built with line_points and joined. The first tests paint on a flat colour and read the result
 * with painted(), while the pixel-perfect ones paint on a pattern, so that a pixel given back must
 * hold its own former colour. Most strokes are also followed by view_shows_page(), which catches a
 * screen that no longer matches the page. The chosen kind outlasts a stroke, so tests that loop
 * over kinds choose it anew for each case.
 */
#include "tools/freehand_operations.h"

#include <gtest/gtest.h>

#include <set>

#include "app/hover_text.h"
#include "display/skin.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "settings/keyboard_shortcuts.h"
#include "support/mouse_script.h"
#include "tools/operation_fixture.h"

namespace kelvra::tools {
namespace {

constexpr int freehand_button = 2;
constexpr int undo_button = 30;

using FreehandTest = OperationTest;

TEST_F(FreehandTest, AStrokePaintsTheButtonsColourAlongTheMousePath) {
    struct Case {
        const char* name;
        int kind;  // how many right clicks on the freehand button
        platform::MouseButton mouse_button;
        PointSet expected;
        std::uint8_t colour;
    };
    const Point a{10, 10}, b{40, 22}, c{41, 60};
    // The same three points give three results: lines between them, the points alone, or the first
    // point alone. Left paints the fore colour 15, right the back colour set below.
    const Case cases[] = {
        {"continuous, left", 0, left_click, joined({line_points(a, b), line_points(b, c)}), 15},
        {"continuous, right", 0, right_click, joined({line_points(a, b), line_points(b, c)}), 9},
        {"discontinuous", 1, left_click, {a, b, c}, 15},
        {"dot", 2, left_click, {a}, 15},
    };
    start();
    // Neither 0, the ground, nor 15, the fore colour, so the colour found tells which button
    // painted.
    model::editing().back_colour = 9;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill_picture(0);
        // Each right click steps to the next kind. The clicks are only queued here, and the drag
        // that follows makes them run first.
        for (int i = 0; i < k.kind; ++i) queue_button(freehand_button, right_click);
        drag({a, b, c}, k.mouse_button);
        EXPECT_EQ(model::editing().current_operation, k.kind);
        EXPECT_EQ(painted(), k.expected);
        // Point a belongs to each of the expected sets, so one look there is enough for the
        // colour.
        EXPECT_EQ(pixel(a.x, a.y), k.colour);
        EXPECT_TRUE(view_shows_page());
        EXPECT_TRUE(model::editing().main_modified);
        // Steps on through the remaining kinds until the first is selected again, as the next case
        // counts its clicks from there. With four kinds, kind 1 needs three more clicks and kind 2
        // two; kind 0 needs none.
        for (int i = k.kind; i < model::freehand_kind_count && k.kind != 0; ++i) queue_button(freehand_button, right_click);
        run();
    }
}

TEST_F(FreehandTest, AStrokeThatDoesNotMoveStampsOnce) {
    start();
    model::editing().paintbrush.kind = model::paintbrush_square;
    model::set_paintbrush_size(3, 3);
    drag({{100, 100}, {100, 100}}, left_click);
    // A 3 x 3 square is centred on the mouse, so it reaches one pixel to each side of (100, 100).
    EXPECT_EQ(painted(), (PointSet{{99, 99}, {100, 99}, {101, 99}, {99, 100}, {100, 100}, {101, 100}, {99, 101},
                                   {100, 101}, {101, 101}}));
}

// The window system hands over together what came since the last pump: the last moves of a quick
// stroke arrive with the release, the first ones with the press. The stroke still runs from where
// the button went down to where it was let go.
TEST_F(FreehandTest, AQuickStrokeRunsFromWhereTheButtonWentDownToWhereItWasLetGo) {
    struct Case {
        const char* name;
        int moves_with_press;    // the first moves, in the pump of the press
        int moves_with_release;  // the last moves, in the pump of the release
    };
    const Case cases[] = {
        {"each event in a pump of its own", 0, 0}, {"the last move with the release", 0, 1},
        {"the last four moves with the release", 0, 4}, {"the first four moves with the press", 4, 0},
        {"everything in one pump", 20, 0},
    };
    const Point from{100, 100}, to{300, 200};
    constexpr int moves = 20;
    start();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill_picture(0);
        queue_move(from);
        backend().press_button(left_click);
        for (int i = 1; i <= moves; ++i) {
            // Closes the batch before move i unless that move belongs with the press or the
            // release. With four moves kept for the release the upper limit is 17, so the last
            // close comes before move 17, and moves 17 to 20 stay open for the release to join.
            if (i > k.moves_with_press && i <= moves - k.moves_with_release + 1) backend().end_batch();
            // Each move goes 10 right and 5 down, and move 20 lands exactly on the end point.
            backend().move_mouse(from.x + (to.x - from.x) * i / moves, from.y + (to.y - from.y) * i / moves);
        }
        // With no moves kept for it, the release goes into a batch of its own.
        if (k.moves_with_release == 0) backend().end_batch();
        backend().release_button(left_click);
        backend().end_batch();
        run();
        const PointSet points = painted();
        // The line runs 200 across and 100 down, so an unbroken one has a pixel in each column.
        // The first and last column together with a count of 201 therefore rule out a gap.
        std::set<int> columns;
        for (const Point& p : points) columns.insert(p.x);
        EXPECT_EQ(pixel(from.x, from.y), 15);
        EXPECT_EQ(pixel(to.x, to.y), 15);
        EXPECT_EQ(*columns.begin(), from.x);
        EXPECT_EQ(*columns.rbegin(), to.x);
        EXPECT_EQ(columns.size(), static_cast<std::size_t>(to.x - from.x + 1)) << "a gap in the line";
        EXPECT_TRUE(view_shows_page());
    }
}

TEST_F(FreehandTest, UndoAfterAStrokeGivesThePictureBack) {
    start();
    // A ground other than 0; painted(3) then returns the points that differ from 3.
    fill_picture(3);
    drag({{10, 10}, {200, 100}}, left_click);
    // Crosses the first stroke on row 50. Undoing it must bring back the first stroke's pixel at
    // the crossing and not the ground.
    drag({{10, 50}, {200, 50}}, right_click);
    ASSERT_FALSE(painted(3).empty());
    click_button(undo_button, left_click);
    EXPECT_EQ(painted(3), line_points({10, 10}, {200, 100}));
    click_button(undo_button, left_click);
    EXPECT_TRUE(painted(3).empty());
    EXPECT_TRUE(view_shows_page());
}

// A staircase of one-pixel steps, right then down, from (100, 100): 2 n + 1 points.
std::vector<Point> staircase(int steps) {
    std::vector<Point> path{{100, 100}};
    for (int i = 0; i < steps; ++i) {
        // The corner of the step, which a pixel-perfect stroke leaves out; the point after it is
        // on the diagonal.
        path.push_back({101 + i, 100 + i});
        path.push_back({101 + i, 101 + i});
    }
    return path;
}

// Values run from 40 to 50, so none equals the stroke's 15. Neighbours differ, as a step right
// adds 3 and a step down adds 5 modulo 11: (100, 100) holds 48, (101, 100) holds 40 and (101, 101)
// holds 45. A corner restored from the wrong pixel is therefore noticed.
std::uint8_t pattern(int x, int y) { return static_cast<std::uint8_t>(40 + (3 * x + 5 * y) % 11); }

// Calls start() in its set-up, after the keyboard file is in place, because these tests choose the
// kind by its shortcut. Tests built on it must not call start() again.
class PixelPerfectTest : public FreehandTest {
protected:
    void SetUp() override {
        FreehandTest::SetUp();
        testing::install_shipped_keyboard_file(program_folder());
        start();
    }
    static void fill_with_pattern() {
        const model::EditingState& s = model::editing();
        for (int y = 0; y < s.main_height; ++y)
            for (int x = 0; x < s.main_width; ++x) s.main_pixels[y * s.main_width + x] = pattern(x, y);
        // The pixels were written straight to the page, so the screen is stale until it is
        // redrawn. Without this, view_shows_page() would fail for reasons that have nothing to do
        // with the stroke.
        display::hide_cursor_and_preview();
        display::redraw_views();
    }
    // The points that differ from the pattern, each of which must hold the stroke's colour.
    static PointSet changed() {
        const model::EditingState& s = model::editing();
        PointSet points;
        for (int y = 0; y < s.main_height; ++y)
            for (int x = 0; x < s.main_width; ++x)
                if (pixel(x, y) != pattern(x, y)) {
                    // Does not stop the scan, so a wrong colour is reported and the point still
                    // counts as changed.
                    EXPECT_EQ(pixel(x, y), 15) << x << ", " << y;
                    points.insert({x, y});
                }
        return points;
    }
};

TEST_F(PixelPerfectTest, AStaircaseLeavesADiagonalAndGivesTheCornersBackWhileContinuousKeepsThem) {
    const std::vector<Point> stairs = staircase(20);
    // The 41 points of the staircase hold 21 on the diagonal and 20 corners between them.
    PointSet diagonal, every_step(stairs.begin(), stairs.end());
    for (int i = 0; i <= 20; ++i) diagonal.insert({100 + i, 100 + i});
    // An L turn of longer arms loses its corner too; the straight parts stay.
    PointSet turn = joined({line_points({100, 100}, {105, 100}), line_points({105, 100}, {105, 105})});
    PointSet cut_turn = turn;
    cut_turn.erase({105, 100});
    struct Case {
        const char* name;
        const char* key;  // the action that chooses the kind, typed
        int paintbrush_size;
        std::vector<Point> path;
        PointSet expected;
    };
    const Case cases[] = {
        {"pixel-perfect, staircase", "Pixel-perfect freehand drawing", 1, stairs, diagonal},
        {"pixel-perfect, L turn", "Pixel-perfect freehand drawing", 1, {{100, 100}, {105, 100}, {105, 105}}, cut_turn},
        {"continuous, staircase", "Continus Freehand drawing", 1, stairs, every_step},
        {"continuous, L turn", "Continus Freehand drawing", 1, {{100, 100}, {105, 100}, {105, 105}}, turn},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // These shortcuts may carry modifiers, so the key is typed together with them. run() then
        // completes the choice before the size is set and the stroke begins.
        testing::type_with_modifiers(backend(), settings::shortcut_key_of(k.key));
        run();
        model::set_paintbrush_size(k.paintbrush_size, k.paintbrush_size);
        // Laid anew for each case, so that changed() sees this stroke alone.
        fill_with_pattern();
        drag(k.path, left_click);
        EXPECT_EQ(changed(), k.expected);
        EXPECT_TRUE(view_shows_page());
        click_button(undo_button, left_click);
        EXPECT_TRUE(changed().empty()) << "one undo takes the stroke away";
    }
}

TEST_F(PixelPerfectTest, WithALargerPaintbrushItPaintsAsContinuousFreehand) {
    model::editing().paintbrush.kind = model::paintbrush_square;
    const std::vector<Point> stairs = staircase(6);
    PointSet kept[2];
    const char* kinds[] = {"Continus Freehand drawing", "Pixel-perfect freehand drawing"};
    for (int i = 0; i < 2; ++i) {
        testing::type_with_modifiers(backend(), settings::shortcut_key_of(kinds[i]));
        run();
        model::set_paintbrush_size(2, 2);
        fill_with_pattern();
        drag(stairs, left_click);
        kept[i] = changed();
    }
    // Two empty results would be equal too, so the comparison below means something only if the
    // first stroke painted.
    EXPECT_FALSE(kept[0].empty());
    EXPECT_EQ(kept[1], kept[0]);
}

TEST_F(PixelPerfectTest, IsTheFourthKindOfTheButtonsRightClickWithItsOwnSpriteAndHoverText) {
    for (int i = 0; i < 3; ++i) queue_button(freehand_button, right_click);
    queue_move({300, 100});  // the cursor off the button
    run();
    EXPECT_EQ(model::editing().current_operation, model::pixel_perfect_freehand_operation);
    const model::MenuButton& b = model::menu_buttons()[freehand_button];
    // Sprites lie one after another, icon_size rows of icon_size pixels each, so sprite 9 starts
    // at row 9 * icon_size. On the screen the icon begins one pixel inside the button's corner.
    const display::Skin& skin = display::skin();
    for (int row = 0; row < display::icon_size; ++row)
        for (int column = 0; column < display::icon_size; ++column)
            ASSERT_EQ(screen(b.x + 1 + column, display::menu_bar().menu_top + b.y + 1 + row),
                      skin.button_sprites[static_cast<std::size_t>((9 * display::icon_size + row) * display::icon_size +
                                                                   column)])
                << column << ", " << row;
    // rfind from position 0 returns 0 only if the text begins with these words; whatever follows
    // them is not compared.
    EXPECT_EQ(app::button_hover_text(freehand_button, true).rfind("Pixel-perfect draw / Toggle", 0), 0u);
    // A fourth right click goes from the last kind back to the first.
    click_button(freehand_button, right_click);
    EXPECT_EQ(model::editing().current_operation, model::continuous_freehand_operation);
    EXPECT_EQ(app::button_hover_text(freehand_button, true).rfind("Freehand draw. / Toggle", 0), 0u);
}

}  // namespace
}  // namespace kelvra::tools
