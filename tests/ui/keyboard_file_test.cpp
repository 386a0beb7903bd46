/*
 * Checks how the shortcuts are read from and written to the keyboard file, without a main loop or
 * a window. A binding lives in two places: as a key code, in the special shortcuts or in a menu
 * button, and as text beside its row. Several tests change bindings, save, rebuild the tables from
 * nothing and read the file again, so what they then find must have come from the file. exe_path
 * points into a temporary folder and decides where the file lies, so it is set before the first
 * read or write.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/menu_buttons.h"
#include "core/program.h"
#include "platform/headless_backend.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "support/program_fixture.h"
#include "support/temp_directory.h"
#include "ui/keyboard_file.h"
#include "ui/keyboard_shortcuts.h"
#include "ui/shortcut_text.h"

namespace kelvra::ui {
namespace {

class KeyboardFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::reset_program_state();
        session.backend().exe_path = folder.file("kelvra");
        core::build_button_table();
    }
    void TearDown() override { core::reset_program_state(); }
    // What a restart sees: fresh tables, then the file.
    void reload() {
        core::reset_program_state();
        core::build_button_table();
        read_keyboard_file();
    }
    void save() {
        // A failing ASSERT here leaves save() alone: the failure is recorded, but the calling test
        // goes on.
        ASSERT_TRUE(write_keyboard_file());
        ASSERT_TRUE(settings::flush_setting_file());
    }
    // The key a row's action is bound to now, 0 when none.
    platform::KeyCode key_of(int row) const {
        const ShortcutRow& r = shortcut_rows()[static_cast<std::size_t>(row)];
        // A row's target is an index into the special shortcuts or, for the other kinds, into the
        // menu buttons, where the kind_left bit chooses between the two click fields.
        if (r.kind == kind_special) return keyboard_shortcuts().special_shortcuts[static_cast<std::size_t>(r.target)];
        const core::MenuButton& b = core::menu_buttons()[static_cast<std::size_t>(r.target)];
        const platform::KeyCode field = (r.kind & kind_left) ? b.left_shortcut : b.right_shortcut;
        // Unbound buttons hold no_shortcut; turning it into 0 lets the tests treat both kinds of
        // row alike.
        return field == core::no_shortcut ? 0 : field;
    }
    const ShortcutTexts& texts(int row) const { return keyboard_shortcuts().texts[static_cast<std::size_t>(row)]; }

    // Declared before the session, so it is made first and removed last.
    testing::TempDirectory folder;
    platform::HeadlessSession session;
};

TEST_F(KeyboardFileTest, TheShippedFileBindsEveryActionToAKeyOfItsOwn) {
    testing::install_shipped_keyboard_file(folder);
    read_keyboard_file();
    std::map<platform::KeyCode, int> owner;
    for (int row = 0; row < shortcut_row_count; ++row) {
        const ShortcutTexts& t = texts(row);
        SCOPED_TRACE(shortcut_rows()[static_cast<std::size_t>(row)].name);
        EXPECT_FALSE(t.description.value_or("").empty());
        EXPECT_FALSE(t.info.value_or("").empty());
        ASSERT_FALSE(t.default_shortcut.value_or("").empty());
        EXPECT_EQ(t.shortcut, t.default_shortcut);
        // Written as the keyboard window would write it, so the window shows the file's text.
        EXPECT_EQ(shortcut_text_of(key_of(row)), *t.shortcut);
        const platform::KeyCode key = key_of(row);
        // The low byte holds the key and the modifiers lie above it, so a zero here would mean a
        // modifier without a key.
        EXPECT_NE(key & 0xFF, 0u);
        // Alt without Ctrl never reaches the program, and Ctrl+Alt is AltGr on many keyboards.
        EXPECT_EQ(key & platform::key_alt, 0u);
        // emplace keeps the first entry, so on a duplicate `at` still names the row that took the
        // key earlier.
        const auto [at, fresh] = owner.emplace(key, row);
        EXPECT_TRUE(fresh) << "the key of row " << at->second;
    }
}

TEST_F(KeyboardFileTest, SavingAndReadingAgainKeepsEveryBindingAndText) {
    testing::install_shipped_keyboard_file(folder);
    read_keyboard_file();
    assign_shortcut_key(72, 0x71);                 // "Paintbrush choice", left click
    assign_shortcut_key(73, 0x72);                 // "Paintbrush choice", right click: a row of the same name
    assign_shortcut_key(45, platform::key_ctrl | 0xBC);  // "Zoom in": a key without a name
    // Text that looks like a section heading and a ShortCut line must come back as plain
    // description, even at more than 300 characters.
    const std::string description = "Has [brackets] and ShortCut=F9 inside, and is long: " + std::string(300, 'x');
    keyboard_shortcuts().texts[75].description = description;
    // Copied out before reload(), which resets the tables they come from.
    std::map<int, platform::KeyCode> keys;
    std::map<int, std::string> shortcut_texts;
    for (int row = 0; row < shortcut_row_count; ++row) {
        keys[row] = key_of(row);
        shortcut_texts[row] = *texts(row).shortcut;
    }
    save();
    reload();
    for (int row = 0; row < shortcut_row_count; ++row) {
        SCOPED_TRACE(shortcut_rows()[static_cast<std::size_t>(row)].name);
        EXPECT_EQ(key_of(row), keys[row]);
        EXPECT_EQ(texts(row).shortcut, shortcut_texts[row]);
    }
    EXPECT_EQ(core::menu_buttons()[0].left_shortcut, 0x71u);
    EXPECT_EQ(core::menu_buttons()[0].right_shortcut, 0x72u);
    EXPECT_EQ(texts(75).description, description);
    EXPECT_EQ(key_of(75), platform::KeyCode{'B'});  // the description set no key
}

TEST_F(KeyboardFileTest, NamesAndTextsKeepTheirCodePage437Bytes) {
    set_shortcut_text(33, "'Q'");  // "90ø brush rotation"
    save();
    const std::string text = testing::read_text_file(keyboard_file_path());
    // Byte F8 is the degree sign in code page 437. Read as Latin-1 it is the letter whose UTF-8
    // form is C3 B8, the pair that must not turn up.
    EXPECT_NE(text.find("[90\xF8 brush rotation]\nShortCut='Q'\n"), std::string::npos);
    EXPECT_EQ(text.find("\xC3\xB8"), std::string::npos);  // never UTF-8
    reload();
    EXPECT_EQ(keyboard_shortcuts().special_shortcuts[33], platform::KeyCode{'Q'});
}

TEST_F(KeyboardFileTest, WithoutAFileNoKeyIsBoundAndSavingWritesEveryRow) {
    read_keyboard_file();
    for (int row = 0; row < shortcut_row_count; ++row) EXPECT_EQ(key_of(row), 0u);
    // Looks at the raw field, since key_of would turn no_shortcut into 0.
    EXPECT_EQ(core::menu_buttons()[32].left_shortcut, core::no_shortcut);
    save();
    const std::string text = testing::read_text_file(keyboard_file_path());
    EXPECT_NE(text.find("[Quit program]\nDescription=\nInfo=\nShortCut=\nDPShortCut=\nDefaultShortCut=\n"),
              std::string::npos);
    EXPECT_NE(text.find("[Paintbrush choice (right click)]\n"), std::string::npos);
}

TEST_F(KeyboardFileTest, LivesBesideTheSettingsFile) {
    EXPECT_EQ(keyboard_file_path(), folder.file("KelvraKeyboard.ini"));
    session.backend().exe_path = folder.file("gone/kelvra");  // a program folder that cannot be written
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string saved = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    EXPECT_EQ(keyboard_file_path(), folder.file("kelvra/KelvraKeyboard.ini"));
    // The environment is shared by the whole process, so later tests need the old value back; a
    // variable that was not set is removed, not left empty.
    if (previous) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(KeyboardFileTest, IsReadAndWrittenWithTheSettings) {
    testing::write_text_file(keyboard_file_path(), "[Undo]\nShortCut=Ctrl+'u'\n");
    // Loading and saving the settings reach the keyboard file through these two functions.
    settings::keyboard_file_hooks() = {read_keyboard_file, write_keyboard_file};
    settings::Settings s;
    settings::load_settings(s);
    EXPECT_EQ(core::menu_buttons()[30].left_shortcut, platform::key_ctrl | 'U');
    assign_shortcut_key(121, platform::key_ctrl | 'Y');  // "Redo"
    ASSERT_EQ(settings::save_settings(s), 0);
    const std::string text = testing::read_text_file(keyboard_file_path());
    // The Undo section keeps the layout it had, with the key now in capitals, while Redo, absent
    // from the file, is added with its other fields.
    EXPECT_NE(text.find("[Undo]\nShortCut=Ctrl+'U'\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Redo]\nDescription=\nInfo=\nShortCut=Ctrl+'Y'\n"), std::string::npos);
}

}  // namespace
}  // namespace kelvra::ui
