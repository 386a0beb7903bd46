// Polygons and polyforms, empty and filled, through the "Polylines / Polyforms" and "Polyfill /
// Filled Pforms" buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/drawing_limits.h"
#include "drawing/drawing_limits.h"
#include "drawing/lines.h"
#include "drawing/polygon.h"
#include "effects/drawing_modes.h"
#include "settings/keyboard_shortcuts.h"
#include "tool_fixture.h"
#include "tools/vertex_array.h"
#include "ui/window.h"

namespace kelvra::tools {
namespace {

using testing::ExpectedPicture;

constexpr int polylines_button = 7;
constexpr int polyfill_button = 8;
constexpr int undo = 30;

class PolygonOperationsTest : public testing::ToolTest {
protected:
    // The settings file has to be written before start(). The caller's text is added behind the
    // last line of the section, so a bare line such as "Vertices_per_polygon=3\n" lands in it.
    void start_with(const std::string& settings) {
        testing::write_settings(program_folder(), "[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n" + settings);
        start();
    }
    // One more edge of a polygon: the starting button pressed again where the last one ended,
    // dragged to (x, y) and let go.
    void edge_to(int x, int y) {
        backend().press_button(testing::left_button);
        backend().end_batch();
        move(x, y);
        release();
    }
    // Draws the expected freehand path: one stamp on the first point, then a line from each point
    // to the next. The list must not be empty, since its first point is read without a check.
    void line_of_stamps(ExpectedPicture& picture, std::initializer_list<std::pair<int, int>> points) {
        const auto first = *points.begin();
        picture(first.first, first.second, 15);
        for (auto p = points.begin() + 1; p != points.end(); ++p)
            drawing::draw_line((p - 1)->first, (p - 1)->second, p->first, p->second, 15, picture);
    }
    // Undoes only once, so all the strokes of a shape have to share a single backup.
    void expect_undo_restores(const std::vector<std::uint8_t>& before) {
        choose(undo);
        run();
        EXPECT_EQ(page_pixels(), before);
    }
};

TEST_F(PolygonOperationsTest, AnEmptyPolygonClosesWithTheOtherButton) {
    start_with("");
    const auto before = page_pixels();
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> vertices;
    };
    // The second row has only two vertices, so its closing line runs back over its single segment.
    const Case cases[] = {
        {"triangle", {{20, 20}, {80, 20}, {80, 80}}},
        {"closed after its first segment", {{120, 20}, {180, 31}}},
    };
    choose(polylines_button);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& v = c.vertices;
        // The first edge is a whole drag; each later one goes through edge_to, which presses where
        // the mouse already is.
        press(v[0].first, v[0].second);
        move(v[1].first, v[1].second);
        release();
        for (std::size_t i = 2; i < v.size(); ++i) edge_to(v[i].first, v[i].second);
        // The other button closes the shape at the last vertex, so the click itself adds no new
        // corner.
        click(v.back().first, v.back().second, testing::right_button);
        run();
        ExpectedPicture want = expected();
        want.pixels = before;
        want(v[0].first, v[0].second, 15);
        // The index wraps round to add the closing edge: for the triangle, i = 3 draws from v[2]
        // back to v[0].
        for (std::size_t i = 1; i <= v.size(); ++i)
            drawing::draw_line(v[i - 1].first, v[i - 1].second, v[i % v.size()].first, v[i % v.size()].second, 15, want);
        EXPECT_EQ(page_pixels(), want.pixels);
        EXPECT_TRUE(screen_shows_page());
        EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_disc);
        expect_undo_restores(before);
    }
}

