/*
 * Checks the drawing primitives by handing them a PointRecorder in place of a picture and
 * comparing what it recorded. Where the order of stamping matters the points are compared as a
 * list; where coverage is enough they are compared as a set, which hides repeated stamps. Small
 * shapes are checked against points written out by hand, larger or random ones against a slow,
 * direct definition kept here, such as circle_border or inside_even_odd. The filling functions
 * also take DrawingLimits, and a test near the end checks the clipping with shapes larger than
 * those limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "drawing/geometry.h"
#include "drawing/gradation.h"
#include "drawing/lines.h"
#include "drawing/polygon.h"
#include "drawing/shapes.h"
#include "support/point_recorder.h"

namespace kelvra::drawing {
namespace {

using testing::PointRecorder;
using Points = std::vector<std::pair<int, int>>;
using PointSet = std::set<std::pair<int, int>>;

// Wide enough that no shape filled with it here is clipped; the farthest vertex among them is at
// 98.
constexpr DrawingLimits everywhere{-1000, -1000, 1000, 1000};

// Diagonal neighbours count. Equal points do not, so a path that stamps the same pixel twice in a
// row fails as well as one with a gap.
bool adjacent(std::pair<int, int> a, std::pair<int, int> b) {
    return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1 && a != b;
}

TEST(NearestInt, RoundsHalvesAwayFromZero) {
    // The negative halves tell this rounding from floor(value + 0.5), which would turn -2.5 into
    // -2.
    const std::vector<std::pair<double, int>> cases{{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2},
                                                    {0.5, 1}, {-0.5, -1}, {0.0, 0},     {7.0, 7}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(nearest_int(value), expected) << value;
    EXPECT_EQ(distance(0, 0, 3, 4), 5);
    EXPECT_EQ(distance(0, 0, 1, 1), 1);  // 1.414
    EXPECT_EQ(distance(2, 2, 0, 0), 3);  // 2.83
}

TEST(CircleLimit, IsTheSquaredDistanceWithoutOverflow) {
    EXPECT_EQ(circle_limit(0, 0, 3, 4), 25);
    // 60000 * 60000 = 3600000000 is already past the largest 32-bit int, so the products as well
    // as the sum need 64 bits.
    EXPECT_EQ(circle_limit(0, 0, 60000, 60000), 7200000000);
    EXPECT_EQ(circle_radius(25), 5);
    // The radius is the root rounded down, the largest r with r * r <= limit: 5 * 5 = 25 is more
    // than 24, which leaves 4.
    EXPECT_EQ(circle_radius(24), 4);
    EXPECT_EQ(circle_radius(0), 0);
    // 84852 squared is 7199861904 and 84853 squared is 7200031609, so the root is cut off, not
    // rounded.
    EXPECT_EQ(integer_sqrt(7200000000), 84852);
    // The largest signed 64-bit value. The square of the next root, 3037000500, no longer fits, so
    // a search that multiplies out one candidate too many overflows here.
    EXPECT_EQ(integer_sqrt(9223372036854775807), 3037000499);
}

TEST(DrawLine, GivesTheMidpointPointsWithoutTheStart) {
    struct Case {
        int x0, y0, x1, y1;
        Points expected;
    };
    // The end is in the list and the start is not, so joined lines do not stamp their common point
    // twice. For (0, 0) to (5, 2) the exact heights are 0.4, 0.8, 1.2, 1.6 and 2, rounded to 0, 1,
    // 1, 2, 2. A line whose ends are equal therefore gives no points at all.
    const std::vector<Case> cases{
        {0, 0, 5, 2, {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {5, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 2, 5, {{0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {0, 0, 0, 3, {{0, 1}, {0, 2}, {0, 3}}},
        {0, 0, -3, 0, {{-1, 0}, {-2, 0}, {-3, 0}}},
        {0, 0, 1, 1, {{1, 1}}},
        {4, 7, 5, 7, {{5, 7}}},
        {3, 3, 3, 3, {}},
        {-2, 9, -2, 9, {}},
    };
    for (const Case& c : cases) {
        PointRecorder recorder;
        draw_line(c.x0, c.y0, c.x1, c.y1, 6, recorder);
        EXPECT_EQ(recorder.in_order(), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        for (const auto& p : recorder.points) EXPECT_EQ(p.colour, 6);
    }
}

TEST(DrawLine, StepsOnePixelAtATimeToTheEnd) {
    // The fixed seed brings the same 300 lines back on a rerun, so a failure can be repeated.
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> coordinate(-40, 40);
    for (int i = 0; i < 300; ++i) {
        const int x0 = coordinate(generator), y0 = coordinate(generator);
        const int x1 = coordinate(generator), y1 = coordinate(generator);
        PointRecorder recorder;
        draw_line(x0, y0, x1, y1, 1, recorder);
        const Points points = recorder.in_order();
        // Each step moves one pixel along the longer axis, so the count is the larger of the two
        // differences: (0, 0) to (5, 2) takes 5 points.
        ASSERT_EQ(points.size(), static_cast<std::size_t>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))));
        // The two random ends can coincide. The list is then rightly empty, and front() and back()
        // must not be called on it.
        if (points.empty()) continue;
        EXPECT_TRUE(adjacent({x0, y0}, points.front()));
        for (std::size_t k = 1; k < points.size(); ++k) EXPECT_TRUE(adjacent(points[k - 1], points[k]));
        EXPECT_EQ(points.back(), std::make_pair(x1, y1));
    }
}

TEST(DrawRectangleOutline, StampsTheFourSidesInOrder) {
    PointRecorder recorder;
    draw_rectangle_outline(3, 2, 1, 0, 4, recorder);  // corners in any order
    // The top row comes first, then the left and right pixel of each row between, then the bottom
    // row. Each corner belongs to a row and is stamped once, which makes 8 points for this 3 by 3
    // rectangle.
    EXPECT_EQ(recorder.in_order(), (Points{{1, 0}, {2, 0}, {3, 0}, {1, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));

    PointRecorder one_point;
    draw_rectangle_outline(5, 5, 5, 5, 4, one_point);
    // Top and bottom row are the same pixel here and both are stamped. The double stamp shows on
    // the picture when an effect such as shade builds on the colour already there.
    EXPECT_EQ(one_point.in_order(), (Points{{5, 5}, {5, 5}}));
}

// The points of a circle of that limit: inside it, with a 4-neighbour outside it.
PointSet circle_border(std::int64_t limit) {
    const int r = circle_radius(limit);
    const auto inside = [limit](int x, int y) { return std::int64_t{x} * x + std::int64_t{y} * y <= limit; };
    PointSet border;
    // The square from -r to r holds the whole circle, as (r + 1) squared is over the limit. With
    // limit 5, r is 2: (2, 1) is border because (3, 1) gives 10, while (1, 1) is not, since (2, 1)
    // and (1, 2) both give exactly 5.
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)))
                border.emplace(x, y);
    return border;
}

TEST(DrawCircleOutline, DrawsTheRadiusFiveCircle) {
    PointRecorder recorder;
    draw_circle_outline(0, 0, 25, 9, recorder);
    PointSet expected;
    // Six points of one quadrant, mirrored by the two signs into 24. The four points on the axes
    // are added on their own, as a sign change would only repeat them.
    for (const auto& [x, y] : Points{{3, 4}, {2, 4}, {1, 4}, {4, 3}, {4, 2}, {4, 1}})
        for (const int sx : {-1, 1})
            for (const int sy : {-1, 1}) expected.emplace(sx * x, sy * y);
    for (const auto& p : Points{{0, -5}, {-5, 0}, {5, 0}, {0, 5}}) expected.insert(p);
    EXPECT_EQ(recorder.point_set(), expected);
}

TEST(DrawCircleOutline, DrawsExactlyTheBorderOfEveryCircle) {
    // A limit need not be a square number: those from 676 to 700 all have radius 26 but do not all
    // hold the same points, so the outline has to follow the limit and not the rounded radius.
    for (std::int64_t limit = 0; limit <= 700; ++limit) {
        PointRecorder recorder;
        // A centre off the origin, with different x and y, shows up a swapped or forgotten offset.
        // The loop below shifts the points back by it before comparing.
        draw_circle_outline(20, -7, limit, 1, recorder);
        PointSet shifted;
        for (const auto& [x, y] : recorder.point_set()) shifted.emplace(x - 20, y + 7);
        EXPECT_EQ(shifted, circle_border(limit)) << "limit " << limit;
    }
}

TEST(FillCircle, FillsThePointsWithinTheLimit) {
    PointRecorder recorder;
    fill_circle(0, 0, 5, 2, everywhere, recorder);  // radius 2, 2^2 + 1 = 5 is in, 2^2 + 2^2 is not
    // Rows from the top, each from left to right, with 3, 5, 5, 5 and 3 points. The comparison is
    // by list, so a pixel filled twice would fail.
    EXPECT_EQ(recorder.in_order(), (Points{{-1, -2}, {0, -2}, {1, -2}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1},
                                           {-2, 0},  {-1, 0}, {0, 0},  {1, 0},   {2, 0},   {-2, 1}, {-1, 1}, {0, 1},
                                           {1, 1},   {2, 1},  {-1, 2}, {0, 2},   {1, 2}}));
}

TEST(DrawEllipseOutline, DrawsBothAxesOfAFlatEllipse) {
    struct Case {
        int rx, ry;
        PointSet expected;
    };
    // With one radius 0 the ellipse shrinks to a line of 2 * r + 1 points through the centre: ry =
    // 4 gives the 9 points from y = 6 to 14. With both 0 the centre remains.
    const std::vector<Case> cases{
        {0, 4, {{10, 6}, {10, 7}, {10, 8}, {10, 9}, {10, 10}, {10, 11}, {10, 12}, {10, 13}, {10, 14}}},
        {3, 0, {{7, 10}, {8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10}, {13, 10}}},
        {0, 0, {{10, 10}}},
    };
    for (const Case& c : cases) {
        PointRecorder recorder;
        draw_ellipse_outline(10, 10, c.rx, c.ry, 3, recorder);
        EXPECT_EQ(recorder.point_set(), c.expected) << c.rx << " x " << c.ry;
    }
}

TEST(DrawEllipseOutline, IsAClosedLineOnTheBorderOfTheFill) {
    for (const auto& [rx, ry] : Points{{1, 1}, {5, 2}, {2, 9}, {12, 12}, {30, 4}, {1, 20}}) {
        PointRecorder outline, fill;
        draw_ellipse_outline(0, 0, rx, ry, 1, outline);
        // The fill serves as the reference. The outline must lie within it and must hold its whole
        // border, but it may also hold points whose four neighbours are all filled.
        fill_ellipse(0, 0, rx, ry, 1, everywhere, fill);
        const PointSet inside = fill.point_set();
        const PointSet drawn = outline.point_set();
        for (const auto& p : drawn) EXPECT_TRUE(inside.count(p)) << rx << " x " << ry;
        // Every filled point next to an unfilled one is on the outline.
        for (const auto& [x, y] : inside) {
            const bool border = !inside.count({x - 1, y}) || !inside.count({x + 1, y}) || !inside.count({x, y - 1}) ||
                                !inside.count({x, y + 1});
            if (border) {
                EXPECT_TRUE(drawn.count({x, y})) << rx << " x " << ry << " at " << x << "," << y;
            }
        }
        // The checks above compare the two functions with each other and would pass if both came
        // out too small. This one ties the outline to the radii asked for.
        EXPECT_TRUE(drawn.count({-rx, 0}) && drawn.count({rx, 0}) && drawn.count({0, -ry}) && drawn.count({0, ry}));
    }
}

TEST(DrawCurve, JoinsItsControlPointsEndToEnd) {
    PointRecorder one;
    // Four control points as x, y pairs, then the colour. When all are equal one pixel is still
    // stamped, whereas draw_line gives nothing for equal ends.
    draw_curve(4, 4, 4, 4, 4, 4, 4, 4, 2, one);
    EXPECT_EQ(one.point_set(), (PointSet{{4, 4}}));

    PointRecorder straight;
    draw_curve(0, 0, 10, 0, 20, 0, 30, 0, 2, straight);
    PointSet row;
    for (int x = 0; x <= 30; ++x) row.emplace(x, 0);
    EXPECT_EQ(straight.point_set(), row);

    PointRecorder curve;
    // The inner control points (0, -80) and (90, 100) bend the curve, but it starts and ends on
    // the outer two. Unlike a line, a curve includes its start.
    draw_curve(-50, 20, 0, -80, 90, 100, 60, 10, 2, curve);
    const Points points = curve.in_order();
    EXPECT_EQ(points.front(), std::make_pair(-50, 20));
    EXPECT_EQ(points.back(), std::make_pair(60, 10));
    // As adjacent() refuses equal points, no pixel along the curve may be stamped twice running.
    for (std::size_t k = 1; k < points.size(); ++k) EXPECT_TRUE(adjacent(points[k - 1], points[k]));
}

// Each row of the fill as its filled columns.
std::vector<std::pair<int, std::vector<int>>> rows_of(const PointRecorder& recorder) {
    std::vector<std::pair<int, std::vector<int>>> rows;
    for (const auto& p : recorder.points) {
        // A new entry begins whenever y changes. A fill that came back to an earlier row would
        // give that row a second entry, so comparing the result also checks the row order.
        if (rows.empty() || rows.back().first != p.y) rows.push_back({p.y, {}});
        rows.back().second.push_back(p.x);
    }
    return rows;
}

// Both ends are included; a last below first gives an empty list.
std::vector<int> columns(int first, int last) {
    std::vector<int> c;
    for (int x = first; x <= last; ++x) c.push_back(x);
    return c;
}

TEST(FillEllipse, UsesRadiiOneLargerInItsTest) {
    // A = 4, B = 3: the rows 2 away from the centre keep five columns, not only the centre one.
    PointRecorder recorder;
    // A point is in when x * x / 16 + y * y / 9 < 1. In row 2, x = 2 gives 0.69 and x = 3 gives
    // 1.007, so columns -2 to 2 are filled. With the radii 3 and 2 themselves that row would keep
    // x = 0 alone.
    fill_ellipse(0, 0, 3, 2, 1, everywhere, recorder);
    const std::vector<std::pair<int, std::vector<int>>> expected{
        {-2, columns(-2, 2)}, {-1, columns(-3, 3)}, {0, columns(-3, 3)}, {1, columns(-3, 3)}, {2, columns(-2, 2)}};
    EXPECT_EQ(rows_of(recorder), expected);
}

TEST(FillPolygon, FillsTheTriangleUpToItsLastVertexRow) {
    const std::vector<Vertex> triangle{{0, 0}, {10, 0}, {0, 10}};
    PointRecorder recorder;
    fill_polygon(triangle, 5, everywhere, recorder);
    const auto rows = rows_of(recorder);
    ASSERT_EQ(rows.size(), 10u);  // rows 0 to 9; row 10 is not filled
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(rows[static_cast<std::size_t>(y)].first, y);
        // The slanted side runs along x = 10 - y and its own pixel is filled, so row 0 has 11
        // columns and row 9 has 2.
        EXPECT_EQ(rows[static_cast<std::size_t>(y)].second, columns(0, 10 - y)) << "row " << y;
    }
}

// Even-odd rule at the point (x, y) itself, for points not close to an edge.
bool inside_even_odd(const std::vector<Vertex>& polygon, double x, double y) {
    bool inside = false;
    // j trails i by one and starts at the last vertex, so the closing edge from last to first is
    // tested as well.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vertex a = polygon[i], b = polygon[j];
        // Counts the edges that cross the row to the right of the point. Using > for both ends
        // makes an edge own one end and not the other, so a vertex lying on the row is not counted
        // twice where the outline passes through it. A horizontal edge fails the first test, which
        // keeps the division from having a zero divisor.
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y))
            inside = !inside;
    }
    return inside;
}

double distance_to_edges(const std::vector<Vertex>& polygon, double x, double y) {
    double nearest = 1e9;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double ax = polygon[j].x, ay = polygon[j].y, bx = polygon[i].x, by = polygon[i].y;
        // t is how far along the edge the nearest point lies, held between 0 and 1 so that beyond
        // an end the distance is taken to that vertex. Neighbouring vertices must differ, or the
        // divisor is zero.
        const double t = std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) /
                                        ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)),
                                    0.0, 1.0);
        nearest = std::min(nearest, std::hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)));
    }
    return nearest;
}

TEST(FillPolygon, FillsSelfCrossingShapesByTheEvenOddRule) {
    const std::vector<std::vector<Vertex>> shapes{
        {{0, 0}, {40, 40}, {40, 0}, {0, 40}},                       // bow tie
        {{50, 0}, {79, 90}, {2, 34}, {98, 34}, {21, 90}},           // five-pointed star: its centre is out
        {{0, 0}, {60, 0}, {60, 60}, {20, 60}, {20, 20}, {40, 20}, {40, 40}, {0, 40}},  // crosses itself
    };
    for (const auto& shape : shapes) {
        PointRecorder recorder;
        fill_polygon(shape, 1, everywhere, recorder);
        const PointSet filled = recorder.point_set();
        int checked = 0;
        for (int y = -5; y <= 100; ++y)
            for (int x = -5; x <= 105; ++x) {
                // Close to an edge the fill and the exact rule may differ: the triangle above
                // includes its slanted side and leaves out its last row. Those pixels are skipped
                // and the clear inside and outside compared.
                if (distance_to_edges(shape, x, y) < 1.5) continue;
                EXPECT_EQ(filled.count({x, y}) == 1, inside_even_odd(shape, x, y)) << x << "," << y;
                ++checked;
            }
        // Guards against a test that skips nearly everything and so passes without comparing. The
        // grid has 111 * 106 = 11766 points before skipping.
        EXPECT_GT(checked, 1000);
    }
}

TEST(FillPolygon, DrawsNothingWithFewerThanThreeVertices) {
    for (const std::vector<Vertex>& vertices : {std::vector<Vertex>{}, std::vector<Vertex>{{3, 3}},
                                                std::vector<Vertex>{{0, 0}, {5, 9}}}) {
        PointRecorder recorder;
        fill_polygon(vertices, 1, everywhere, recorder);
        EXPECT_TRUE(recorder.points.empty());
    }
}

// The shapes that hand over pixels, each reaching past the limits on all four sides.
TEST(FilledShapes, StayInsideTheLimitsOnAllFourSidesInRowOrder) {
    // Both ends belong to the limits, which makes 20 columns by 20 rows.
    const DrawingLimits limits{10, 20, 29, 39};
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas captures anything; limits
        // and recorder come in as arguments.
        void (*draw)(const DrawingLimits&, PointRecorder&);
    };
    const std::vector<Case> cases{
        {"rectangle", [](const DrawingLimits& l, PointRecorder& r) { fill_rectangle(50, 60, 0, 0, 1, l, r); }},
        {"circle", [](const DrawingLimits& l, PointRecorder& r) { fill_circle(20, 30, 900, 1, l, r); }},
        {"ellipse", [](const DrawingLimits& l, PointRecorder& r) { fill_ellipse(20, 30, 40, 40, 1, l, r); }},
        {"polygon",
         [](const DrawingLimits& l, PointRecorder& r) {
             const std::vector<Vertex> square{{-5, -5}, {60, -5}, {60, 70}, {-5, 70}};
             fill_polygon(square, 1, l, r);
         }},
        {"gradation circle",
         [](const DrawingLimits& l, PointRecorder& r) {
             // Where the points fall is checked, not their colours, so a default Gradation and a
             // callable that returns 0 will do.
             fill_gradation_circle(20, 30, 900, 0, 0, Gradation{}, l, [] { return 0; }, r);
         }},
        {"gradation ellipse",
         [](const DrawingLimits& l, PointRecorder& r) {
             fill_gradation_ellipse(20, 30, 40, 40, 0, 0, Gradation{}, l, [] { return 0; }, r);
         }},
        {"cross marker at the top-left corner",
         [](const DrawingLimits& l, PointRecorder& r) { draw_cross_marker(11, 21, l, r); }},
        {"cross marker at the bottom-right corner",
         [](const DrawingLimits& l, PointRecorder& r) { draw_cross_marker(28, 38, l, r); }},
    };
    for (const Case& c : cases) {
        PointRecorder recorder;
        c.draw(limits, recorder);
        // Without this a shape that draws nothing would pass the loop below.
        ASSERT_FALSE(recorder.points.empty()) << c.name;
        for (const auto& p : recorder.points) EXPECT_TRUE(limits.contains(p.x, p.y)) << c.name << " " << p.x << "," << p.y;
    }
    // The two markers are left out because they cover just their arms. The other six are large
    // enough to hide the limits completely: for the circle the farthest corner, (10, 20), is at
    // 100 + 100 = 200, well within 900.
    for (const Case& c : {cases[0], cases[1], cases[2], cases[3], cases[4], cases[5]}) {
        PointRecorder recorder;
        c.draw(limits, recorder);
        // The whole limits are covered, once each, row by row from the top and left to right.
        Points expected;
        for (int y = limits.top; y <= limits.bottom; ++y)
            for (int x = limits.left; x <= limits.right; ++x) expected.emplace_back(x, y);
        EXPECT_EQ(recorder.in_order(), expected) << c.name;
    }
}

TEST(DrawCrossMarker, HandsTheCentreOverTwice) {
    PointRecorder recorder;
    draw_cross_marker(50, 50, everywhere, recorder);
    // Two arms of 7 points each, the centre being part of both. The set compared below has 13
    // points and could not show the repeat, so the count is checked first.
    EXPECT_EQ(recorder.points.size(), 14u);
    PointSet arms;
    for (int d = -3; d <= 3; ++d) arms.insert({{50 + d, 50}, {50, 50 + d}});
    EXPECT_EQ(recorder.point_set(), arms);
}

}  // namespace
}  // namespace kelvra::drawing
