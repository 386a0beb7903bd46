/*
 * Pins down how INI text is searched, changed and turned into numbers, and how changed settings
 * travel to disk. The text tests call find_ini_value and store_ini_value on plain strings and need
 * no file. The file tests hand values to the write_setting functions and save them with
 * flush_setting_file. Between the two calls the values wait in a cache that outlives a single
 * test, so each file test calls reset_setting_cache before its first write.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/ini_file.h"
#include "support/temp_directory.h"

namespace kelvra::settings {
namespace {

TEST(IniReading, NamesMatchWithoutRegardToCaseAndBlanksAroundTheEqualsSignAreSkipped) {
    EXPECT_EQ(find_ini_value("[mouse]\nx_sensitivity = 5\n", "Mouse", "X_sensitivity"), "5");
    // Blanks inside the brackets do not count as part of the section name, and the carriage return
    // of a Windows line end does not become part of the value.
    EXPECT_EQ(find_ini_value("[ MOUSE ]\r\nX_sensitivity=7\r\n", "MOUSE", "X_sensitivity"), "7");
}

TEST(IniReading, AValueEndsAtATabALineEndOrAComment) {
    // The blank before the comment stays in the value. Callers notice it: parse_ini_bool takes
    // "YES" but not "yes ".
    EXPECT_EQ(find_ini_value("[A]\nk=yes ;comment\n", "A", "k"), "yes ");
    EXPECT_EQ(find_ini_value("[A]\nk=a\tb\n", "A", "k"), "a");
    EXPECT_EQ(find_ini_value("[A]\nk=a#b\n", "A", "k"), "a");
    EXPECT_EQ(find_ini_value("[A]\nk=a\rb\n", "A", "k"), "a");
}

TEST(IniReading, AnEmptyValueNeverReachesIntoTheNextLine) {
    EXPECT_EQ(find_ini_value("[A]\nk=\nother=5\n", "A", "k"), "");
    // The blank after the equals sign is skipped and the comment ends the value at once, so the
    // result is an empty string. That differs from std::nullopt, which means the key was not
    // found.
    EXPECT_EQ(find_ini_value("[A]\nk= ; nothing here\nother=5\n", "A", "k"), "");
}

TEST(IniReading, KeysAreLookedUpInTheirOwnSectionOutsideComments) {
    const char* text = "; k=commented\n[A]\nk=1\n[B]\n# k=2\nk=3\n";
    EXPECT_EQ(find_ini_value(text, "A", "k"), "1");
    EXPECT_EQ(find_ini_value(text, "B", "k"), "3");
    EXPECT_EQ(find_ini_value(text, "C", "k"), std::nullopt);
    EXPECT_EQ(find_ini_value("[A]\nother=1\n[B]\nk=2\n", "A", "k"), std::nullopt);
    // A "[" followed by a quote is a key name, not a new section.
    EXPECT_EQ(find_ini_value("[A]\nShortCut='['\nk=4\n", "A", "k"), "4");
}

TEST(IniReading, SectionsAndKeysAreRecognisedAtTheStartOfALineOnly) {
    const char* text = "[A]\nDescription=see [B] or set ShortCut=F1\n  ShortCut = F2\n[B]\nk=1\n";
    EXPECT_EQ(find_ini_value(text, "A", "ShortCut"), "F2");
    EXPECT_EQ(find_ini_value(text, "A", "Description"), "see [B] or set ShortCut=F1");
    EXPECT_EQ(find_ini_value(text, "B", "k"), "1");
    // A key whose name ends another key's name is not found inside it.
    EXPECT_EQ(find_ini_value("[A]\nDPShortCut=F3\nShortCut=F4\n", "A", "ShortCut"), "F4");
    // "[B]" stands after other text on its line, so it opens no section and k=2 belongs to C.
    EXPECT_EQ(find_ini_value("[A]\nx [B]\n[C]\nk=2\n", "B", "k"), std::nullopt);
}

TEST(IniReading, LetterCaseIsFoldedForAsciiLettersOnly) {
    // The byte 0xF8 has to match itself exactly while the letters around it are folded. The blank
    // after \xF8 also ends the escape; without it the B, a hex digit, would be read as part of the
    // number.
    EXPECT_EQ(find_ini_value("[90\xF8 BRUSH ROTATION]\nk=1\n", "90\xF8 brush rotation", "K"), "1");
    // In code page 437, 0x82 and 0x90 are e and E with an acute accent: different bytes stay different.
    EXPECT_EQ(find_ini_value("[\x90]\nk=1\n", "\x82", "k"), std::nullopt);
}

TEST(IniWriting, AValueInsideAnotherLineIsNeverReplaced) {
    std::string text = "[A]\nDescription=k=old\nk=1\n";
    store_ini_value(text, "A", "k", "2");
    EXPECT_EQ(text, "[A]\nDescription=k=old\nk=2\n");
    store_ini_value(text, "B", "k", "3");
    // Stores a value that looks like a section header. It follows "n=" on its line, so the lookup
    // of k in B still finds the real section.
    store_ini_value(text, "A", "n", "[B]");
    EXPECT_EQ(find_ini_value(text, "B", "k"), "3");
    EXPECT_EQ(find_ini_value(text, "A", "n"), "[B]");
}

TEST(IniForms, BooleansIntegersAndColours) {
    EXPECT_TRUE(parse_ini_bool("YES"));
    EXPECT_TRUE(parse_ini_bool("True"));
    EXPECT_TRUE(parse_ini_bool("1"));
    EXPECT_FALSE(parse_ini_bool("no"));
    EXPECT_FALSE(parse_ini_bool("2"));
    EXPECT_FALSE(parse_ini_bool("yes "));
    EXPECT_EQ(parse_ini_int("-12abc"), -12);
    EXPECT_EQ(parse_ini_int("+7"), 7);
    EXPECT_EQ(parse_ini_int("abc"), 0);
    EXPECT_EQ(parse_ini_int("99999999999999999999"), 2147483647);
    // Numbers that do not fit are held at the ends of int. The lowest int is written as a
    // subtraction because 2147483648 is too large for an int literal.
    EXPECT_EQ(parse_ini_int("-99999999999999999999"), -2147483647 - 1);
    // Each part is held between 0 and 255 and a missing part counts as 0: 300 becomes 255 in the
    // red byte, -5 becomes 0 and blue is absent, which leaves 255 * 65536.
    EXPECT_EQ(parse_ini_rgb("300,-5"), 255 * 65536);
    EXPECT_EQ(parse_ini_rgb("1,2,3"), 0x010203);
    EXPECT_EQ(parse_ini_rgb(""), 0);
}

TEST(IniWriting, AnExistingKeyKeepsItsPlaceAndTheRestOfItsLine) {
    std::string text = "; my settings\n[Mouse]\nX_sensitivity=5 ; fast\nY_sensitivity=3\n\n[MENU]\nMenu_ratio=1\n";
    // The old value reaches up to the semicolon and so includes the blank, "5 ". Replacing it with
    // "9" therefore closes the gap before the comment. The header keeps the spelling "[Mouse]"
    // although the caller asks for "MOUSE".
    store_ini_value(text, "MOUSE", "X_sensitivity", "9");
    store_ini_value(text, "MOUSE", "Y_sensitivity", "4");
    EXPECT_EQ(text, "; my settings\n[Mouse]\nX_sensitivity=9; fast\nY_sensitivity=4\n\n[MENU]\nMenu_ratio=1\n");
}

TEST(IniWriting, AMissingKeyGoesAfterTheLastLineOfItsSection) {
    std::string text = "[A]\nk=1\n\n[B]\nm=2\n";
    // The new line goes before the empty line that parts the sections, so the gap stays between A
    // and B.
    store_ini_value(text, "A", "n", "3");
    EXPECT_EQ(text, "[A]\nk=1\nn=3\n\n[B]\nm=2\n");
    store_ini_value(text, "B", "o", "4");
    EXPECT_EQ(text, "[A]\nk=1\nn=3\n\n[B]\nm=2\no=4\n");
}

TEST(IniWriting, MissingSectionsAreAppendedInTheOrderWritten) {
    std::string text;
    store_ini_value(text, "MOUSE", "X", "1");
    store_ini_value(text, "MENU", "Y", "2");
    // MOUSE exists by now, so Z joins it instead of starting a second section at the end. An empty
    // line is put before MENU, but none before the first section of an empty text.
    store_ini_value(text, "MOUSE", "Z", "3");
    EXPECT_EQ(text, "[MOUSE]\nX=1\nZ=3\n\n[MENU]\nY=2\n");
    EXPECT_EQ(find_ini_value(text, "MOUSE", "Z"), "3");
}

TEST(IniFiles, WritesReachTheFileOnlyAtTheFlush) {
    testing::TempDirectory folder;
    const std::string path = folder.file("test.ini");
    reset_setting_cache();
    EXPECT_TRUE(write_setting_int("S", "a", path, 12));
    EXPECT_TRUE(write_setting_rgb("S", "c", path, 0x0A0B0C));
    // Both writes returned true, yet the file still reads as empty: true here does not mean that
    // the value is on disk.
    EXPECT_TRUE(testing::read_text_file(path).empty());
    ASSERT_TRUE(flush_setting_file());
    EXPECT_EQ(testing::read_text_file(path), "[S]\na=12\nc=10,11,12\n");
    EXPECT_EQ(read_setting_int("S", "a", path, 0), 12);
    EXPECT_EQ(read_setting_int("S", "missing", path, 77), 77);
    std::string text;
    // False says that the text came from the fallback, which is still copied into the output.
    EXPECT_FALSE(read_setting_text("S", "missing", text, 8, folder.file("absent.ini"), "fallback"));
    EXPECT_EQ(text, "fallback");
    EXPECT_TRUE(read_setting_text("S", "c", text, 4, path));
    EXPECT_EQ(text, "10,");  // at most size - 1 characters
}

TEST(IniFiles, AFileThatCannotBeReplacedIsReported) {
    testing::TempDirectory folder;
    reset_setting_cache();
    // The result of the write is not checked because the missing folder only has to show up at the
    // flush.
    write_setting_int("S", "a", folder.file("missing/test.ini"), 2);
    EXPECT_FALSE(flush_setting_file());
    // A folder in the file's place cannot be replaced; the temporary file does not stay behind.
    std::filesystem::create_directory(folder.path() / "taken.ini");
    // The path changes without a reset, so this also covers moving on to another file after a
    // failed flush.
    write_setting_int("S", "a", folder.file("taken.ini"), 2);
    EXPECT_FALSE(flush_setting_file());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "taken.ini.new"));
}

TEST(IniFiles, SavingKeepsTheFilesModeAndALinkToIt) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // When set, the settings are saved through a symbolic link, and the file behind it must
        // change while the link stays a link.
        bool through_link;
        fs::perms mode;
    };
    const Case cases[] = {
        {"a private file", false, fs::perms::owner_read | fs::perms::owner_write},
        {"a file in a dotfiles folder", true,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDirectory folder;
        fs::create_directory(folder.path() / "dotfiles");
        const std::string real = folder.file("dotfiles/kelvra.ini");
        testing::write_text_file(real, "[S]\na=1 ; mine\n");
        // Set after the file is written, so the umask has no say in it. Under the common umask 022
        // a newly made file would get mode 0644, which differs from both cases, 0600 and 0640.
        fs::permissions(real, c.mode);
        const std::string path = c.through_link ? folder.file("test.ini") : real;
        // A relative link target is resolved from the folder that holds the link, not from the
        // working directory.
        if (c.through_link) fs::create_symlink("dotfiles/kelvra.ini", path);
        reset_setting_cache();
        write_setting_int("S", "a", path, 2);
        ASSERT_TRUE(flush_setting_file());
        EXPECT_EQ(testing::read_text_file(real), "[S]\na=2; mine\n");
        EXPECT_EQ(fs::status(real).permissions(), c.mode);
        if (c.through_link) {
            EXPECT_TRUE(fs::is_symlink(path));
        }
        // Counts the folder of the real file, where only kelvra.ini may be left.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "dotfiles"), fs::directory_iterator{}), 1)
            << "no temporary file stays behind";
    }
}

// The failures do not depend on who runs the test: root may write anywhere, but a file marked
// read-only is still kept, and nobody can make a file below a regular file.
TEST(IniFiles, AFileThatCannotBeWrittenIsReportedAndKeptWhole) {
    namespace fs = std::filesystem;
    testing::TempDirectory folder;
    const std::string read_only = folder.file("read-only.ini");
    testing::write_text_file(read_only, "[S]\na=1\n");
    fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testing::write_text_file(folder.file("blocker"), "a plain file");
    // The link leads below "blocker", which is a regular file, so its target can be neither opened
    // nor created.
    const std::string dangling = folder.file("dangling.ini");
    fs::create_symlink("blocker/kelvra.ini", dangling);
    for (const std::string& path : {read_only, dangling}) {
        SCOPED_TRACE(path);
        // Drops the value left from the failed save, so the second path starts with an empty
        // cache.
        reset_setting_cache();
        write_setting_int("S", "a", path, 2);
        EXPECT_FALSE(flush_setting_file());
    }
    EXPECT_EQ(testing::read_text_file(read_only), "[S]\na=1\n");
    // perms::all covers the nine read, write and execute bits; the mask leaves out set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(fs::status(read_only).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(fs::read_symlink(dangling), "blocker/kelvra.ini");
    EXPECT_EQ(testing::read_text_file(folder.file("blocker")), "a plain file");
    // The three entries are read-only.ini, blocker and the link, which counts although its target
    // does not exist.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 3)
        << "no temporary file stays behind";
}

}  // namespace
}  // namespace kelvra::settings
