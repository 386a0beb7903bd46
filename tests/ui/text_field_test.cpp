/*
 * Types into the one-line input field and checks the text it gives back, its return value and how
 * it is drawn. read_line keeps taking input until Return or Escape, so every key is queued before
 * the call and each sequence ends with one of the two. Return gives true and the edited text,
 * Escape gives false and the text as it was. To see the field while it is being edited, the
 * drawing tests queue calls between the keys and look at the results afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "colour/menu_colours.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "ui/text_field.h"

namespace kelvra::ui {
namespace {

// These are key codes, not characters: 46 is Delete as a key but a full stop as a character, which
// is why type_key gets both values.
constexpr int backspace = 8, enter = 13, escape = 27, end = 35, home = 36, left = 37, right = 39, del = 46;

class ReadLineTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
    // Types keys with their characters; 0 as the character means an editing key.
    void keys(std::initializer_list<std::pair<int, char>> presses) {
        for (auto [code, character] : presses) backend().type_key(code, character);
    }
    // Each character with the key that types it on a US keyboard.
    void text_keys(const std::string& text) {
        for (char c : text) {
            // Digits and capitals have key codes equal to their characters, so c serves for them
            // as it is. The characters singled out below need a code of their own: a full stop
            // passed as 46 would arrive with the code of Delete.
            int code = c;
            if (c >= 'a' && c <= 'z') code = c - 'a' + 'A';
            else if (c == '.') code = 0xBE;
            else if (c == '-') code = 0xBD;
            else if (c == '!') code = '1';
            else if (c == '*') code = '8';
            backend().type_key(code, c);
        }
    }
};

TEST_F(ReadLineTest, FreeTextIsEditedAtTheCursorAndConfirmedWithReturn) {
    std::string text = "cat";
    keys({{left, 0}, {left, 0}, {backspace, 0}});  // "at", cursor on "a"
    text_keys("h");
    // The text is "hat" here. Right at the end must not move the cursor any further, so "s!" makes
    // "hats!", and Home with Delete then takes the h.
    keys({{end, 0}, {right, 0}});
    text_keys("s!");
    keys({{home, 0}, {del, 0}, {enter, 0}});
    EXPECT_TRUE(read_line(10, 10, text, 20, 10, FieldMode::text));
    EXPECT_EQ(text, "ats!");
}

TEST_F(ReadLineTest, EscapeGivesBackTheTextAsItWas) {
    std::string text = "keep";
    text_keys("xyz");
    // Four Backspaces turn "keepxyz" into "kee". The edit thus reaches into the original text, and
    // Escape has to restore it and not merely drop what was added.
    keys({{backspace, 0}, {backspace, 0}, {backspace, 0}, {backspace, 0}, {escape, 0}});
    EXPECT_FALSE(read_line(10, 10, text, 20, 10, FieldMode::text));
    EXPECT_EQ(text, "keep");
}

TEST_F(ReadLineTest, AFullFieldRefusesMoreAndBackspaceTakesItsLastCharacter) {
    // The cursor stands on the last character, for the end of the text: Backspace takes that one.
    std::string text = "abcd";
    // The field holds 4 characters and is full, so z is refused. Backspace then takes the d, which
    // makes room for the q.
    text_keys("z");
    keys({{backspace, 0}});
    text_keys("q");
    keys({{enter, 0}});
    EXPECT_TRUE(read_line(0, 0, text, 4, 4, FieldMode::text));
    EXPECT_EQ(text, "abcq");
    // Any full field can be emptied.
    std::string full = "wxyz";
    keys({{backspace, 0}, {backspace, 0}, {backspace, 0}, {backspace, 0}});
    text_keys("ok");
    keys({{enter, 0}});
    EXPECT_TRUE(read_line(0, 0, full, 4, 4, FieldMode::text));
    EXPECT_EQ(full, "ok");
    // Moved off the end, Backspace takes the character before the cursor again.
    std::string moved = "abcd";
    // With the cursor already on the d, Left puts it on the c, and Backspace takes the b before
    // it.
    keys({{left, 0}, {backspace, 0}, {enter, 0}});
    EXPECT_TRUE(read_line(0, 0, moved, 4, 4, FieldMode::text));
    EXPECT_EQ(moved, "acd");
}

TEST_F(ReadLineTest, NumbersAcceptDigitsOnlyAndAnEmptyFieldIsZero) {
    std::string text = "12x";
    // The minus sign and the a are refused without ending the input or clearing the value.
    text_keys("-4a5");
    keys({{enter, 0}});
    EXPECT_TRUE(read_line(0, 0, text, 6, 6, FieldMode::number));
    EXPECT_EQ(text, "45");  // the first digit replaced the value
    std::string empty = "7";
    keys({{backspace, 0}, {enter, 0}});
    EXPECT_TRUE(read_line(0, 0, empty, 6, 6, FieldMode::number));
    EXPECT_EQ(empty, "0");
    // Return alone does not keep a value without digits: it comes back as "0", like an emptied
    // field.
    std::string invalid = "abc";
    keys({{enter, 0}});
    EXPECT_TRUE(read_line(0, 0, invalid, 6, 6, FieldMode::number));
    EXPECT_EQ(invalid, "0");
}

// A number field opens with its value selected: typing replaces it, Backspace or Delete clears it,
// a cursor key keeps it for editing, Return keeps it as it is; a full field can be emptied.
TEST_F(ReadLineTest, TypingIntoANumberFieldReplacesItsValue) {
    struct Case {
        const char* start;
        std::vector<std::pair<int, char>> presses;
        const char* result;
    };
    // "6323" fills the 4 places, so the 3 could not be typed at all if the value were not
    // replaced. The case with End presses Backspace five times for four characters, and the extra
    // one must do nothing. After the refused x, Left puts the cursor on the 0 of "640" and
    // Backspace takes the 4.
    const Case cases[] = {
        {"640", {{'3', '3'}, {'2', '2'}}, "32"},
        {"6323", {{'3', '3'}, {'2', '2'}}, "32"},
        {"6323", {{backspace, 0}, {'3', '3'}, {'2', '2'}}, "32"},
        {"6323", {{del, 0}, {'9', '9'}}, "9"},
        {"6323", {{end, 0}, {backspace, 0}, {backspace, 0}, {backspace, 0}, {backspace, 0}, {backspace, 0}, {'3', '3'},
                  {'2', '2'}},
         "32"},
        {"640", {{end, 0}, {'1', '1'}}, "6401"},
        {"640", {{home, 0}, {'1', '1'}}, "1640"},
        {"640", {{'x', 'x'}, {left, 0}, {backspace, 0}}, "60"},
        {"640", {}, "640"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + std::string(" -> ") + c.result);
        std::string text = c.start;
        for (auto [code, character] : c.presses) backend().type_key(code, character);
        keys({{enter, 0}});
        EXPECT_TRUE(read_line(0, 0, text, 4, 4, FieldMode::number));
        EXPECT_EQ(text, c.result);
    }
}

// Looks at single pixels of the field before and after the End key, which drops the selection but
// keeps the value.
TEST_F(ReadLineTest, ASelectedNumberIsShownInTheCursorColours) {
    const auto& colours = colour::menu_colours();
    std::string text = "64";
    bool selected = false, edited = false;
    backend().queue_call([&] {
        // The "6" is on the dark cursor colour from its first pixel to its last cell column.
        selected = screen(100, 50) == colours.menu_dark && screen(115, 50) == colours.menu_dark;
    });
    // Ends the batch so that the check sees the field before the next key reaches it.
    backend().end_batch();
    keys({{end, 0}});
    // Cells are 8 pixels wide, so the two digits cover columns 100 to 115 and the cursor cell
    // after them starts at 116.
    backend().queue_call([&] { edited = screen(100, 50) == colours.menu_light && screen(116, 50) == colours.menu_dark; });
    backend().end_batch();
    keys({{enter, 0}});
    read_line(100, 50, text, 4, 4, FieldMode::number);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(edited) << "once edited, only the cursor cell after the text is dark";
}

TEST_F(ReadLineTest, FileNamesKeepEveryCharacterAsTypedWhateverTheirLength) {
    // The caller tells what a name cannot hold; the field takes it as typed, case and all.
    std::string name;
    text_keys("walkCycle-1*.v2.png/x");
    keys({{enter, 0}});
    // The limit of 255 characters is separate from the 13 cells drawn, so the 21 characters typed
    // here all fit.
    EXPECT_TRUE(read_line(0, 0, name, 255, 13, FieldMode::file_name));
    EXPECT_EQ(name, "walkCycle-1*.v2.png/x");
    EXPECT_TRUE(take_errors().empty());
}

TEST_F(ReadLineTest, AProposedTextIsReplacedByTypingAndMendedByTheEditingKeys) {
    struct Case {
        const char* name;
        std::function<void()> input;
        const char* result;
    };
    // Here Backspace takes only the last character, unlike in a number field, where it clears the
    // selected value. Delete has nothing to remove at the end, but it drops the selection, so the
    // s is added and does not replace the name.
    const Case cases[] = {
        {"typing replaces it", [&] { text_keys("walk.gif"); }, "walk.gif"},
        {"Backspace mends it", [&] { keys({{backspace, 0}}); text_keys("x"); }, "old.pnx"},
        {"Left mends it", [&] { keys({{left, 0}}); text_keys("a"); }, "old.pnag"},
        {"Home mends it", [&] { keys({{home, 0}}); text_keys("x"); }, "xold.png"},
        {"Delete at the end leaves it", [&] { keys({{del, 0}}); text_keys("s"); }, "old.pngs"},
        {"Return keeps it", [] {}, "old.png"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string text = "old.png";
        k.input();
        keys({{enter, 0}});
        EXPECT_TRUE(read_line(10, 10, text, 255, 13, FieldMode::file_name, true));
        EXPECT_EQ(text, k.result);
    }
    std::string text = "old.png";
    text_keys("new");
    keys({{escape, 0}});
    // The proposal had already been replaced by "new" when Escape came, so it has to be restored
    // from a copy.
    EXPECT_FALSE(read_line(10, 10, text, 255, 13, FieldMode::file_name, true));
    EXPECT_EQ(text, "old.png") << "Escape gives back the proposal";
}

TEST_F(ReadLineTest, AProposalIsShownSelectedUntilItIsTypedOver) {
    const auto& c = colour::menu_colours();
    std::string text = "old.png";
    bool selected = false, typed_over = false;
    backend().queue_call([&] { selected = testing::shows_text_in(110, 10, "old.png", c.menu_white, c.menu_dark); });
    text_keys("n");
    // The n takes the cell at 110, so the cursor's cell starts at 118.
    backend().queue_call([&] { typed_over = testing::shows_text(110, 10, "n") && screen(110 + 8, 10) == c.menu_dark; });
    keys({{enter, 0}});
    read_line(110, 10, text, 255, 13, FieldMode::file_name, true);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(typed_over) << "the new text in the field's own colours, the cursor after it";
}

TEST_F(ReadLineTest, ANameLongerThanTheFieldScrollsWithTheCursor) {
    const std::string long_name = "a_walk_cycle_in_eight_frames.png";  // 32 characters in 12 columns
    std::string text;
    bool tail = false, head = false;
    text_keys(long_name);
    // Of the 13 cells one is left for the cursor after the text, so the last 12 characters are
    // visible: "t_frames.png".
    backend().queue_call([&] { tail = testing::shows_text(10, 10, long_name.substr(long_name.size() - 12)); });
    keys({{home, 0}});
    // At Home the cursor covers the a in the first cell and changes its colours, so the reading
    // starts one cell further on, with the 11 characters "_walk_cycle".
    backend().queue_call([&] { head = testing::shows_text(10 + 8, 10, long_name.substr(1, 11)); });
    keys({{enter, 0}});
    EXPECT_TRUE(read_line(10, 10, text, 255, 13, FieldMode::file_name));
    EXPECT_EQ(text, long_name) << "nothing is cut off";
    EXPECT_TRUE(tail) << "typing, the field shows the end of the name";
    EXPECT_TRUE(head) << "at Home, its beginning";
}

TEST_F(ReadLineTest, TheFieldIsDrawnInTheMenuColours) {
    std::string text = "ab";
    keys({{enter, 0}});
    // Five cells of 8 pixels cover columns 100 to 139. "ab" fills only two of them, so column 139
    // shows that the rest was cleared, and column 140 that the drawing stops there.
    read_line(100, 50, text, 8, 5, FieldMode::text);
    const auto& colours = colour::menu_colours();
    EXPECT_EQ(screen(100 + 8 * 5 - 1, 57), colours.menu_light);  // the field's last cell, cleared
    EXPECT_EQ(screen(100 + 8 * 5, 57), 0);                      // nothing beyond it
}

TEST_F(ReadLineTest, AfterEditingTheFirstCellKeepsTheCursorColoursEvenWhenEmpty) {
    const auto& colours = colour::menu_colours();
    // With "ab" the second cell holds a letter and with "" it holds nothing. In both cases the
    // cursor colours must stay in the first cell and not reach column 108.
    for (const char* start : {"ab", ""}) {
        std::string text = start;
        keys({{enter, 0}});
        read_line(100, 50, text, 8, 5, FieldMode::text);
        EXPECT_EQ(screen(100, 50), colours.menu_dark) << '"' << start << '"';  // no glyph has this pixel set
        EXPECT_EQ(screen(108, 50), colours.menu_light) << '"' << start << '"';
    }
}

}  // namespace
}  // namespace kelvra::ui
