/*
 * Reads and writes a text palette that opens with a magic line, a version and a colour count.
 * parse checks these in order, then holds the colour lines to the count exactly: one too many or
 * too few is refused. The test looks at the first line only, so a wrong version is found on
 * reading.
 */
#include "files/jasc_pal.h"

#include <cstdio>

#include "files/palette_exchange.h"

namespace kelvra::files {

namespace {

constexpr std::string_view magic = "JASC-PAL";
constexpr std::string_view version = "0100";
// An index from 0: the count is the third line.
constexpr std::size_t count_line = 2;

PaletteColours parse(const PaletteText& text) {
    PaletteColours read;
    const std::vector<std::string>& lines = text.lines;
    if (lines.empty() || !is_word_line(lines[0], magic)) {
        read.refusal = "its first line is not \"JASC-PAL\"";
        return read;
    }
    if (lines.size() < 2 || !is_word_line(lines[1], version)) {
        read.refusal = at_line(1, "the version is not 0100");
        return read;
    }
    // The count may be above 255: it is read as digits of its own.
    const std::string_view count_text = lines.size() > count_line ? trimmed(lines[count_line]) : std::string_view();
    // A missing or blank count becomes -1, so it is refused as no count rather than as a count of
    // 0.
    long long count = count_text.empty() ? -1 : 0;
    for (const char c : count_text) {
        // The limit is tested before the next digit is added, so the value never passes 10000009
        // and cannot overflow.
        if (c < '0' || c > '9' || count > 1000000) {
            count = -1;
            break;
        }
        count = count * 10 + (c - '0');
    }
    if (count <= 0) {
        read.refusal = at_line(count_line, count == 0 ? "a count of 0 colours" : "not a count of colours");
        return read;
    }
    for (std::size_t i = count_line + 1; i < lines.size(); ++i) {
        if (trimmed(lines[i]).empty()) continue;
        // Checked before the line is parsed, so a surplus line is reported as surplus even when it
        // is no colour. Blank lines were skipped and do not count.
        if (read.given == count) {
            read.refusal = at_line(i, "more colours than its count of " + std::to_string(count));
            return read;
        }
        platform::RgbColour colour;
        if (const std::string problem = read_rgb(lines[i], colour, false); !problem.empty()) {
            read.refusal = at_line(i, problem);
            return read;
        }
        read.add(colour);
    }
    if (read.given < count)
        read.refusal = at_line(lines.size(), "the file ends after " + std::to_string(read.given) + " of its " +
                                                 std::to_string(count) + " colours");
    return read;
}

}  // namespace

bool test_jasc_pal(const std::string& path) { return first_line_is(path, magic); }

void read_jasc_pal(const std::string& path) { read_text_palette(path, parse); }

void write_jasc_pal(const std::string& path) {
    write_palette_lines(path, std::string(magic) + "\r\n" + std::string(version) + "\r\n256\r\n",
                        [](int, const platform::RgbColour& c) {
                            // The longest line, "255 255 255" with CR LF, takes 13 characters and
                            // a zero.
                            char line[20];
                            std::snprintf(line, sizeof line, "%d %d %d\r\n", c.r, c.g, c.b);
                            return std::string(line);
                        });
}

}  // namespace kelvra::files
