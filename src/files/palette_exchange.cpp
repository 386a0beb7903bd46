/*
 * Turns text palettes into entries of the main palette and writes palettes back out. Reading runs
 * from raw bytes through split_lines to a PaletteText, then through the caller's parse function to
 * a PaletteColours, which take_palette_colours stores. Faults in the text travel as refusal
 * strings, and that last step turns them into file_error and failure on the shared FileIo. For
 * writing, the whole output is built in memory from clamped entries and then handed to
 * write_palette_file.
 */
#include "files/palette_exchange.h"

#include <algorithm>
#include <cstdio>

#include "files/buffered_io.h"
#include "files/file_io.h"
#include "files/palette_files.h"
#include "model/editing_state.h"

namespace kelvra::files {

namespace {

// Enough for the first lines that the formats' tests look at.
constexpr std::size_t text_start_size = 256;
constexpr unsigned char byte_order_mark[] = {0xEF, 0xBB, 0xBF};

// Bytes from 0x80 up count as text, so UTF-8 names pass. Of the control bytes only tab, LF and CR
// do.
bool is_text_byte(unsigned char c) { return c >= 0x20 ? c != 0x7F : c == '\t' || c == '\n' || c == '\r'; }

PaletteText split_lines(const std::string& bytes) {
    PaletteText text;
    text.opened = true;
    std::size_t at = 0;
    // Editors on some systems begin a UTF-8 text with a byte order mark.
    if (bytes.size() >= 3 && bytes.compare(0, 3, reinterpret_cast<const char*>(byte_order_mark), 3) == 0) at = 3;
    std::string line;
    // Keeps a final line break from adding an empty line: "a\nb\n" and "a\nb" both give two lines.
    bool line_open = false;
    for (; at < bytes.size(); ++at) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        // The lines before the first byte that is no text stand, for the formats' tests.
        if (!is_text_byte(c)) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", c);
            text.refusal = "line " + std::to_string(text.lines.size() + 1) + " holds a byte that is not text (" + code + ")";
            return text;
        }
        if (c == '\n' || c == '\r') {
            text.lines.push_back(std::move(line));
            // After the move the string's content is unspecified, so it is cleared before it is
            // used again.
            line.clear();
            line_open = false;
            // CR LF is a single line end. Without this skip the LF would add an empty line and
            // shift the numbers of all later ones.
            if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
            continue;
        }
        line.push_back(static_cast<char>(c));
        line_open = true;
    }
    if (line_open) text.lines.push_back(std::move(line));
    return text;
}

// Up to `limit` bytes of the file, and whether it holds more.
bool read_bytes(const std::string& path, std::size_t limit, std::string& bytes, bool& longer) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.resize(limit);
    bytes.resize(std::fread(bytes.data(), 1, limit, file));
    // The extra byte is tried only when the limit was filled, so a file of exactly `limit` bytes
    // does not count as longer.
    longer = bytes.size() == limit && std::fgetc(file) != EOF;
    std::fclose(file);
    return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

PaletteText read_palette_text(const std::string& path) {
    std::string bytes;
    bool longer = false;
    if (!read_bytes(path, largest_palette_text, bytes, longer)) return {};
    if (longer) {
        PaletteText text;
        text.opened = true;
        text.refusal = "it is longer than any palette (more than " + std::to_string(largest_palette_text >> 20) + " MB)";
        return text;
    }
    return split_lines(bytes);
}

// A file longer than 256 bytes is simply cut here, not refused, because `longer` is ignored.
PaletteText palette_text_start(const std::string& path) {
    std::string bytes;
    bool longer = false;
    if (!read_bytes(path, text_start_size, bytes, longer)) return {};
    return split_lines(bytes);
}

