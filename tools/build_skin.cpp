// build_skin: turns the text-grid artwork in assets/skin/ into Skin/Default.png.
//
//   build_skin <sources-dir> <output.png>
//
// The sources are plain text files (see assets/skin/README.md).  Every grid is
// checked strictly: unknown legend characters, wrong grid sizes, missing or
// duplicated sprites, colours that are not allowed in a group, paintbrush masks
// that do not follow their kind's rule and button frames that do not follow the
// released-button drawing rule all stop the build with a message that names the
// file and the line.  The output is an 8-bit palette PNG (256 PLTE entries);
// every group lands at its fixed rectangle of the skin layout and all other
// pixels are 0.
//
// Needs only the standard library and libpng:
//   g++ -std=c++20 -Wall -Wextra -O2 tools/build_skin.cpp -lpng -o build_skin

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Skin geometry

constexpr int kSkinWidth = 256;
// The font is drawn last, from row 242, so its 8 rows of 8 pixels end at 242 + 64 = 306.
// Image::put does not check bounds, so a group placed lower needs a larger value here.
constexpr int kSkinHeight = 306;  // the font area holds all 256 glyphs (8 rows)

// The menu bitmap goes into the skin at (1, 1), so it covers columns 1 to 254 and rows 1 to 44.
// The next group starts at row 46, so the height has almost no room to grow.
constexpr int kMenuWidth = 254;
constexpr int kMenuHeight = 44;

// The four menu colours and the cursors' transparent colour, as the program
// expects them in its default palette.
constexpr int kBlack = 0;
// Unlike the four menu colours, this entry has no prescribed RGB value; read_palette only requires
// that it differ from all four of them.
constexpr int kTransparent = 1;
constexpr int kLight = 7;
constexpr int kWhite = 15;
constexpr int kDark = 25;

// Being negative, it cannot collide with a palette index, since need_int limits legend numbers to
// 0..255. It must never reach a bitmap, because the cast to uint8_t would turn it into 255.
constexpr int kNone = -1;  // legend value "none": not part of this grid's area

// The box of one menu button. compose_menu writes into the menu bitmap without a bounds check, so
// an entry with a non-zero shape must keep x + w within 254 and y + h within 44. An entry of shape
// 0 is never drawn, which is why one may sit at x = 255.
struct ButtonGeometry {
    int x, y, w, h, shape;
};

// The menu buttons (x, y in menu-bar coordinates, width, height, shape).
// Shape 1 = rectangle, 2 = upper-left triangle, 3 = lower-right triangle,
// 0 = no face of its own (the palette strip, drawn at run time).
constexpr std::array<ButtonGeometry, 38> kButtons = {{
    {0, 1, 16, 16, 1},    {0, 18, 16, 16, 1},   {17, 1, 16, 16, 1},   {17, 18, 16, 16, 1},
    {34, 1, 16, 16, 1},   {34, 18, 16, 16, 1},  {51, 1, 16, 16, 1},   {51, 18, 15, 15, 2},
    {52, 19, 15, 15, 3},  {68, 1, 15, 15, 2},   {69, 2, 15, 15, 3},   {68, 18, 15, 15, 2},
    {69, 19, 15, 15, 3},  {85, 1, 15, 15, 2},   {86, 2, 15, 15, 3},   {85, 18, 16, 16, 1},
    {106, 1, 15, 15, 2},  {107, 2, 15, 15, 3},  {106, 18, 16, 16, 1}, {123, 1, 16, 16, 1},
    {123, 18, 16, 16, 1}, {140, 1, 16, 16, 1},  {140, 18, 16, 16, 1}, {161, 1, 16, 16, 1},
    {161, 18, 16, 16, 1}, {178, 1, 15, 15, 2},  {179, 2, 15, 15, 3},  {178, 18, 16, 16, 1},
    {195, 1, 17, 16, 1},  {195, 18, 17, 16, 1}, {213, 1, 19, 12, 1},  {213, 14, 19, 7, 1},
    {213, 22, 19, 12, 1}, {237, 9, 16, 8, 1},   {237, 18, 15, 15, 2}, {238, 19, 15, 15, 3},
    {255, 2, 0, 32, 0},   {0, 35, 16, 9, 1},
}};

// Buttons whose face shows a button sprite at (x + 1, y + 1) by default:
// freehand (continuous), curve (3-point) and line (plain line).
constexpr std::array<std::pair<int, int>, 3> kButtonSpriteFaces = {{{2, 0}, {3, 4}, {4, 6}}};

// The size is that of the mask itself, which occupies the top left corner of a 16 x 16 grid. The
// kind selects the formula in rule_cell that the mask must match.
struct BrushInfo {
    int w, h, kind;
};

