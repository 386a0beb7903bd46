/*
 * Checks where the settings are stored, how the text of KELVRA.INI becomes a Settings value, and
 * how that value is written back. Most tests put a file at settings_path(), drop the cached copy,
 * load into a Settings and compare fields; the saving tests also compare the text on disk or the
 * message handed back. The fake program path decides which folder is tried first, and
 * XDG_CONFIG_HOME or the home folder decides the fallback. The setting cache and the notice list
 * outlive a single load, so they are reset wherever a test must see the file itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <pwd.h>
#include <unistd.h>

#include "platform/headless_backend.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "support/scoped_environment.h"
#include "support/temp_directory.h"

namespace kelvra::settings {
namespace {

// Gives each test its own temporary program folder, so settings_path() never reaches a real user's
// file unless a test points exe_path elsewhere.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.backend().exe_path = folder.file("kelvra");
        reset_setting_cache();
    }
    // Reads text as a fresh start would. The target is a new Settings, so a field that the text
    // does not set shows its default. The cache has to go after the write, or a second call in the
    // same test could still see the earlier file.
    Settings load(const std::string& text) {
        testing::write_text_file(settings_path(), text);
        reset_setting_cache();
        Settings s;
        load_settings(s);
        return s;
    }
    testing::TempDirectory folder;
    platform::HeadlessSession session;
};

TEST_F(SettingsFileTest, LivesInTheProgramFolderWhenItCanBeWritten) {
    EXPECT_EQ(settings_path(), folder.file("KELVRA.INI"));
}

TEST_F(SettingsFileTest, MovesToTheUsersConfigFolderWhenTheProgramFolderCannotBeWritten) {
    session.backend().exe_path = folder.file("gone/kelvra");  // a folder that is not there
    const testing::ScopedEnvironment xdg("XDG_CONFIG_HOME", folder.path().string());
    EXPECT_EQ(settings_path(), folder.file("kelvra/KELVRA.INI"));
    Settings s;
    std::string message;
    EXPECT_EQ(save_settings(s, &message), 0);
    // Falling back because the program folder is absent is normal and gives no message, unlike a
    // KELVRA.INI that is there but cannot be replaced.
    EXPECT_EQ(message, "") << "that is their own place";
    EXPECT_TRUE(std::filesystem::exists(folder.file("kelvra/KELVRA.INI")));
}

TEST_F(SettingsFileTest, WithoutHomeTheUsersFolderComesFromThePasswordDatabase) {
    session.backend().exe_path = folder.file("gone/kelvra");  // a program folder that cannot be written
    // Both variables have to be unset: either one would supply the folder before the password
    // database is asked.
    const testing::ScopedEnvironment no_home("HOME", std::nullopt);
    const testing::ScopedEnvironment no_config("XDG_CONFIG_HOME", std::nullopt);
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string home = user->pw_dir;
    EXPECT_EQ(platform::home_directory(), home);
    // A home of "/" is dropped, because joining it with "/.config" would give "//.config".
    EXPECT_EQ(settings_path(), (home == "/" ? "" : home) + "/.config/kelvra/KELVRA.INI")
        << "not the .config of whatever folder the program was started in";
}

// A KELVRA.INI that cannot be replaced: the settings go to the user's folder, the message says
// where and why, and the next start reads them from there.
TEST_F(SettingsFileTest, SettingsWhoseFileCannotBeWrittenGoToTheUsersFolderAndComeBackFromThere) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* cause;
    };
    // Both relative link targets are resolved from the folder that holds the link.
    // "missing/KELVRA.INI" therefore points into a subfolder that does not exist, and "KELVRA.INI"
    // points at the link itself.
    const Case cases[] = {
        {"a link into a missing folder", [](const std::string& p) { fs::create_symlink("missing/KELVRA.INI", p); },
         "the folder does not exist"},
        {"a loop of links", [](const std::string& p) { fs::create_symlink("KELVRA.INI", p); },
         "its links go round in a loop"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "it is a folder"},
        {"the null device", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
         "it is not an ordinary file"},
        {"a file marked read-only",
         [](const std::string& p) {
             // This file can still be read and holds 5, so reading back 17 proves that the copy in
             // the user's folder wins over it.
             testing::write_text_file(p, "[MISCELLANEOUS]\nUndo_pages=5\n");
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "the file is marked read-only"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new config folder for each case, so that a file saved by the case before cannot
        // satisfy the checks.
        testing::TempDirectory config;
        const testing::ScopedEnvironment xdg("XDG_CONFIG_HOME", config.path().string());
        // Taken before the obstacle is made, so that the path names the file in the program folder
        // throughout the case.
        const std::string own = settings_path();
        // remove_all deletes a link and not what it points to, so the /dev/null case leaves the
        // device alone.
        fs::remove_all(own);
        k.make(own);
        Settings s;
        s.undo_pages = 17;
        std::string message;
        // Saving in the second place counts as success; only the message tells that the place
        // changed.
        EXPECT_EQ(save_settings(s, &message), 0);
        const std::string moved = config.file("kelvra/KELVRA.INI");
        EXPECT_EQ(message, own + " cannot be written: " + k.cause + ". The settings were saved in " + moved + " instead.");
        EXPECT_NE(testing::read_text_file(moved).find("\nUndo_pages=17\n"), std::string::npos);
        // Without this the 17 could come from memory and not from the moved file.
        reset_setting_cache();
        Settings read;
        load_settings(read);
        EXPECT_EQ(read.undo_pages, 17) << "read back from the user's folder";
        fs::remove_all(own);
    }
}

TEST_F(SettingsFileTest, SettingsThatCanBeWrittenNowhereSayWhyForEachPlace) {
    namespace fs = std::filesystem;
    testing::TempDirectory config;
    // An ordinary file named "kelvra" blocks the fallback, since the folder of that name cannot be
    // created over it.
    testing::write_text_file(config.file("kelvra"), "a file where the folder would be");
    const testing::ScopedEnvironment xdg("XDG_CONFIG_HOME", config.path().string());
    fs::create_directory(settings_path());
    std::string message;
    EXPECT_NE(save_settings(Settings{}, &message), 0);
    // The places are listed in the order they are tried, each with its own cause.
    EXPECT_EQ(message, "The settings cannot be saved. " + settings_path() + ": it is a folder. " +
                           config.file("kelvra/KELVRA.INI") + ": a part of its path is not a folder.");
}

TEST_F(SettingsFileTest, AMissingFileOrKeyKeepsTheDefaults) {
    Settings s;
    s.undo_pages = 12;
    // No file exists yet, so the caller's 12 has to survive: loading does not first put the
    // defaults back.
    load_settings(s);
    EXPECT_EQ(s.undo_pages, 12);
    const Settings read = load("[MISCELLANEOUS]\nBackup=yes\n");
    EXPECT_EQ(read.backup, 1);
    EXPECT_EQ(read.full_screen, 1);
    EXPECT_EQ(read.dark_r, 108);
    EXPECT_EQ(read.cursor_aspect, 1);
    EXPECT_EQ(read.coordinates, 1);
}

TEST_F(SettingsFileTest, ReadsEveryForm) {
    // Section and key names match in any case, and blanks around "=" are ignored.
    const Settings s = load(
        "[mouse]\nx_sensitivity = 5\nCursor_aspect=3\n[Menu]\nLight_color=300,-5\nDark_color=1,2,3\n"
        "[MISCELLANEOUS]\nFullScreen=yes ;comment\nDraw_limits=NO\nCoordinates=2\nUndo_pages=10\n");
    EXPECT_EQ(s.x_sensitivity, 5);
    // The file counts from 1 and the field from 0, so 3 is read as 2.
    EXPECT_EQ(s.cursor_aspect, 2);
    // Each colour part is limited to 0 to 255: 300 becomes 255 and -5 becomes 0. The third part is
    // absent and reads as 0, not as the default 168.
    EXPECT_EQ(s.light_r, 255);
    EXPECT_EQ(s.light_g, 0);
    EXPECT_EQ(s.light_b, 0);
    EXPECT_EQ(s.dark_g, 2);
    EXPECT_EQ(s.full_screen, 0);  // the value ends with a blank, so it is not "yes"
    EXPECT_EQ(s.draw_limits, 0);
    EXPECT_EQ(s.coordinates, 0);
    EXPECT_EQ(s.undo_pages, 10);
}

TEST_F(SettingsFileTest, ValuesThatWouldBreakTheProgramAreBroughtIntoRange) {
    const Settings s = load(
        "[MOUSE]\nX_sensitivity=0\nY_sensitivity=9999\nCursor_aspect=7\n[MISCELLANEOUS]\nUndo_pages=-3\n"
        "Coordinates=5\nVertices_per_polygon=1\n");
    EXPECT_EQ(s.x_sensitivity, 1);
    EXPECT_EQ(s.y_sensitivity, 255);
    // Unlike the sensitivities, which move to the nearest end, a cursor aspect out of range takes
    // the default: 7 gives 1, not 2.
    EXPECT_EQ(s.cursor_aspect, 1);
    EXPECT_EQ(s.undo_pages, 1);
    EXPECT_EQ(s.coordinates, 1);
    EXPECT_EQ(s.vertices_per_polygon, 3);
    EXPECT_EQ(load("[MISCELLANEOUS]\nUndo_pages=100000\n").undo_pages, 256);
}

// The window scale: 1 to 8 as read, 0 (the largest that fits) when missing, and anything outside
// brought to the nearest end; what is saved reads back the same, new files and the shipped one
// holding 0.
TEST_F(SettingsFileTest, TheWindowScaleIsReadBroughtIntoRangeAndWrittenBack) {
    struct Case {
        const char* text;
        int scale;
    };
    const Case cases[] = {
        {"[MISCELLANEOUS]\nBackup=yes\n", 0},  {"[MISCELLANEOUS]\nWindow_scale=0\n", 0},
        {"[MISCELLANEOUS]\nWindow_scale=3\n", 3}, {"[miscellaneous]\nwindow_scale = 8\n", 8},
        {"[MISCELLANEOUS]\nWindow_scale=9\n", 8}, {"[MISCELLANEOUS]\nWindow_scale=-2\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(load(c.text).window_scale, c.scale) << c.text;
    EXPECT_EQ(Settings{}.window_scale, 0);
    Settings s;
    s.window_scale = 5;
    ASSERT_EQ(save_settings(s), 0);
    const std::string text = testing::read_text_file(settings_path());
    const std::size_t section = text.find("[MISCELLANEOUS]\n");
    ASSERT_NE(section, std::string::npos);
    // find gives npos, the largest value, when the line is absent, and that would pass here; the
    // next check rules it out.
    EXPECT_GT(text.find("\nWindow_scale=5\n"), section);
    EXPECT_NE(text.find("\nWindow_scale=5\n"), std::string::npos);
    reset_setting_cache();
    Settings read;
    load_settings(read);
    EXPECT_EQ(read.window_scale, 5);
    const std::string shipped = testing::read_text_file(KELVRA_SETTINGS_FILE);
    EXPECT_GT(shipped.find("\nWindow_scale=0\n"), shipped.find("[MISCELLANEOUS]\n"));
    EXPECT_NE(shipped.find("\nWindow_scale=0\n"), std::string::npos);
}

// A settings file that cannot be read or is damaged leaves the defaults, and says so once; a
// file that is fine, or none at all, says nothing.
TEST_F(SettingsFileTest, AnUnreadableOrDamagedFileLeavesTheDefaultsAndIsSaidOnce) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* notice;  // the notice's first line, empty for none
        int undo_pages, light_r, x_sensitivity;
    };
    const std::string path = settings_path();
    // The returned function keeps its own copy of text, because the argument is gone by the time
    // make() runs.
    const auto write = [&](std::string text) { return [&path, text] { testing::write_text_file(path, text); }; };
    // The random bytes contain zeros, so their length is passed explicitly; otherwise the string
    // would end at the first one. When several values lack a number, the notice names the first
    // and counts the rest: Light_color and Undo_pages give "Light_color and 1 more".
    const Case cases[] = {
        {"none", [] {}, "", 64, 168, 3},
        {"fine", write("[MISCELLANEOUS]\nUndo_pages=9\n"), "", 9, 168, 3},
        {"a folder", [&] { std::filesystem::create_directory(path); }, "KELVRA.INI cannot be read (Is a directory)", 64,
         168, 3},
        {"random bytes", write(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)), "KELVRA.INI is damaged or empty", 64,
         168, 3},
        {"empty", write(""), "KELVRA.INI is damaged or empty", 64, 168, 3},
        // Values without a number take their defaults, not 0; the rest of the file is read.
        {"no number", write("[MOUSE]\nX_sensitivity=7\n[MISCELLANEOUS]\nUndo_pages=abc\n"),
         "KELVRA.INI is damaged: Undo_pages has no number", 64, 168, 7},
        {"two without a number", write("[MENU]\nLight_color=grey\n[MISCELLANEOUS]\nUndo_pages=\n"),
         "KELVRA.INI is damaged: Light_color and 1 more have no number", 64, 168, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all, since an earlier case may have left a folder here.
        std::filesystem::remove_all(path);
        c.make();
        reset_setting_cache();
        // Emptied so that the count below covers this load alone.
        file_notices().clear();
        Settings s;
        load_settings(s);
        EXPECT_EQ(s.undo_pages, c.undo_pages);
        EXPECT_EQ(s.light_r, c.light_r);
        EXPECT_EQ(s.x_sensitivity, c.x_sensitivity);
        if (*c.notice == 0) {
            EXPECT_TRUE(file_notices().empty());
        } else {
            ASSERT_EQ(file_notices().size(), 1u);
            // rfind with position 0 matches only at the start, so the notice may go on after the
            // folder line.
            EXPECT_EQ(file_notices()[0].rfind(std::string(c.notice) + "\nin " + folder.path().string() + "/\n", 0), 0u)
                << file_notices()[0];
        }
    }
    std::filesystem::remove_all(path);
}

TEST_F(SettingsFileTest, CursorAspectAndCoordinatesOutsideTheirFileRangeTakeTheDefault) {
    struct Case {
        const char* cursor_aspect;
        const char* coordinates;
        int cursor_aspect_read;
        int coordinates_read;
    };
    // In range, the aspect is the file's number less 1, and coordinates 1 and 2 become 1 and 0.
    // Anything else gives 1 for both, including numbers too large for an int, which must neither
    // wrap into range nor stop at its end.
    const Case cases[] = {
        {"1", "1", 0, 1},
        {"3", "2", 2, 0},
        {"0", "0", 1, 1},
        {"4", "3", 1, 1},
        {"-99999999999", "-2147483647", 1, 1},
        {"99999999999", "2147483647", 1, 1},
    };
    for (const Case& c : cases) {
        const Settings s = load(std::string("[MOUSE]\nCursor_aspect=") + c.cursor_aspect + "\n[MISCELLANEOUS]\nCoordinates=" +
                                c.coordinates + "\n");
        EXPECT_EQ(s.cursor_aspect, c.cursor_aspect_read) << c.cursor_aspect;
        EXPECT_EQ(s.coordinates, c.coordinates_read) << c.coordinates;
    }
}

TEST_F(SettingsFileTest, AFreshFileHasTheSectionsInOrderAndReadsBackTheSame) {
    // Each value differs from its default (64, 1, 1 and 168), so a field that was not saved would
    // show up after reading back.
    Settings s;
    s.undo_pages = 7;
    s.cursor_aspect = 2;
    s.coordinates = 0;
    s.light_r = 200;
    ASSERT_EQ(save_settings(s), 0);
    const std::string text = testing::read_text_file(settings_path());
    std::size_t position = 0;
    for (const char* section : {"[MOUSE]", "[MENU]", "[FILE_SELECTOR]", "[LOADING]", "[MISCELLANEOUS]"}) {
        const std::size_t found = text.find(section);
        ASSERT_NE(found, std::string::npos) << section;
        // The 1 is added for the first section, which may stand at offset 0 while position is
        // still 0.
        EXPECT_GT(found + 1, position) << section << " out of order";
        position = found;
    }
    EXPECT_NE(text.find("\nUndo_pages=7\n"), std::string::npos);
    // Written in the file's own numbering: aspect 2 becomes 3, and coordinates 0 becomes 2.
    EXPECT_NE(text.find("\nCursor_aspect=3\n"), std::string::npos);
    EXPECT_NE(text.find("\nCoordinates=2\n"), std::string::npos);
    EXPECT_NE(text.find("\nLight_color=200,168,168\n"), std::string::npos);
    EXPECT_NE(text.find("\nFullScreen=yes\n"), std::string::npos);
    reset_setting_cache();
    Settings read;
    // Neither the default nor the saved 7, so the check below shows that the file set it.
    read.undo_pages = 1;
    load_settings(read);
    EXPECT_EQ(read.undo_pages, 7);
    EXPECT_EQ(read.cursor_aspect, 2);
    EXPECT_EQ(read.coordinates, 0);
    EXPECT_EQ(read.light_r, 200);
}

TEST_F(SettingsFileTest, SavingKeepsTheUsersCommentsAndKeyOrder) {
    testing::write_text_file(settings_path(), "; mine\n[Mouse]\nY_sensitivity=4 ; slow\nX_sensitivity=2\n");
    Settings s;
    s.x_sensitivity = 6;
    s.y_sensitivity = 8;
    ASSERT_EQ(save_settings(s), 0);
    const std::string text = testing::read_text_file(settings_path());
    // Only the values change: Y stays ahead of X, and the comment stays on its line. The blank
    // before ";" goes, because it counts as part of the old value.
    EXPECT_EQ(text.rfind("; mine\n[Mouse]\nY_sensitivity=8; slow\nX_sensitivity=6\n", 0), 0u) << text;
    // "[Mouse]" was recognised as the mouse section, so no second one was added.
    EXPECT_EQ(text.find("[MOUSE]"), std::string::npos);
}

}  // namespace
}  // namespace kelvra::settings