TEST_F(PolygonOperationsTest, AnEmptyPolyformDrawsFreehandWhileHeldAndStraightBetween) {
    start_with("");
    // The right button on the same menu button chooses the polyform instead of the polygon.
    choose(polylines_button, testing::right_button);
    press(20, 200);
    move(30, 205);
    move(40, 215);
    release();
    move(60, 215);  // a rubber band only
    // The left click fixes a straight line from (40, 215), where the freehand part ended; the
    // right click at the same place then closes the shape back to (20, 200).
    click(70, 230);
    click(70, 230, testing::right_button);
    run();
    ExpectedPicture want = expected();
    std::fill(want.pixels.begin(), want.pixels.end(), 0);
    // (60, 215) is missing from the path because the mouse only passed through it with the button
    // up.
    line_of_stamps(want, {{20, 200}, {30, 205}, {40, 215}, {70, 230}, {20, 200}});
    EXPECT_EQ(page_pixels(), want.pixels);
    EXPECT_TRUE(screen_shows_page());
}

TEST_F(PolygonOperationsTest, AnEmptyPolyformThatPaintsNothingLeavesNoPreviewOnScreen) {
    // Under a stencil over every colour the strokes change nothing; what the tool showed of them
    // goes again when the shape is closed, and when another tool abandons it.
    start_with("");
    effects::drawing_modes().stencil_on = true;
    effects::drawing_modes().stencil_table.fill(1);
    // Gives the other tool a key, so that it can be started without moving the mouse to the menu.
    model::menu_buttons()[9].left_shortcut = 'R';
    const auto before = page_pixels();
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "abandoned");
        choose(polylines_button, testing::right_button);
        press(20, 200);
        move(30, 205);
        move(40, 215);
        release();
        move(60, 215);
        // Both rounds end the shape after the same strokes: the first by closing it, the second by
        // starting another tool.
        if (closed) click(60, 215, testing::right_button);
        else backend().type_key('R');
        run();
        EXPECT_EQ(page_pixels(), before);
        EXPECT_TRUE(screen_shows_page());
    }
}

TEST_F(PolygonOperationsTest, AFullVertexArrayKeepsTheRubberBandAndFillsItsFirstVertices) {
    start_with("Vertices_per_polygon=3\n");
    const auto before = page_pixels();
    choose(polyfill_button);
    press(20, 20);
    move(80, 20);
    release();
    edge_to(80, 80);
    edge_to(20, 80);  // a fourth vertex does not fit
    run();
    // The vertices (20, 20), (80, 20) and (80, 80) fill the array, and (20, 80) is left out.
    EXPECT_EQ(vertex_array().count, 3);
    // (50, 80) is the middle of the edge from (80, 80) to (20, 80). An inverted pixel shows as 255
    // minus its page colour.
    EXPECT_EQ(screen(50, 80), 255 - page(50, 80)) << "the edge to it is still shown inverted";
    move(30, 90);
    run();
    EXPECT_EQ(screen(50, 80), page(50, 80));
    // The band still starts at the last stored vertex: (55, 85) is halfway between (80, 80) and
    // (30, 90).
    EXPECT_EQ(screen(55, 85), 255 - page(55, 85)) << "the rubber band follows the mouse";
    click(30, 90, testing::right_button);
    run();
    ExpectedPicture want = expected();
    want.pixels = before;
    // Neither (20, 80) nor the closing click at (30, 90) becomes a corner, so the fill is the
    // triangle of the first three vertices.
    const drawing::Vertex triangle[] = {{20, 20}, {80, 20}, {80, 80}};
    drawing::fill_polygon(triangle, 15, display::drawing_limits(), want);
    EXPECT_EQ(page_pixels(), want.pixels);
    EXPECT_TRUE(screen_shows_page());
    EXPECT_FALSE(vertex_array().vertices) << "the array is given back";
    EXPECT_FALSE(model::editing().hide_paintbrush_preview);
    expect_undo_restores(before);
}

TEST_F(PolygonOperationsTest, AFilledPolyformTakesAVertexAtEveryMoveAndAtEachNewPress) {
    start_with("");
    choose(polyfill_button, testing::right_button);
    press(300, 50);
    move(360, 50);
    move(360, 110);
    release();
    move(330, 130);
    click(300, 110);
    click(300, 110, testing::right_button);
    run();
    ExpectedPicture want = expected();
    std::fill(want.pixels.begin(), want.pixels.end(), 0);
    // The press, the two moves with the button held and the later left click give one vertex each.
    // The move to (330, 130) with the button up gives none, nor does the closing right click.
    const drawing::Vertex shape[] = {{300, 50}, {360, 50}, {360, 110}, {300, 110}};
    drawing::fill_polygon(shape, 15, display::drawing_limits(), want);
    EXPECT_EQ(page_pixels(), want.pixels);
    EXPECT_TRUE(screen_shows_page());
    EXPECT_FALSE(vertex_array().vertices);
}

