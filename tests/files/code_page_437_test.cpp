/*
 * Converts short strings between code page 437 and Latin-1 or UTF-8 and compares the bytes. In
 * each direction control characters vanish, while a character without a counterpart becomes a
 * question mark.
 */
#include <gtest/gtest.h>

#include "files/code_page_437.h"

namespace kelvra::files {
namespace {

struct Case {
    const char* name;
    std::string from;
    std::string to;
};

TEST(CodePage437, LatinOneTextReadsAsTheSameCharacters) {
    // Bytes 0x80 to 0x9F are control codes in Latin-1, so 0x85 and 0x9F are dropped like 0x01.
    const Case cases[] = {
        {"plain letters", "plain 123", "plain 123"},
        {"accents", "h\xE9llo \xC7\xFC", "h\x82llo \x80\x81"},
        {"signs with a counterpart", "\xB1\xB0\xA0\xBD", "\xF1\xF8\xFF\xAB"},
        {"no counterpart", "\xC0\xFE", "??"},
        {"control bytes", "a\x01\tb\x7F\x85\x9F" "c", "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(latin1_to_cp437(c.from), c.to) << c.name;
}

TEST(CodePage437, Utf8TextReadsAsTheSameCharacters) {
    // Each malformed byte gives its own question mark, but a valid four-byte character gives one.
    // Literals are split where a following letter would extend the hex escape.
    const Case cases[] = {
        {"accents", "h\xC3\xA9llo", "h\x82llo"},
        {"Greek and box drawing", "\xCE\xB1\xE2\x95\x94\xE2\x89\xA5", "\xE0\xC9\xF2"},
        {"no counterpart", "\xE2\x82\xAC\xF0\x9F\x98\x80", "??"},
        {"malformed", "a\xC3" "b\xFF\xC0\xAF\xED\xA0\x80", "a?b??????"},
        {"control characters", "a\x01\xC2\x85" "b", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_to_cp437(c.from), c.to) << c.name;
}

TEST(CodePage437, WritingGivesLatinOneWithoutControlBytes) {
    const Case cases[] = {
        {"accents", "h\x82llo", "h\xE9llo"},
        {"no counterpart", "\xC9\xE0\xB3", "???"},
        {"control bytes", "a\x01\x1F\x7F" "b", "ab"},
        {"the last byte", "\xFF", "\xA0"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp437_to_latin1(c.from), c.to) << c.name;
}

}  // namespace
}  // namespace kelvra::files
