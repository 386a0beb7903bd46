#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "model/menu_buttons.h"
#include "platform/headless_backend.h"
#include "settings/ini_file.h"
#include "settings/keyboard_file.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/settings.h"
#include "settings/shortcut_text.h"
#include "support/program_fixture.h"
#include "support/temp_directory.h"

namespace kelvra::settings {
namespace {

class KeyboardFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_program_state();
        session.backend().exe_path = folder.file("kelvra");
        model::build_button_table();
    }
    void TearDown() override { app::reset_program_state(); }
    // What a restart sees: fresh tables, then the file.
    void reload() {
        app::reset_program_state();
        model::build_button_table();
        read_keyboard_file();
    }
    void save() {
        ASSERT_TRUE(write_keyboard_file());
        ASSERT_TRUE(flush_setting_file());
    }
    // The key a row's action is bound to now, 0 when none.
    platform::KeyCode key_of(int row) const {
        const ShortcutRow& r = shortcut_rows()[static_cast<std::size_t>(row)];
        if (r.kind == kind_special) return keyboard_shortcuts().special_shortcuts[static_cast<std::size_t>(r.target)];
        const model::MenuButton& b = model::menu_buttons()[static_cast<std::size_t>(r.target)];
        const platform::KeyCode field = (r.kind & kind_left) ? b.left_shortcut : b.right_shortcut;
        return field == model::no_shortcut ? 0 : field;
    }
    const ShortcutTexts& texts(int row) const { return keyboard_shortcuts().texts[static_cast<std::size_t>(row)]; }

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
        EXPECT_NE(key & 0xFF, 0u);
        // Alt without Ctrl never reaches the program, and Ctrl+Alt is AltGr on many keyboards.
        EXPECT_EQ(key & platform::key_alt, 0u);
        const auto [at, fresh] = owner.emplace(key, row);
        EXPECT_TRUE(fresh) << "the key of row " << at->second;
    }
}

TEST_F(KeyboardFileTest, SavingAndReadingAgainKeepsEveryBindingAndText) {
    testing::install_shipped_keyboard_file(folder);
    read_keyboard_file();
    assign_shortcut_key(first_button_row, 0x71);      // "Paintbrush choice", left click
    assign_shortcut_key(first_button_row + 1, 0x72);  // "Paintbrush choice", right click: a row of the same name
    assign_shortcut_key(45, platform::key_ctrl | 0xBC);  // "Zoom in": a key without a name
    const std::string description = "Has [brackets] and ShortCut=F9 inside, and is long: " + std::string(300, 'x');
    keyboard_shortcuts().texts[first_button_row + 3].description = description;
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
    EXPECT_EQ(model::menu_buttons()[0].left_shortcut, 0x71u);
    EXPECT_EQ(model::menu_buttons()[0].right_shortcut, 0x72u);
    EXPECT_EQ(texts(first_button_row + 3).description, description);
    EXPECT_EQ(key_of(first_button_row + 3), platform::KeyCode{'B'});  // the description set no key
}

TEST_F(KeyboardFileTest, NamesAndTextsKeepTheirCodePage437Bytes) {
    set_shortcut_text(33, "'Q'");  // "90ø brush rotation"
    save();
    const std::string text = testing::read_text_file(keyboard_file_path());
    EXPECT_NE(text.find("[90\xF8 brush rotation]\nShortCut='Q'\n"), std::string::npos);
    EXPECT_EQ(text.find("\xC3\xB8"), std::string::npos);  // never UTF-8
    reload();
    EXPECT_EQ(keyboard_shortcuts().special_shortcuts[33], platform::KeyCode{'Q'});
}

// Every row's key as the shipped file binds it.
std::map<int, platform::KeyCode> shipped_keys(const testing::TempDirectory& folder) {
    testing::install_shipped_keyboard_file(folder);
    app::reset_program_state();
    model::build_button_table();
    read_keyboard_file();
    std::map<int, platform::KeyCode> keys;
    for (int row = 0; row < shortcut_row_count; ++row) {
        const ShortcutRow& r = shortcut_rows()[static_cast<std::size_t>(row)];
        if (r.kind == kind_special) {
            keys[row] = keyboard_shortcuts().special_shortcuts[static_cast<std::size_t>(r.target)];
        } else {
            const model::MenuButton& b = model::menu_buttons()[static_cast<std::size_t>(r.target)];
            keys[row] = (r.kind & kind_left) ? b.left_shortcut : b.right_shortcut;
        }
    }
    std::filesystem::remove(folder.file("KelvraKeyboard.ini"));
    reset_setting_cache();
    return keys;
}

