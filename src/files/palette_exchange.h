// What the palette files that pixel artists exchange (GIMP's GPL, Paint Shop Pro's JASC-PAL, Adobe's
// ACT and lists of hex colours) share: a text file read as numbered lines, the colours a file
// gives, and how they are taken into the palette. A file is checked whole before any entry
// changes, so that one refused changes nothing and says why, naming the line at fault.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kelvra::files {

// The longest text palette read: a palette of thousands of named colours is far shorter.
inline constexpr std::size_t largest_palette_text = std::size_t{1} << 20;

struct PaletteText {
    bool opened = false;
    // The lines without their line ends (LF, CR LF or CR); line n of the file is lines[n - 1].
    std::vector<std::string> lines;
    // Why the file is no text palette at all ("line 3 holds a byte that is not text (0x00)");
    // empty when it is text. The lines before the one at fault are there all the same.
    std::string refusal;
};

// The whole file, refused when it is longer than largest_palette_text.
PaletteText read_palette_text(const std::string& path);
// The lines of the file's first bytes, for the formats' tests: its last line may be cut short.
PaletteText palette_text_start(const std::string& path);
// Whether the file's first line is `word` (spaces and tabs may follow it): the test of a format
// whose files begin so.
bool first_line_is(const std::string& path, std::string_view word);

// Without the spaces and tabs at either end.
std::string_view trimmed(std::string_view text);
// The line starts with `word`, followed by nothing or by spaces and tabs alone.
bool is_word_line(std::string_view line, std::string_view word);
// A decimal number from 0 to 255 at the start of `text`, after spaces and tabs; `text` is left
// after it. Empty, with `text` untouched, when it holds no digit there; a number above 255 is
// `above_component`.
inline constexpr int above_component = 256;
std::optional<int> read_component(std::string_view& text);
// Three components separated by spaces or tabs at the start of the line, then nothing but spaces
// and tabs, or with `then_name` a name after a space or a tab. What is wrong with the line, or
// empty when `colour` holds it.
std::string read_rgb(std::string_view line, platform::RgbColour& colour, bool then_name);
// "line 7: " before what is wrong with it.
std::string at_line(std::size_t index, std::string_view what);

// The colours a palette file gives, in its order: the first 256 are kept, the rest counted.
struct PaletteColours {
    std::vector<platform::RgbColour> colours;
    int given = 0;
    std::string refusal;  // why the file is refused; empty when it is not
    void add(platform::RgbColour colour);
};

// Reads a text palette whose lines `parse` reads, and takes its colours as below.
void read_text_palette(const std::string& path, PaletteColours (*parse)(const PaletteText& text));

// Takes the colours into entries 0 on of the palette read, shows it, draws the selector's grid,
// and notes when the file gave more than 256. The entries the file does not give stay as they
// were, Clear_palette or not: they still colour the picture's pixels, which a palette file leaves
// alone. A refused file changes nothing and keeps its reason.
void take_palette_colours(const PaletteColours& read);

// Writes the bytes of a palette file; file_error says whether it worked.
void write_palette_file(const std::string& path, std::string_view bytes);
// Writes `head` and then the line `line` makes of each of the 256 entries, kept inside 0..255.
void write_palette_lines(const std::string& path, std::string head,
                         std::string (*line)(int index, const platform::RgbColour& colour));
// The palette entry, kept inside 0..255 whatever it holds.
platform::RgbColour entry_to_write(int index);

}  // namespace kelvra::files