// Width, height and kind of the 48 predefined paintbrushes.
constexpr std::array<BrushInfo, 48> kBrushes = {{
    {1, 1, 1},   {2, 2, 1},   {3, 3, 1},   {4, 4, 1},    {5, 5, 1},   {7, 7, 1},   {8, 8, 1},
    {12, 12, 1}, {16, 16, 1}, {16, 16, 11}, {15, 15, 9}, {5, 5, 9},   {3, 3, 0},   {4, 4, 0},
    {5, 5, 0},   {6, 6, 0},   {8, 8, 0},   {10, 10, 0},  {12, 12, 0}, {14, 14, 0}, {16, 16, 0},
    {15, 15, 10}, {11, 11, 10}, {5, 5, 10}, {2, 1, 2},   {3, 1, 2},   {4, 1, 2},   {8, 1, 2},
    {1, 2, 3},   {1, 3, 3},   {1, 4, 3},   {1, 8, 3},    {3, 3, 7},   {5, 5, 7},   {5, 5, 8},
    {15, 15, 8}, {2, 2, 4},   {4, 4, 4},   {8, 8, 4},    {2, 2, 5},   {4, 4, 5},   {8, 8, 5},
    {4, 4, 6},   {8, 8, 6},   {13, 13, 6}, {3, 3, 12},   {3, 3, 12},  {7, 7, 12},
}};

// ---------------------------------------------------------------------------
// Errors

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& message) {
    std::ostringstream s;
    s << file;
    if (line > 0) s << ":" << line;
    s << ": " << message;
    throw BuildError(s.str());
}

// ---------------------------------------------------------------------------
// Text-grid files

