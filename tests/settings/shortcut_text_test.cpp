#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "model/menu_buttons.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/shortcut_text.h"

namespace kelvra::settings {
namespace {

constexpr platform::KeyCode shift = platform::key_shift, ctrl = platform::key_ctrl, alt = platform::key_alt;

TEST(ShortcutText, NamesKeysWithTheirModifiers) {
    struct Case {
        const char* text;
        platform::KeyCode key;
        const char* rewritten;  // the text after reading: quoted letters upper case
    };
    const Case cases[] = {
        {"Ctrl+'z'", ctrl | 'Z', "Ctrl+'Z'"},
        {"F10", 0x79, "F10"},  // never F1 followed by a digit
        {"f10", 0x79, "f10"},
        {"shift+f1", shift | 0x70, "shift+f1"},
        {"Alt Shift 'X'", alt | shift | 'X', "Alt Shift 'X'"},
        {"Kpad5", 0x65, "Kpad5"},
        {"PageUp", 0x21, "PageUp"},
        {"PAGEDOWN", 0x22, "PAGEDOWN"},
        {"'a'", 'A', "'A'"},
        {"'1'", '1', "'1'"},
        {"Ctrl+'\xBC'", ctrl | 0xBC, "Ctrl+'\xBC'"},  // a byte above 127 keeps its value
        {"'\x82'", 0x82, "'\x82'"},                    // case folding is for a-z only
        {"Ctrl+'", ctrl | '\'', "Ctrl+'"},             // a quote at the end is the quote key
        {"'z", 'Z', "'Z"},                             // an unclosed quote still names its character
        {" + +\t", 0, " + +\t"},                        // blanks and "+" only: no key
        {"Enter", 0, "Enter"},                          // a word that names no key binds nothing
        {"Ctrl+xF1", ctrl, "Ctrl+xF1"},                 // not even the name inside it
        {"Tab\nF1", 0x09, "Tab\nF1"},                   // the text ends at the line end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(read_shortcut_text(text), c.key);
        EXPECT_EQ(text, c.rewritten);
    }
    std::string empty;
    EXPECT_EQ(read_shortcut_text(empty), std::nullopt);
}

TEST(ShortcutText, IsBuiltFromAKeyAndReadsBackToIt) {
    struct Case {
        platform::KeyCode key;
        const char* text;
    };
    const Case cases[] = {
        {ctrl | shift | 0x25, "Shift+Ctrl+Left"},  // modifiers always Shift, Ctrl, Alt
        {ctrl | 'Z', "Ctrl+'Z'"},
        {alt | ctrl | shift | 0x7B, "Shift+Ctrl+Alt+F12"},
        {0xBC, "'\xBC'"},  // a key without a name: its byte in quotes
        {0x27, "Right"},
        {platform::quote_key_code, "'\xFD'"},  // the quote key
        {0x65, "Kpad5"},
        {shift | ctrl, "Shift+Ctrl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shortcut_text_of(c.key), c.text);
        std::string text = shortcut_text_of(c.key);
        EXPECT_EQ(read_shortcut_text(text), c.key);
    }
}

class ShortcutRows : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_program_state();
        model::build_button_table();
    }
    void TearDown() override { app::reset_program_state(); }
    const model::MenuButton& button(int n) const { return model::menu_buttons()[static_cast<std::size_t>(n)]; }
};

TEST_F(ShortcutRows, AssignBindsTheRowsTargetAndWritesItsText) {
    assign_shortcut_key(45, ctrl | shift | 0x25);  // "Zoom in"
    EXPECT_EQ(keyboard_shortcuts().special_shortcuts[45], ctrl | shift | 0x25);
    EXPECT_EQ(keyboard_shortcuts().texts[45].shortcut, "Shift+Ctrl+Left");
    assign_shortcut_key(first_button_row + 51, 27);  // "Quit program": both clicks of button 32
    EXPECT_EQ(button(32).left_shortcut, 27u);
    EXPECT_EQ(button(32).right_shortcut, 27u);
    assign_shortcut_key(first_button_row + 34, 'X');  // "Swap foreground/background colors": the right click only
    EXPECT_EQ(button(22).left_shortcut, model::no_shortcut);
    EXPECT_EQ(button(22).right_shortcut, platform::KeyCode{'X'});
}

TEST_F(ShortcutRows, AnEmptyTextKeepsTheKeysAndABlankOneClearsThem) {
    set_shortcut_text(first_button_row + 7, "F3");  // "Line"
    EXPECT_EQ(parse_shortcut_text(first_button_row + 7, *keyboard_shortcuts().texts[first_button_row + 7].shortcut), 1);
    std::string empty;
    EXPECT_EQ(parse_shortcut_text(first_button_row + 7, empty), 0);
    EXPECT_EQ(button(4).left_shortcut, 0x72u);
    set_shortcut_text(first_button_row + 7, " + ");
    EXPECT_EQ(button(4).left_shortcut, 0u);
}

TEST_F(ShortcutRows, TheKeyOfAnActionIsLookedUpByItsExactName) {
    EXPECT_EQ(shortcut_key_of("Quit program"), 0u);  // a button field without a shortcut is no key
    set_shortcut_text(first_button_row + 51, "Escape");
    EXPECT_EQ(shortcut_key_of("Quit program"), 27u);
    EXPECT_EQ(shortcut_key_of("quit program"), 0u);
    EXPECT_EQ(shortcut_key_of("No such action"), 0u);
    set_shortcut_text(33, "'Q'");
    EXPECT_EQ(shortcut_key_of("90\xF8 brush rotation"), platform::KeyCode{'Q'});
    set_shortcut_text(first_button_row + 27, "Shift+'S'");  // "Lasso brush grabbing": the right click of button 17
    EXPECT_EQ(shortcut_key_of("Lasso brush grabbing"), shift | 'S');
}

TEST_F(ShortcutRows, ClearingARowLeavesItWithoutKeyOrText) {
    set_shortcut_text(first_button_row + 51, "Escape");
    set_shortcut_text(45, "'Z'");
    clear_shortcut(first_button_row + 51);
    clear_shortcut(45);
    EXPECT_EQ(button(32).left_shortcut, model::no_shortcut);
    EXPECT_EQ(keyboard_shortcuts().special_shortcuts[45], 0u);
    EXPECT_EQ(keyboard_shortcuts().texts[first_button_row + 51].shortcut, "");
    EXPECT_EQ(shortcut_key_of("Quit program"), 0u);
}

}  // namespace
}  // namespace kelvra::settings