// A keyboard file that is missing, cannot be read or has lost rows must not leave the program
// without keys: what it cannot give comes from the shipped file built into the program, and the
// user is told once.
TEST_F(KeyboardFileTest, WhatTheFileCannotGiveTakesTheShippedKeysAndIsSaidOnce) {
    const std::map<int, platform::KeyCode> shipped = shipped_keys(folder);
    const std::string shipped_text = testing::read_text_file(KELVRA_KEYBOARD_FILE);
    const std::string undo_section = "[Undo]\n";
    const std::size_t cut_at = shipped_text.find(undo_section);
    ASSERT_NE(cut_at, std::string::npos);
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* notice;  // what the notice says of the file
        int rows_from_file;  // the first rows, which the file still gives
    };
    const std::string path = keyboard_file_path();
    const Case cases[] = {
        {"missing", [] {}, "is missing", 0},
        {"a folder", [&] { std::filesystem::create_directory(path); }, "cannot be read (Is a directory)", 0},
        {"random bytes", [&] { testing::write_text_file(path, std::string("\x89\x01[\0\xFF\xFEShortCut=", 14) + "garbage"); },
         "is damaged: 132 of 139 actions have no key in it", 0},
        // Cut short before "Undo": that row and the ones after it are gone, the others are there,
        // with one of them changed by the user.
        {"cut short", [&] {
             std::string text = shipped_text.substr(0, cut_at);
             const std::size_t zoom = text.find("ShortCut='Z'");
             ASSERT_NE(zoom, std::string::npos);
             text.replace(zoom, 12, "ShortCut='K'");
             testing::write_text_file(path, text);
         },
         "is damaged: 12 of 139 actions have no key in it", first_button_row + 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::reset_program_state();
        model::build_button_table();
        std::filesystem::remove_all(path);
        c.make();
        read_keyboard_file();
        for (int row = 0; row < shortcut_row_count; ++row) {
            SCOPED_TRACE(shortcut_rows()[static_cast<std::size_t>(row)].name);
            const bool changed_by_user = row == 45 && c.rows_from_file > 45;  // "Zoom in"
            EXPECT_EQ(key_of(row), changed_by_user ? platform::KeyCode{'K'} : shipped.at(row));
            EXPECT_FALSE(texts(row).description.value_or("").empty());
        }
        const std::vector<std::string>& notices = file_notices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].rfind(std::string("KelvraKeyboard.ini ") + c.notice + "\n", 0), 0u) << notices[0];
    }
    std::filesystem::remove_all(path);
    // Saved, the keys are all in the file again, and nothing more needs saying.
    app::reset_program_state();
    model::build_button_table();
    read_keyboard_file();
    save();
    EXPECT_NE(testing::read_text_file(path).find("[Quit program]\nDescription="), std::string::npos);
    reload();
    EXPECT_TRUE(file_notices().empty());
    EXPECT_EQ(key_of(first_button_row + 51), shipped.at(first_button_row + 51));  // "Quit program"
}

// A file written before the drawing aids' and the window scale's actions existed has no sections
// for them: that is no damage, and they take their shipped keys. A section that is there but lost
// its key still is.
TEST_F(KeyboardFileTest, AFileFromBeforeTheLaterActionsGivesThemTheirShippedKeysWithoutANotice) {
    const std::map<int, platform::KeyCode> shipped = shipped_keys(folder);
    std::string older = testing::read_text_file(KELVRA_KEYBOARD_FILE);
    const std::size_t first = older.find("[Horizontal mirror]\n");
    const std::size_t end = older.find("[Paintbrush choice]\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_LT(first, end);
    older.erase(first, end - first);
    const std::string path = keyboard_file_path();
    testing::write_text_file(path, older);
    reset_setting_cache();
    read_keyboard_file();
    EXPECT_TRUE(file_notices().empty());
    for (int row = 0; row < shortcut_row_count; ++row) {
        SCOPED_TRACE(shortcut_rows()[static_cast<std::size_t>(row)].name);
        EXPECT_EQ(key_of(row), shipped.at(row));
    }
    EXPECT_EQ(settings::shortcut_key_of("Horizontal mirror"), platform::key_ctrl | 'M');
    EXPECT_EQ(settings::shortcut_key_of("Pixel-perfect freehand drawing"),
              platform::key_shift | platform::key_ctrl | 'D');
    EXPECT_EQ(settings::shortcut_key_of("Window scale up"), platform::key_ctrl | 0x6Bu);  // KpadPlus
    // The section of one of them, without its key.
    testing::write_text_file(path, older + "\n[Vertical mirror]\nDescription=mine\n");
    reset_setting_cache();
    read_keyboard_file();
    const std::vector<std::string>& notices = file_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("KelvraKeyboard.ini is damaged: 1 of 139 actions have no key in it\n", 0), 0u)
        << notices[0];
    EXPECT_EQ(settings::shortcut_key_of("Vertical mirror"), platform::key_shift | platform::key_ctrl | 'M');
}

TEST_F(KeyboardFileTest, LivesBesideTheSettingsFile) {
    EXPECT_EQ(keyboard_file_path(), folder.file("KelvraKeyboard.ini"));
    session.backend().exe_path = folder.file("gone/kelvra");  // a program folder that cannot be written
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    EXPECT_EQ(keyboard_file_path(), folder.file("kelvra/KelvraKeyboard.ini"));
    if (previous) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(KeyboardFileTest, IsReadAndWrittenWithTheSettings) {
    testing::write_text_file(keyboard_file_path(), "[Undo]\nShortCut=Ctrl+'u'\n");
    keyboard_file_hooks() = {read_keyboard_file, write_keyboard_file};
    Settings s;
    load_settings(s);
    EXPECT_EQ(model::menu_buttons()[30].left_shortcut, platform::key_ctrl | 'U');
    assign_shortcut_key(first_button_row + 49, platform::key_ctrl | 'Y');  // "Redo"
    ASSERT_EQ(save_settings(s), 0);
    const std::string text = testing::read_text_file(keyboard_file_path());
    EXPECT_NE(text.find("[Undo]\nShortCut=Ctrl+'U'\n"), std::string::npos) << text;
    // The rows the file did not hold are written with the shipped texts.
    EXPECT_NE(text.find("[Redo]\nDescription=Does again what undo took back.\nInfo=Button: Undo / Redo (right click)\n"
                        "ShortCut=Ctrl+'Y'\n"),
              std::string::npos);
}

}  // namespace
}  // namespace kelvra::settings