struct Grid {
    int number = 0;
    int w = 0, h = 0;
    // Rows follow the header directly, so row y of the block is on line + 1 + y; the checks use
    // this sum to name the exact line.
    int line = 0;  // line of the block header
    std::string label;
    std::vector<int> px;  // palette index per pixel, or kNone
    // Pixels are stored row by row without a bounds check: in a grid 14 wide, (2, 1) is element 1
    // * 14 + 2 = 16. Callers must check the grid's size before they use fixed coordinates.
    int at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

// A rectangle that already lies inside the menu bitmap, since the reader limits its width and
// height by its position. The value is the palette index, already looked up in the legend.
struct MenuFill {
    int x, y, w, h, value, line;
};

// The parsed contents of one source file. The maps are ordered, so loops over the grids run by
// ascending number and not by their order in the file, while the fills keep file order because
// later ones paint over earlier ones.
struct GridFile {
    std::string name;  // file name as shown in messages
    std::map<char, int> legend;
    // Kept beside the legend so that errors found later, such as a second definition or a second
    // non-zero index, can name the line of the entry.
    std::map<char, int> legend_line;
    std::map<int, Grid> grids;  // by sprite or button number
    std::vector<MenuFill> fills;
};

// Splits at any run of white space, so tabs and repeated spaces count as one separator, and a
// blank line gives an empty vector.
std::vector<std::string> split_words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

std::optional<int> parse_int(const std::string& s) {
    // Nine characters give at most 999999999, which fits a 32-bit int, so the loop below cannot
    // overflow.
    if (s.empty() || s.size() > 9) return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (s[0] == '-') {
        negative = true;
        i = 1;
        // A lone minus sign has no digits and would otherwise be read as 0.
        if (s.size() == 1) return std::nullopt;
    }
    // Digits are added from the left: "168" gives 1, then 16, then 168. A plus sign or any other
    // character makes the whole word invalid.
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return negative ? -v : v;
}

// Both limits are inclusive. Callers use the result directly as an index or a size, so the range
// given here is what keeps those later accesses within bounds.
int need_int(const GridFile& f, int line, const std::string& word, int lo, int hi, const char* what) {
    auto v = parse_int(word);
    if (!v) fail(f.name, line, std::string("expected a number for ") + what + ", got \"" + word + "\"");
    if (*v < lo || *v > hi)
        fail(f.name, line, std::string(what) + " " + word + " is outside " + std::to_string(lo) + ".." +
                               std::to_string(hi));
    return *v;
}

std::vector<std::string> read_lines(const std::filesystem::path& path, const std::string& name) {
    // Binary mode leaves line ends as they are on every platform, and the loop removes a carriage
    // return itself. Other trailing blanks stay, because in a grid row each character counts.
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(name, 0, "missing or unreadable file");
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    // Element n holds line n + 1 of the file; the line numbers in the messages depend on blank and
    // comment lines being kept here.
    return lines;
}

// Which legend values a group may use.
struct ColourRule {
    std::set<int> allowed;  // empty = any index 0..255
    // Only the menu file turns this on, as its triangular buttons leave part of their box unused.
    bool allow_none = false;
    const char* description = "";
};

// Reads a grid file: legend lines, an optional default size, blocks of rows.
//   legend C V          character C stands for palette index V (or "none")
//   size W H            size of the following "sprite" blocks
//   sprite N [label]    N, then exactly H rows of W characters
//   button N X Y W H S [label]   (menu file) a button face of W x H at X, Y
//   fill X Y W H C      (menu file) fill a menu rectangle with legend C
GridFile read_grid_file(const std::filesystem::path& dir, const std::string& file_name, const ColourRule& rule,
                        bool menu_file) {
    GridFile f;
    f.name = (dir / file_name).string();
    const auto lines = read_lines(dir / file_name, f.name);
    // Zero means that no size line has been read yet. A size stays in force for all the sprites
    // after it until another size line replaces it.
    int size_w = 0, size_h = 0;
    size_t i = 0;
    // Characters are looked up while the file is being read, so a legend line must come before the
    // first row or fill that uses its character.
    auto legend_value = [&](int line, char c) {
        auto it = f.legend.find(c);
        if (it == f.legend.end())
            fail(f.name, line, std::string("unknown legend character '") + c + "'");
        return it->second;
    };
    while (i < lines.size()) {
        // Taken before i advances, so it is the 1-based number of the line read next.
        const int line_no = static_cast<int>(i) + 1;
        const std::string& l = lines[i++];
        // The hash sign starts a comment only as the first character of a line between blocks.
        // Grid rows are consumed by the inner loop further down and never get here, so a hash sign
        // can still be a legend character.
        if (l.empty() || l[0] == '#') continue;
        auto words = split_words(l);
        if (words.empty()) continue;
        const std::string& key = words[0];
        if (key == "legend") {
            if (words.size() != 3 || words[1].size() != 1)
                fail(f.name, line_no, "expected: legend <character> <index|none>");
            const char c = words[1][0];
            // Redefinition is refused even with the same value, so one character has one meaning
            // throughout the file.
            if (f.legend.count(c))
                fail(f.name, line_no, std::string("legend character '") + c + "' is defined twice (first on line " +
                                          std::to_string(f.legend_line[c]) + ")");
            int v;
            if (words[2] == "none") {
                if (!rule.allow_none) fail(f.name, line_no, "\"none\" is not allowed in this file");
                v = kNone;
            } else {
                v = need_int(f, line_no, words[2], 0, 255, "palette index");
                // An empty set stands for no restriction, so it must be tested first; otherwise
                // every index would be refused.
                if (!rule.allowed.empty() && !rule.allowed.count(v))
                    fail(f.name, line_no, "palette index " + std::to_string(v) + " is not allowed here (" +
                                              rule.description + ")");
            }
            f.legend[c] = v;
            f.legend_line[c] = line_no;
        } else if (key == "size") {
            if (words.size() != 3) fail(f.name, line_no, "expected: size <width> <height>");
            size_w = need_int(f, line_no, words[1], 1, 1024, "width");
            size_h = need_int(f, line_no, words[2], 1, 1024, "height");
        } else if (key == "fill" && menu_file) {
            if (words.size() != 6 || words[5].size() != 1) fail(f.name, line_no, "expected: fill X Y W H <character>");
            MenuFill m{};
            m.x = need_int(f, line_no, words[1], 0, kMenuWidth - 1, "x");
            m.y = need_int(f, line_no, words[2], 0, kMenuHeight - 1, "y");
            // The limit shrinks with the position: at x = 200 the width may be at most 254 - 200 =
            // 54. compose_menu relies on this, as it fills the rectangle without checking bounds.
            m.w = need_int(f, line_no, words[3], 1, kMenuWidth - m.x, "width");
            m.h = need_int(f, line_no, words[4], 1, kMenuHeight - m.y, "height");
            m.value = legend_value(line_no, words[5][0]);
            // Legend entries of the menu file may be "none", but a fill writes each of its pixels,
            // so it must have a real index.
            if (m.value == kNone) fail(f.name, line_no, "a fill needs a colour");
            m.line = line_no;
            f.fills.push_back(m);
        } else if ((key == "sprite" && !menu_file) || (key == "button" && menu_file)) {
            Grid g;
            g.line = line_no;
            size_t label_from = 2;
            if (words.size() < 2) fail(f.name, line_no, "expected: " + key + " <number> ...");
            g.number = need_int(f, line_no, words[1], 0, 255, "number");
            if (menu_file) {
                if (words.size() < 7) fail(f.name, line_no, "expected: button N X Y W H SHAPE [label]");
                // Must come before the table lookup on the next line, because the general limit of
                // 255 is far beyond the 38 entries.
                if (g.number >= static_cast<int>(kButtons.size())) fail(f.name, line_no, "no such button");
                const ButtonGeometry& b = kButtons[static_cast<size_t>(g.number)];
                const int x = need_int(f, line_no, words[2], 0, 255, "x");
                const int y = need_int(f, line_no, words[3], 0, 255, "y");
                g.w = need_int(f, line_no, words[4], 1, 255, "width");
                g.h = need_int(f, line_no, words[5], 1, 255, "height");
                const int shape = need_int(f, line_no, words[6], 0, 3, "shape");
                if (b.shape == 0) fail(f.name, line_no, "button " + words[1] + " has no face in the menu bitmap");
                // The file repeats the geometry of the table and must agree with it: button 0 has
                // to read 0 1 16 16 1. From here on the grid has exactly the table's size, so
                // compose_menu can walk it with the table's width and height.
                if (x != b.x || y != b.y || g.w != b.w || g.h != b.h || shape != b.shape) {
                    std::ostringstream s;
                    s << "button " << g.number << " must be at " << b.x << " " << b.y << ", " << b.w << " x " << b.h
                      << ", shape " << b.shape;
                    fail(f.name, line_no, s.str());
                }
                label_from = 7;
            } else {
                // Testing the width is enough, since a size line sets both values and neither may
                // be below 1.
                if (size_w == 0) fail(f.name, line_no, "a \"size\" line must come before the first sprite");
                g.w = size_w;
                g.h = size_h;
            }
            // The label is put together from the remaining words, so runs of blanks inside it
            // shrink to one space.
            for (size_t k = label_from; k < words.size(); ++k) g.label += (g.label.empty() ? "" : " ") + words[k];
            if (f.grids.count(g.number))
                fail(f.name, line_no, key + " " + words[1] + " is defined twice (first on line " +
                                          std::to_string(f.grids[g.number].line) + ")");
            g.px.resize(static_cast<size_t>(g.w * g.h));
            for (int row = 0; row < g.h; ++row) {
                // Computed before the test for the end of the file, so a block that is cut short
                // is reported at the line where its next row should have been.
                const int row_line = static_cast<int>(i) + 1;
                if (i >= lines.size())
                    fail(f.name, row_line, key + " " + words[1] + ": the file ends after " + std::to_string(row) +
                                               " of " + std::to_string(g.h) + " rows");
                // Advancing the same i as the outer loop makes parsing continue after the block.
                // Blank lines and lines that start with a hash sign are not skipped here; they
                // count as rows.
                const std::string& r = lines[i++];
                // The length is counted in bytes, so a character that takes several bytes in UTF-8
                // makes the row too long. Trailing spaces count too.
                if (static_cast<int>(r.size()) != g.w)
                    fail(f.name, row_line, key + " " + words[1] + ": row " + std::to_string(row) + " has " +
                                               std::to_string(r.size()) + " characters, expected " +
                                               std::to_string(g.w));
                for (int col = 0; col < g.w; ++col)
                    g.px[static_cast<size_t>(row * g.w + col)] = legend_value(row_line, r[static_cast<size_t>(col)]);
            }
            f.grids[g.number] = std::move(g);
        } else {
            fail(f.name, line_no, "unknown line \"" + l + "\"");
        }
    }
    return f;
}

// The first loop finds gaps and the second finds numbers that are too high, so afterwards the keys
// are exactly 0 to count - 1. Code that indexes a table by sprite number or calls grids.at depends
// on this having run.
void require_count(const GridFile& f, int count, const char* what) {
    for (int n = 0; n < count; ++n)
        if (!f.grids.count(n)) fail(f.name, 0, std::string(what) + " " + std::to_string(n) + " is missing");
    for (const auto& [n, g] : f.grids)
        if (n >= count)
            fail(f.name, g.line, std::string(what) + " " + std::to_string(n) + " is out of range 0.." +
                                     std::to_string(count - 1));
}

// ---------------------------------------------------------------------------
// Palette

struct Rgb {
    // The starting value -1 is no valid channel value; read_palette replaces it in all 256 entries
    // or stops the build.
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 256>;

// Lines "index r g b", optionally followed by "# name".
Palette read_palette(const std::filesystem::path& dir, const std::string& file_name) {
    GridFile f;  // only for messages
    f.name = (dir / file_name).string();
    const std::string& shown = f.name;
    const auto lines = read_lines(dir / file_name, shown);
    Palette pal;
    // Holds the line that defined each index. Line numbers start at 1, so 0 can mean that the
    // index is not defined yet.
    std::array<int, 256> defined_on{};
    for (size_t i = 0; i < lines.size(); ++i) {
        const int line_no = static_cast<int>(i) + 1;
        std::string l = lines[i];
        // Here a hash sign ends the data anywhere in the line, unlike in the grid files, which is
        // what allows a name after the numbers.
        if (auto hash = l.find('#'); hash != std::string::npos) l.erase(hash);
        auto words = split_words(l);
        if (words.empty()) continue;
        if (words.size() != 4) fail(shown, line_no, "expected: <index> <red> <green> <blue>");
        const int index = need_int(f, line_no, words[0], 0, 255, "palette index");
        if (defined_on[static_cast<size_t>(index)])
            fail(shown, line_no, "palette index " + words[0] + " is defined twice (first on line " +
                                         std::to_string(defined_on[static_cast<size_t>(index)]) + ")");
        defined_on[static_cast<size_t>(index)] = line_no;
        pal[static_cast<size_t>(index)] = {need_int(f, line_no, words[1], 0, 255, "red"),
                                           need_int(f, line_no, words[2], 0, 255, "green"),
                                           need_int(f, line_no, words[3], 0, 255, "blue")};
    }
    for (int n = 0; n < 256; ++n)
        if (!defined_on[static_cast<size_t>(n)])
            fail(shown, 0, "palette index " + std::to_string(n) + " is missing");

    // These four entries must match to the last unit; being close is not enough. The search below
    // then finds each of them at distance 0.
    const std::array<std::pair<int, Rgb>, 4> fixed = {
        {{kBlack, {0, 0, 0}}, {kLight, {168, 168, 168}}, {kWhite, {255, 255, 255}}, {kDark, {108, 108, 108}}}};
    for (const auto& [index, rgb] : fixed)
        if (pal[static_cast<size_t>(index)] != rgb)
            fail(shown, defined_on[static_cast<size_t>(index)],
                 "menu colour " + std::to_string(index) + " must be (" + std::to_string(rgb.r) + ", " +
                     std::to_string(rgb.g) + ", " + std::to_string(rgb.b) + ")");
    for (const auto& [index, rgb] : fixed)
        if (pal[kTransparent] == rgb)
            fail(shown, defined_on[kTransparent],
                 "colour 1 (the cursors' transparent colour) must differ from the menu colours");

    // The program picks its menu colours as the nearest entries to black,
    // white, light and dark grey (ties to the lowest index).  With this
    // palette that choice must give back exactly 0, 15, 7, 25 and 1, so that
    // the skin's graphics need no translation at start-up.
    auto four_nearest = [&](Rgb t) {
        // Keeps the four best entries sorted by distance, nearest first, by inserting each palette
        // entry into its place in a short list.
        std::array<int, 4> idx{};
        std::array<long long, 4> dist{};
        int kept = 0;
        for (int n = 0; n < 256; ++n) {
            const Rgb& c = pal[static_cast<size_t>(n)];
            // A squared distance with weighted channels, where green counts most and blue least.
            // From white to (168, 168, 168) each channel differs by 87, which gives (120 + 236 +
            // 44) * 7569 = 3027600.
            const long long d = 120LL * (c.r - t.r) * (c.r - t.r) + 236LL * (c.g - t.g) * (c.g - t.g) +
                                44LL * (c.b - t.b) * (c.b - t.b);
            // Starts behind the last kept entry and moves forward only past entries that are
            // strictly farther. An equal distance stops it, so of two equal colours the one with
            // the lower index stays in front.
            int pos = kept;
            while (pos > 0 && dist[static_cast<size_t>(pos - 1)] > d) --pos;
            if (pos >= 4) continue;
            // Makes room at pos from the back. With four entries kept and pos = 1, slot 2 moves to
            // 3 and slot 1 to 2, and the old slot 3 drops out; the limit of 3 keeps the write
            // inside the array.
            for (int k = std::min(kept, 3); k > pos; --k) {
                idx[static_cast<size_t>(k)] = idx[static_cast<size_t>(k - 1)];
                dist[static_cast<size_t>(k)] = dist[static_cast<size_t>(k - 1)];
            }
            idx[static_cast<size_t>(pos)] = n;
            dist[static_cast<size_t>(pos)] = d;
            if (kept < 4) ++kept;
        }
        return idx;
    };
    // The order black, white, light, dark matters, because each later colour skips the entries
    // already taken. Changing it could change the choice wherever two targets share a nearest
    // entry.
    const int black = four_nearest({0, 0, 0})[0];
    auto wn = four_nearest({255, 255, 255});
    const int white = wn[0] != black ? wn[0] : wn[1];
    auto ln = four_nearest({168, 168, 168});
    // At most two entries are taken by now, so one of the three nearest is always free and the
    // last needs no test.
    const int light = (ln[0] != black && ln[0] != white) ? ln[0] : (ln[1] != black && ln[1] != white) ? ln[1] : ln[2];
    auto dn = four_nearest({108, 108, 108});
    // Three entries are taken at this point. If they are the three nearest, the fourth must be
    // free, so it serves as the default, and four candidates are enough.
    int dark = dn[3];
    for (int k = 0; k < 3; ++k) {
        const int c = dn[static_cast<size_t>(k)];
        if (c != black && c != white && c != light) {
            dark = c;
            break;
        }
    }
    // As the fixed colours have distance 0, this catches an equal colour at a lower index. If
    // entry 3 were also (168, 168, 168), it would win the tie against 7 and light would come out
    // as 3.
    if (black != kBlack || white != kWhite || light != kLight || dark != kDark)
        fail(shown, 0,
             "the menu colours chosen from this palette would be black " + std::to_string(black) + ", dark " +
                 std::to_string(dark) + ", light " + std::to_string(light) + ", white " + std::to_string(white) +
                 " instead of 0, 25, 7, 15: another entry is as near to one of the menu colours");
    return pal;
}

// ---------------------------------------------------------------------------
// Paintbrush mask rules

bool in_disc(int x, int y, int w, int h) {
    // The centre is cell (w / 2, h / 2), which for even sizes lies right of and below the middle.
    // For w = 5, r is 2 and the limit about 5.83: offset (1, 2) gives 5 and is inside, while the
    // corner offset (2, 2) gives 8 and is outside.
    const int r = w / 2, ox = w / 2, oy = h / 2;
    float limit = static_cast<float>(r) + 0.41421357f;
    limit *= limit;
    return static_cast<float>((y - oy) * (y - oy) + (x - ox) * (x - ox)) < limit;
}

// The rule of a resizable paintbrush kind; kinds 6 (random) and 12 (fixed
// shape) have none.
std::optional<bool> rule_cell(int kind, int x, int y, int w, int h) {
    // The size passed in must be that of the brush and not of its 16 x 16 grid, since the
    // diagonals, crosses and discs are placed by it.
    const int r = w / 2;
    switch (kind) {
        case 0: return in_disc(x, y, w, h);
        case 1: return true;
        case 2: return y == 0;
        case 3: return x == 0;
        // The diagonal from top right to bottom left: in a 4 x 4 brush, row 0 has x = 3 set and
        // row 3 has x = 0.
        case 4: return x == w - y - 1;
        case 5: return x == y;
        case 7: return x == y || x == h - y - 1;
        case 8: return x == r || y == r;
        // A diamond around the centre: for a 5 x 5 brush r is 2, so row 0 has only x = 2 set and
        // row 2 has all five cells.
        case 9: return std::abs(x - r) + std::abs(y - r) <= r;
        case 10: return (x + y) % 2 == 0 && in_disc(x, y, w, h);
        case 11: return (x + y) % 2 == 0;
        default: return std::nullopt;
    }
}

void check_paintbrushes(const GridFile& f) {
    // Must run first, because the loop uses each sprite number as an index into the table of 48
    // brushes.
    require_count(f, 48, "sprite");
    for (const auto& [n, g] : f.grids) {
        const BrushInfo& b = kBrushes[static_cast<size_t>(n)];
        int set_cells = 0;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                // Any non-zero index counts as set here; that the file uses a single such index is
                // tested separately by only_nonzero_value.
                const bool set = g.at(x, y) != 0;
                const int line = g.line + 1 + y;
                std::ostringstream where;
                where << "paintbrush " << n << " (" << b.w << " x " << b.h << ", kind " << b.kind << "): cell (" << x
                      << ", " << y << ")";
                // Only the top left b.w x b.h cells belong to the brush. The rest of the grid is
                // still copied into the skin, so it has to be 0.
                if (x >= b.w || y >= b.h) {
                    if (set) fail(f.name, line, where.str() + " lies outside the paintbrush and must be clear");
                    continue;
                }
                set_cells += set;
                // The condition asks whether the kind has a rule at all, not what the rule says. A
                // cell that must be clear also enters this branch, with *want equal to false.
                if (auto want = rule_cell(b.kind, x, y, b.w, b.h)) {
                    if (*want != set)
                        fail(f.name, line, where.str() + (*want ? " must be set" : " must be clear") +
                                               " by the kind's rule");
                } else if (b.kind == 6 && set && !in_disc(x, y, b.w, b.h)) {
                    // Kind 6 has no fixed pattern, so its cells may be set or clear freely as long
                    // as the set ones stay within the disc.
                    fail(f.name, line, where.str() + " lies outside the disc");
                }
            }
        // Matters for the kinds without a rule, whose cells could all be clear without any earlier
        // test noticing.
        if (set_cells == 0) fail(f.name, g.line, "paintbrush " + std::to_string(n) + " is empty");
    }
}

// ---------------------------------------------------------------------------
// Menu bitmap

// The released frame of a button: the colour the drawing rule gives to pixel
// (dx, dy) of the button's box, kNone for face pixels, and -2 for pixels that
// are not part of the button's area.
int frame_colour(const ButtonGeometry& b, int dx, int dy) {
    // Offsets of the last column and row. The triangle tests compare dx + dy with wm alone, so
    // they need a square box; all triangles in the table are 15 x 15.
    const int wm = b.w - 1, hm = b.h - 1;
    const int E = kWhite, S = kDark, C = kLight;
    // The top right and bottom left corners come before the shapes because they would otherwise
    // match an edge rule. In a triangle they are the two ends of the slanted edge.
    if ((dx == wm && dy == 0) || (dx == 0 && dy == hm)) return C;
    switch (b.shape) {
        case 1:
            if (dy == 0) return E;
            if (dx == 0) return E;
            if (dx == wm || dy == hm) return S;
            return kNone;
        case 2:
            // With wm = 14 this shape covers sums up to 14. Its partner starts one pixel further
            // right and down, so in menu coordinates the pair at (51, 18) and (52, 19) covers x +
            // y up to 83 and from 85; the diagonal at 84 belongs to neither and keeps its fill.
            if (dx + dy > wm) return -2;
            if (dy == 0 || dx == 0) return E;
            if (dx + dy == wm) return S;
            return kNone;
        case 3:
            if (dx + dy < wm) return -2;
            if (dx + dy == wm) return E;
            if (dx == wm || dy == hm) return S;
            return kNone;
        default: return -2;
    }
}

const char* colour_name(int v) {
    switch (v) {
        case kBlack: return "black";
        case kDark: return "dark";
        case kLight: return "light";
        case kWhite: return "white";
        case kNone: return "none";
        default: return "another colour";
    }
}

std::vector<uint8_t> compose_menu(const GridFile& f, const GridFile& button_sprites) {
    // Pixels that no fill and no button covers stay black. Fills are painted first, in file order,
    // and the buttons go on top of them.
    std::vector<uint8_t> menu(static_cast<size_t>(kMenuWidth * kMenuHeight), kBlack);
    for (const MenuFill& m : f.fills)
        for (int y = m.y; y < m.y + m.h; ++y)
            for (int x = m.x; x < m.x + m.w; ++x) menu[static_cast<size_t>(y * kMenuWidth + x)] = static_cast<uint8_t>(m.value);

    for (size_t n = 0; n < kButtons.size(); ++n) {
        // require_count cannot be used for buttons, because one without a face must be absent and
        // would be reported as a gap.
        if (kButtons[n].shape == 0) continue;
        if (!f.grids.count(static_cast<int>(n))) fail(f.name, 0, "button " + std::to_string(n) + " is missing");
    }
    for (const auto& [n, g] : f.grids) {
        const ButtonGeometry& b = kButtons[static_cast<size_t>(n)];
        for (int dy = 0; dy < b.h; ++dy)
            for (int dx = 0; dx < b.w; ++dx) {
                const int v = g.at(dx, dy);
                const int want = frame_colour(b, dx, dy);
                const int line = g.line + 1 + dy;
                std::ostringstream where;
                where << "button " << n << ", pixel (" << dx << ", " << dy << ")";
                // The boxes of two paired triangles overlap, so pixels outside the triangle are
                // skipped and not written; otherwise the second button would erase part of the
                // first.
                if (want == -2) {
                    if (v != kNone) fail(f.name, line, where.str() + " lies outside the button's triangle and must be 'none'");
                    continue;
                }
                if (v == kNone) fail(f.name, line, where.str() + " belongs to the button and needs a colour");
                // Frame pixels have one prescribed colour, while face pixels may have any colour
                // the legend rule of the file allows.
                if (want != kNone && v != want)
                    fail(f.name, line, where.str() + " is on the released frame and must be " + colour_name(want));
                menu[static_cast<size_t>((b.y + dy) * kMenuWidth + b.x + dx)] = static_cast<uint8_t>(v);
            }
    }
    // Buttons that show a button sprite must show the same pixels as that
    // sprite, since the program copies the sprite over them when the tool's
    // mode changes.
    for (const auto& [button, sprite] : kButtonSpriteFaces) {
        // Both lookups need their entries to exist: the caller has counted the sprites beforehand,
        // and the loop above has made sure that every button with a face is present.
        const Grid& s = button_sprites.grids.at(sprite);
        // These three buttons are 16 x 16, so a 14 x 14 sprite shifted by one pixel covers exactly
        // the face inside the frame. Sprite row 0 is button row 1, two lines below the header,
        // hence the + 2 in the message.
        const Grid& g = f.grids.at(button);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                if (g.at(x + 1, y + 1) != s.at(x, y))
                    fail(f.name, g.line + 2 + y,
                         "button " + std::to_string(button) + " face differs from button sprite " +
                             std::to_string(sprite) + " of " + button_sprites.name + " at (" + std::to_string(x) +
                             ", " + std::to_string(y) + "); keep them equal");
    }
    // The status line background is light from column 16 on.
    for (int y = 35; y < kMenuHeight; ++y)
        for (int x = 16; x < kMenuWidth; ++x)
            if (menu[static_cast<size_t>(y * kMenuWidth + x)] != kLight)
                fail(f.name, 0, "the status line (menu rows 35-43 from column 16) must be light");
    // The status line is tested on the finished bitmap, so a fill that is missing and one that
    // paints a wrong colour are both caught. Columns 0 to 15 of those rows are left out because
    // button 37 occupies them.
    return menu;
}

// ---------------------------------------------------------------------------
// Output

struct Image {
    // Starts as all zeros, so the gaps between groups need no drawing of their own.
    std::vector<uint8_t> px = std::vector<uint8_t>(static_cast<size_t>(kSkinWidth * kSkinHeight), 0);
    // Neither the position nor the value is checked: the position must lie within the skin, and
    // the value is cut to one byte.
    void put(int x, int y, int v) { px[static_cast<size_t>(y * kSkinWidth + x)] = static_cast<uint8_t>(v); }
    // Copies every pixel, zeros included, so overlapping groups would overwrite each other. The
    // grid must not contain kNone.
    void blit(const Grid& g, int x0, int y0) {
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) put(x0 + x, y0 + y, g.at(x, y));
    }
};

