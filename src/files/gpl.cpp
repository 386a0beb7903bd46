#include "files/gpl.h"

#include <cstdio>

#include "files/palette_exchange.h"
#include "model/editing_state.h"

namespace kelvra::files {

namespace {

constexpr std::string_view magic = "GIMP Palette";

bool is_header_line(std::string_view line) { return line.starts_with("Name:") || line.starts_with("Columns:"); }

PaletteColours parse(const PaletteText& text) {
    PaletteColours read;
    if (text.lines.empty() || !is_word_line(text.lines[0], magic)) {
        read.refusal = "its first line is not \"GIMP Palette\"";
        return read;
    }
    for (std::size_t i = 1; i < text.lines.size(); ++i) {
        const std::string_view line = trimmed(text.lines[i]);
        if (line.empty() || line.front() == '#') continue;
        // GIMP writes the palette's name and columns before the colours.
        if (read.given == 0 && is_header_line(line)) continue;
        platform::RgbColour colour;
        // The name after the components is the colour's own, and any text.
        if (const std::string problem = read_rgb(line, colour, true); !problem.empty()) {
            read.refusal = at_line(i, problem);
            return read;
        }
        read.add(colour);
    }
    return read;
}

// The name of the file without its extension, with no byte that would end the line early.
std::string palette_name() {
    std::string name = model::editing().main_file_name;
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return name.empty() ? std::string("Kelvra") : name;
}

}  // namespace

bool test_gpl(const std::string& path) { return first_line_is(path, magic); }

void read_gpl(const std::string& path) { read_text_palette(path, parse); }

void write_gpl(const std::string& path) {
    write_palette_lines(path, std::string(magic) + "\nName: " + palette_name() + "\nColumns: 16\n#\n",
                        [](int index, const platform::RgbColour& c) {
                            char line[40];
                            std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", c.r, c.g, c.b, index);
                            return std::string(line);
                        });
}

}  // namespace kelvra::files
