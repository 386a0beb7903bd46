/*
 * Converts text between code page 437 and Latin-1 or UTF-8 by way of Unicode code points. On the
 * way in, the text is cut into code points, one per byte for Latin-1 and one per sequence for
 * UTF-8, and append_cp437 finds the byte for each. On the way out, a byte indexes upper_half
 * directly. Both directions drop control codes and put "?" where the target has no such character,
 * so the result never holds more bytes than the input.
 */
#include "files/code_page_437.h"

#include <array>
#include <cstdint>

namespace kelvra::files {

namespace {

// The characters of bytes 0x80-0xFF, as Unicode code points.
constexpr std::array<char16_t, 128> upper_half{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
    0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0,
};

constexpr char no_counterpart = '?';

// Covers 0x00-0x1F, which includes tab and line breaks, then 0x7F and 0x80-0x9F. 0xA0, the
// no-break space, is kept.
bool is_control(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// Appends the code page's byte for a code point, "?" when it has none; control characters are left out.
void append_cp437(std::string& out, std::uint32_t code) {
    if (is_control(code)) return;
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    // The position in the table gives the byte: U+00E9 stands at index 2 and becomes 0x82.
    for (std::size_t i = 0; i < upper_half.size(); ++i) {
        if (upper_half[i] == code) {
            out += static_cast<char>(0x80 + i);
            return;
        }
    }
    out += no_counterpart;
}

// Decodes one UTF-8 sequence at `i` and moves past it; a malformed one counts as one byte with no
// counterpart.
std::uint32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(i);
    int length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // Leads 0xC0 and 0xC1 could only start overlong forms of ASCII, so they count as malformed and
    // two-byte results need no overlong test below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    }
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const std::uint8_t next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is read afresh: E2 41
            // 42 gives "?AB".
            ++i;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    // The bits can be well formed and the value still forbidden. E0 80 80 decodes to 0, is refused
    // here, and ends as three "?", one per byte.
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(length);
    return code;
}

}  // namespace

std::string latin1_to_cp437(std::string_view text) {
    std::string out;
    // A Latin-1 byte is its own code point; the cast keeps 0xE9 from turning negative where char
    // is signed.
    for (const char c : text) append_cp437(out, static_cast<std::uint8_t>(c));
    return out;
}

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    // The loop has no step of its own: next_code_point moves i on by at least one byte, even on
    // malformed input.
    for (std::size_t i = 0; i < text.size();) append_cp437(out, next_code_point(text, i));
    return out;
}

std::string cp437_to_latin1(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        const std::uint32_t code = byte < 0x80 ? byte : upper_half[byte - 0x80u];
        if (is_control(code)) continue;
        // Latin-1 ends at 0xFF: byte 0x82 gives 0xE9, while the line-drawing byte 0xB3 stands for
        // U+2502 and gives "?".
        out += code <= 0xFF ? static_cast<char>(code) : no_counterpart;
    }
    return out;
}

}  // namespace kelvra::files