// libpng reports errors through longjmp; keep this function free of objects
// with destructors between setjmp and the end.
bool write_png(const char* path, const Image& image, const Palette& pal, std::string& error) {
    // Opening empties an existing file, so build calls this function last, when all sources have
    // been read and checked.
    FILE* fp = std::fopen(path, "wb");
    if (!fp) {
        error = "cannot open for writing";
        return false;
    }
    // Without handlers of its own the program gets libpng's default, which returns to the setjmp
    // below through longjmp.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(fp);
        error = "out of memory";
        return false;
    }
    png_color colours[256];
    for (int n = 0; n < 256; ++n) {
        colours[n].red = static_cast<png_byte>(pal[static_cast<size_t>(n)].r);
        colours[n].green = static_cast<png_byte>(pal[static_cast<size_t>(n)].g);
        colours[n].blue = static_cast<png_byte>(pal[static_cast<size_t>(n)].b);
    }
    // Each pointer refers directly to a row of the image, which must therefore stay alive and
    // unchanged until the file is written. The const_cast is needed because libpng takes pointers
    // to non-const bytes.
    png_bytep rows[kSkinHeight];
    for (int y = 0; y < kSkinHeight; ++y)
        rows[y] = const_cast<png_bytep>(image.px.data() + static_cast<size_t>(y * kSkinWidth));
    // Must come before the first call that can report an error through longjmp. The variables used
    // in this branch, png, info and fp, are not changed after this point, so their values are
    // still valid when the jump lands here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        error = "libpng failed while writing";
        return false;
    }
    png_init_io(png, fp);
    // At 8 bits per pixel a palette index takes exactly one byte, so the image rows can be handed
    // over without packing.
    png_set_IHDR(png, info, kSkinWidth, kSkinHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 256);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may only reach the disk at this point, so a full disk can show up here even
    // though libpng reported nothing.
    if (std::fclose(fp) != 0) {
        error = "write error";
        return false;
    }
    return true;
}