TEST_F(PolygonOperationsTest, AnAbandonedFilledShapeGivesBackItsArrayAndItsEdges) {
    start_with("");
    model::menu_buttons()[9].left_shortcut = 'R';
    // The left button starts a filled polygon and the right one a filled polyform; both have to
    // clean up when abandoned.
    for (const platform::MouseButton click : {testing::left_button, testing::right_button}) {
        SCOPED_TRACE(click == testing::left_button ? "left" : "right");
        choose(polyfill_button, click);
        drag({{100, 300}, {150, 300}, {150, 350}});
        move(120, 360);
        run();
        // Asserted first, since finding the array gone later proves nothing unless it existed
        // here.
        ASSERT_TRUE(vertex_array().vertices);
        backend().type_key('R');
        backend().end_batch();
        run();
        EXPECT_EQ(stack_size(), 0);
        EXPECT_FALSE(vertex_array().vertices);
        EXPECT_TRUE(screen_shows_page());
    }
}

TEST_F(PolygonOperationsTest, AKeyThatRedrawsThePictureOrTouchesThePagesAbandonsAFilledShapeFirst) {
    start_with("");
    struct Case {
        const char* name;
        std::vector<int> actions;  // special shortcut numbers, pressed in turn
        char answer;               // to the question the last one asks, if any
    };
    const Case cases[] = {
        {"scroll down and up", {17, 16}, 0},
        {"get colours from the brush", {39}, 'Y'},
    };
    auto& special = settings::keyboard_shortcuts().special_shortcuts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(polyfill_button);
        drag({{100, 300}, {150, 300}, {150, 350}});
        move(120, 360);
        run();
        // Makes sure the shape is still under way, with its nine values on the stack, before the
        // key is pressed.
        ASSERT_EQ(stack_size(), 9);
        for (int action : c.actions) {
            // The key is bound to one action at a time and freed after the run. Otherwise 'K'
            // would still stand for 17 when 16 gets its turn.
            special[static_cast<std::size_t>(action)] = 'K';
            backend().type_key('K');
            backend().end_batch();
            // The answer has to be queued before run(), because the question is asked and waits
            // for its key during that run.
            if (action == c.actions.back() && c.answer) {
                backend().type_key(c.answer);
                backend().end_batch();
            }
            run();
            special[static_cast<std::size_t>(action)] = 0;
        }
        EXPECT_EQ(stack_size(), 0);
        EXPECT_FALSE(vertex_array().vertices);
        // For the first case, scrolling down and then up has to end where it began.
        EXPECT_EQ(display::view().scroll_y, 0);
        EXPECT_TRUE(screen_shows_page());
    }
}

TEST_F(PolygonOperationsTest, WithoutRoomForTheVerticesAFilledPolygonDoesNotStart) {
    start_with("Vertices_per_polygon=100000000\n");  // 800 MB, more than the memory free
    // Counted before the attempt, so that a backup made too early would show as an extra page.
    const int pages = history_pages();
    choose(polyfill_button);
    bool told = false;
    press(100, 100);
    // Looks for the message window between the press and the release; the Return key afterwards
    // closes it so that the script can end.
    backend().queue_call([&] { told = ui::windows().open; });
    release();
    backend().type_key(platform::vk_return);
    backend().end_batch();
    run();
    EXPECT_TRUE(told);
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(stack_size(), 0);
    EXPECT_EQ(history_pages(), pages) << "no backup for an operation that did not start";
    EXPECT_FALSE(vertex_array().vertices);
}

}  // namespace
}  // namespace kelvra::tools