// A byte that is not text in a later line does not spoil the match; one in the first line leaves
// no lines, and the answer is false.
bool first_line_is(const std::string& path, std::string_view word) {
    const PaletteText start = palette_text_start(path);
    return !start.lines.empty() && is_word_line(start.lines[0], word);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool is_word_line(std::string_view line, std::string_view word) {
    return line.starts_with(word) && trimmed(line.substr(word.size())).empty();
}

std::optional<int> read_component(std::string_view& text) {
    std::string_view rest = text;
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || rest.front() < '0' || rest.front() > '9') return std::nullopt;
    int value = 0;
    // The cap also prevents overflow: "9999" goes 9, 99, 256, and 2569 is cut to 256 again. Once
    // reached, the value stays there.
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        // Any number of digits may come; past 255 only "too large" matters.
        value = std::min(value * 10 + (rest.front() - '0'), above_component);
        rest.remove_prefix(1);
    }
    text = rest;
    return value;
}

// `colour` is written only after the whole line has passed. Numbers must be parted by blanks, so
// "1,2,3" fails at the comma.
std::string read_rgb(std::string_view line, platform::RgbColour& colour, bool then_name) {
    constexpr std::string_view not_a_colour = "not a colour of three numbers from 0 to 255";
    int components[3] = {};
    for (int& component : components) {
        const std::optional<int> value = read_component(line);
        if (!value) return std::string(not_a_colour);
        if (*value == above_component) return "a component above 255";
        component = *value;
    }
    // With a name allowed, "1 2 3 red" passes and "1 2 3red" does not.
    const bool ends = then_name ? line.empty() || is_blank(line.front()) : trimmed(line).empty();
    if (!ends) return std::string(not_a_colour);
    colour = {components[0], components[1], components[2]};
    return {};
}

std::string at_line(std::size_t index, std::string_view what) {
    return "line " + std::to_string(index + 1) + ": " + std::string(what);
}

// `given` goes on counting past the limit: 300 calls leave 256 colours and a count of 300, from
// which the note about unread colours is made.
void PaletteColours::add(platform::RgbColour colour) {
    if (colours.size() < 256) colours.push_back(colour);
    ++given;
}

void read_text_palette(const std::string& path, PaletteColours (*parse)(const PaletteText& text)) {
    file_io().file_error = file_unusable;
    const PaletteText text = read_palette_text(path);
    if (!text.opened) return;
    // The parser never sees a refused text. Its reason goes through take_palette_colours, which
    // sets the error and leaves the palette alone.
    if (!text.refusal.empty()) {
        PaletteColours refused;
        refused.refusal = text.refusal;
        take_palette_colours(refused);
        return;
    }
    take_palette_colours(parse(text));
}

void take_palette_colours(const PaletteColours& read) {
    FileIo& io = file_io();
    if (!read.refusal.empty() || read.colours.empty()) {
        io.file_error = file_unusable;
        io.failure = read.refusal.empty() ? "it holds no colours" : read.refusal;
        return;
    }
    model::Palette& palette = model::editing().main_palette;
    io.file_error = file_ok;
    // The bound is the list's own size, which add holds to the palette's 256 entries.
    for (std::size_t i = 0; i < read.colours.size(); ++i) palette[i] = read.colours[i];
    // The two preview targets get no note about colours left out.
    const bool preview = io.target == LoadTarget::selector_preview || io.target == LoadTarget::dialog_preview;
    if (read.given > static_cast<int>(read.colours.size()) && !preview)
        io.read_note = "only the first " + std::to_string(read.colours.size()) + " of its " + std::to_string(read.given) +
                       " colours were read";
    finish_palette_file();
}

void write_palette_file(const std::string& path, std::string_view bytes) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    BufferedWriter out(path);
    if (!out.is_open()) return;
    io.file_error = file_ok;
    out.write_bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // A failed close turns the result back to unusable, even after the file was opened and written
    // to.
    if (!out.close()) io.file_error = file_unusable;
}

// `head` is a copy that grows into the full text, so the file is opened only once every line is
// made.
void write_palette_lines(const std::string& path, std::string head,
                         std::string (*line)(int index, const platform::RgbColour& colour)) {
    for (int i = 0; i < 256; ++i) head += line(i, entry_to_write(i));
    write_palette_file(path, head);
}

platform::RgbColour entry_to_write(int index) {
    const platform::RgbColour& c = model::editing().main_palette[static_cast<std::size_t>(index)];
    return {clamp_component(c.r), clamp_component(c.g), clamp_component(c.b)};
}

}  // namespace kelvra::files
