/*
 * Turns lines of six hex digits into palette colours and back. The test and the reader both go
 * through read_hex_colour, so a file is recognised by the same rule that later reads it. Reading
 * hands parse to read_text_palette; parse stops at the first bad line and leaves its reason in the
 * refusal.
 */
#include "files/hex_palette.h"

#include <cstdio>

#include "files/palette_exchange.h"

namespace kelvra::files {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool read_hex_colour(std::string_view line, platform::RgbColour& colour) {
    line = trimmed(line);
    if (line.starts_with('#')) line.remove_prefix(1);
    // The length is checked before any digit is indexed, so the loop below stays within positions
    // 0 to 5.
    if (line.size() != 6) return false;
    int components[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = hex_digit(line[2 * i]), low = hex_digit(line[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // "ff" gives 15 * 16 + 15 = 255, the largest component.
        components[i] = high * 16 + low;
    }
    colour = {components[0], components[1], components[2]};
    return true;
}

PaletteColours parse(const PaletteText& text) {
    PaletteColours read;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (trimmed(text.lines[i]).empty()) continue;
        platform::RgbColour colour;
        if (!read_hex_colour(text.lines[i], colour)) {
            read.refusal = at_line(i, "not a colour of six hex digits");
            return read;
        }
        read.add(colour);
    }
    return read;
}

}  // namespace

// Nothing marks the format but its lines: the first one that is not blank is a colour.
bool test_hex_palette(const std::string& path) {
    const PaletteText start = palette_text_start(path);
    for (const std::string& line : start.lines) {
        if (trimmed(line).empty()) continue;
        platform::RgbColour colour;
        return read_hex_colour(line, colour);
    }
    return false;
}

void read_hex_palette(const std::string& path) { read_text_palette(path, parse); }

void write_hex_palette(const std::string& path) {
    write_palette_lines(path, {}, [](int, const platform::RgbColour& c) {
        // Six digits, the line feed and the closing zero fill the 8 bytes exactly, which holds for
        // components of 0 to 255.
        char line[8];
        std::snprintf(line, sizeof line, "%02x%02x%02x\n", c.r, c.g, c.b);
        return std::string(line);
    });
}

}  // namespace kelvra::files