// Looks at the legend and not at the pixels, so an entry that no row uses counts as well. Several
// characters may share an index: values 0, 9 and 9 give 9, while 0, 9 and 12 stop the build.
int only_nonzero_value(const GridFile& f, const char* what) {
    int value = 0;
    for (const auto& [c, v] : f.legend) {
        if (v == 0) continue;
        if (value != 0 && v != value)
            fail(f.name, f.legend_line.at(c), std::string(what) + " use one non-zero index; found " +
                                                  std::to_string(value) + " and " + std::to_string(v));
        value = v;
    }
    if (value == 0) fail(f.name, 0, std::string(what) + " need a legend entry for set pixels");
    return value;
}

void build(const std::filesystem::path& dir, const std::string& output) {
    // Sources are read and checked one after another, and the first fault ends the build by an
    // exception. Drawing starts only after the last check, so the drawing code can rely on
    // complete sets of sprites with the right sizes.
    const std::set<int> menu_colours = {kBlack, kDark, kLight, kWhite};
    const ColourRule menu_rule{menu_colours, false, "menu colours 0, 25, 7, 15 only"};
    const ColourRule menu_file_rule{menu_colours, true, "menu colours 0, 25, 7, 15 only"};
    const ColourRule cursor_rule{{kBlack, kTransparent, kDark, kLight, kWhite}, false,
                                 "menu colours and the transparent colour 1 only"};
    const ColourRule any_rule{{}, false, "any palette index"};

    const Palette palette = read_palette(dir, "palette.txt");

    GridFile button_sprites = read_grid_file(dir, "button_sprites.txt", menu_rule, false);
    // This count and the size test after it must come before compose_menu, which looks up sprites
    // by number and compares them with button faces at a fixed offset.
    require_count(button_sprites, 10, "sprite");
    for (const auto& [n, g] : button_sprites.grids)
        if (g.w != 14 || g.h != 14) fail(button_sprites.name, g.line, "button sprites are 14 x 14");

    GridFile menu = read_grid_file(dir, "menu.txt", menu_file_rule, true);
    const std::vector<uint8_t> menu_bitmap = compose_menu(menu, button_sprites);

    // Reads a file whose sprites all have one size. The reader accepts whatever size line it
    // finds, so the size the layout needs is enforced here; the positions used for drawing depend
    // on it.
    auto sprites = [&](const char* file, const ColourRule& rule, int count, int w, int h) {
        GridFile f = read_grid_file(dir, file, rule, false);
        require_count(f, count, "sprite");
        for (const auto& [n, g] : f.grids)
            if (g.w != w || g.h != h)
                fail(f.name, g.line, "sprites of this file are " + std::to_string(w) + " x " + std::to_string(h));
        return f;
    };
    GridFile effects = sprites("effect_icons.txt", menu_rule, 12, 14, 14);
    GridFile cursors = sprites("cursors.txt", cursor_rule, 8, 15, 15);
    GridFile brushes = sprites("paintbrushes.txt", any_rule, 48, 16, 16);
    check_paintbrushes(brushes);
    // Called only for its checks; the index itself is not needed for the brushes.
    only_nonzero_value(brushes, "paintbrush masks");
    GridFile drives = sprites("drive_icons.txt", menu_rule, 5, 7, 7);
    GridFile sieves = sprites("sieves.txt", any_rule, 12, 16, 16);
    {
        const Grid& g = sieves.grids.at(0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((g.at(x, y) != 0) != ((x + y) % 2 == 0))
                    fail(sieves.name, g.line + 1 + y, "sieve pattern 0 must be the checkerboard (x + y even set)");
    }
    GridFile logo = sprites("logo.txt", any_rule, 1, 231, 56);
    GridFile font = sprites("font.txt", any_rule, 256, 8, 8);
    {
        // The index is needed here for a further test, since the skin's other colours must stay
        // distinguishable from the font's.
        const int ink = only_nonzero_value(font, "font glyphs");
        if (ink <= 3 || menu_colours.count(ink))
            fail(font.name, 0, "font pixels must use an index above 3 that is not a menu colour");
        for (int blank : {0, 32})
            for (int v : font.grids.at(blank).px)
                if (v != 0) fail(font.name, font.grids.at(blank).line, "glyph " + std::to_string(blank) + " must be blank");
    }

    Image image;
    // The menu bitmap is a plain array and not a Grid, so it is copied by hand, shifted by one
    // pixel in both directions.
    for (int y = 0; y < kMenuHeight; ++y)
        for (int x = 0; x < kMenuWidth; ++x) image.put(1 + x, 1 + y, menu_bitmap[static_cast<size_t>(y * kMenuWidth + x)]);
    // Icons 14 wide in steps of 16 leave two free columns between them; the twelfth starts at 1 +
    // 16 * 11 = 177.
    for (const auto& [i, g] : effects.grids) image.blit(g, 1 + 16 * i, 46);
    for (const auto& [j, g] : cursors.grids) image.blit(g, 1 + 16 * j, 61);
    for (const auto& [k, g] : button_sprites.grids) image.blit(g, 1 + 16 * k, 77);
    // Twelve brushes in a row, each in a 17-pixel step: brush 47 is in column 11 of row 3, so it
    // starts at (188, 143) and ends at row 158, just above the drive icons at 160.
    for (const auto& [n, g] : brushes.grids) image.blit(g, 1 + 17 * (n % 12), 92 + 17 * (n / 12));
    for (const auto& [m, g] : drives.grids) image.blit(g, 1 + 8 * m, 160);
    for (const auto& [m, g] : sieves.grids) image.blit(g, 1 + 17 * m, 168);
    image.blit(logo.grids.at(0), 1, 185);
    // Glyphs are packed without gaps, 32 in a row: glyph 65 is in column 1 of row 2 and goes to
    // (8, 258).
    for (const auto& [n, g] : font.grids) image.blit(g, 8 * (n % 32), 242 + 8 * (n / 32));

    std::string error;
    if (!write_png(output.c_str(), image, palette, error)) fail(output, 0, error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: build_skin <sources-dir> <output.png>\n";
        // Exit status 2 means wrong arguments and 1 a failed build, so a calling script can tell
        // them apart.
        return 2;
    }
    try {
        build(argv[1], argv[2]);
    } catch (const BuildError& e) {
        std::cerr << "build_skin: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
