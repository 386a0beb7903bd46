/*
 * Checks the list behind the file selector: reading and sorting a directory, moving the highlight,
 * finding a name by its first letters and shortening the directory line. The reading tests use the
 * real file system, while the others call functions on hand-made values. A highlight is a pair,
 * the first entry shown and a line on a page of ten, so the highlighted entry is offset + cursor.
 * Where a test walks a table of cases, a trace names the one that fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "files/file_io.h"
#include "files/file_list.h"
#include "support/temp_directory.h"

namespace kelvra::files {
namespace {

// Marks directories with a slash, so one comparison checks kind as well as name and order: a file
// "Sub" would not pass for the directory "Sub/".
std::vector<std::string> names_of(const FileList& list) {
    std::vector<std::string> names;
    for (const FileEntry& e : list.entries) names.push_back(e.is_directory ? e.name + "/" : e.name);
    return names;
}

TEST(FileList, DirectoriesComeFirstThenFilesEachInByteOrder) {
    // Each \xE9 is the single byte 233. Compared as a signed char it would be -23 and come before
    // the letters, so the expected order needs names compared as unsigned bytes.
    std::vector<FileEntry> entries{{"b.png", false}, {"Zoo", true}, {"B.png", false}, {"..", true},
                                   {"a", true},      {"\xE9t\xE9.gif", false}, {"_x.png", false}};
    sort_file_entries(entries);
    std::vector<std::string> names;
    for (const FileEntry& e : entries) names.push_back(e.name);
    // Byte order: capitals before "_" before small letters, and bytes above 127 last.
    EXPECT_EQ(names, (std::vector<std::string>{"..", "Zoo", "a", "B.png", "_x.png", "b.png", "\xE9t\xE9.gif"}));
}

TEST(FileList, ListsEveryDirectoryAndTheFilesOfTheChosenFormat) {
    testing::TempDirectory folder;
    // The content is just "x", so a format can be told only by the end of the name, in either
    // case: "g.png.bak" is listed under 0, which takes all formats, but not as PNG.
    for (const char* name : {"a.png", "B.PNG", "c.gif", "d.scf", "e.sci", "f.pkm", "noext", ".hidden.png", "g.png.bak"})
        testing::write_text_file(folder.file(name), "x");
    std::filesystem::create_directory(folder.path() / "sub.png");
    std::filesystem::create_directory(folder.path() / "Sub");
    // The pipe and the link to nothing have PNG names but belong in no list, while a link to a
    // real file counts as a file. The assertion stops the test if the pipe can't be made, since
    // its absence from the list would then prove nothing.
    ASSERT_EQ(mkfifo(folder.file("pipe.png").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.file("gone.png"), folder.file("broken.png"));
    std::filesystem::create_symlink(folder.file("a.png"), folder.file("link.png"));

    struct Case {
        int format;
        std::vector<std::string> names;
    };
    // Expected for each format, even for 4, which matches none of the files: the format filters
    // files only, and "sub.png" stays a directory.
    const std::vector<std::string> directories{"../", "Sub/", "sub.png/"};
    const Case cases[] = {
        {0, {".hidden.png", "B.PNG", "a.png", "c.gif", "d.scf", "e.sci", "f.pkm", "g.png.bak", "link.png", "noext"}},
        {png_format_number, {".hidden.png", "B.PNG", "a.png", "link.png"}},
        {3, {"c.gif"}},
        {7, {"d.scf", "e.sci"}},
        {4, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        const FileList list = read_file_list(folder.path().string(), k.format);
        std::vector<std::string> expected = directories;
        expected.insert(expected.end(), k.names.begin(), k.names.end());
        EXPECT_TRUE(list.readable);
        EXPECT_EQ(names_of(list), expected);
        // The ".." entry is counted too, so 3 is also the index of the first file.
        EXPECT_EQ(list.directory_count, 3);
    }
}

TEST(FileList, TheRootHasNoParentAndAMissingDirectoryGivesAnEmptyUnreadableList) {
    const FileList root = read_file_list("/", 0);
    EXPECT_TRUE(root.readable);
    // Stops before front(), which is undefined on an empty vector.
    ASSERT_FALSE(root.entries.empty());
    EXPECT_NE(root.entries.front().name, "..");
    testing::TempDirectory folder;
    const FileList missing = read_file_list(folder.file("gone"), 0);
    EXPECT_FALSE(missing.readable);
    EXPECT_TRUE(missing.entries.empty());
}

TEST(FileList, TheHighlightMovesByTheKeys) {
    struct Case {
        const char* name;
        ListPosition from;
        ListMove move;
        int length;
        ListPosition to;
    };
    using M = ListMove;
    // With 25 entries the last offset is 25 - 10 = 15, so {15, 9} is entry 24. A page key first
    // takes the cursor to the edge of the page and only from there scrolls, by 9, which keeps one
    // old line in view: {0, 9} shows entries 0 to 9 and {9, 9} shows 9 to 18. Near an end the step
    // is cut short, as 9 + 9 = 18 becomes 15.
    const Case cases[] = {
        {"down inside the page", {0, 3}, M::down, 25, {0, 4}},
        {"down at the page's end scrolls", {0, 9}, M::down, 25, {1, 9}},
        {"down at the last entry", {15, 9}, M::down, 25, {15, 9}},
        {"down in a short list stops at its end", {0, 2}, M::down, 3, {0, 2}},
        {"down in an empty list", {0, 0}, M::down, 0, {0, 0}},
        {"up scrolls at the top line", {4, 0}, M::up, 25, {3, 0}},
        {"up at the first entry", {0, 0}, M::up, 25, {0, 0}},
        {"page up to the top line", {15, 9}, M::page_up, 25, {15, 0}},
        {"page up again goes back by 9", {15, 0}, M::page_up, 25, {6, 0}},
        {"page up near the start", {6, 0}, M::page_up, 25, {0, 0}},
        {"page up at the first entry", {0, 0}, M::page_up, 25, {0, 0}},
        {"page down to the last line", {0, 2}, M::page_down, 25, {0, 9}},
        {"page down again goes on by 9", {0, 9}, M::page_down, 25, {9, 9}},
        {"page down near the end", {9, 9}, M::page_down, 25, {15, 9}},
        {"page down in a short list", {0, 1}, M::page_down, 4, {0, 3}},
        {"page down at the last entry", {15, 9}, M::page_down, 25, {15, 9}},
        {"end", {0, 0}, M::end, 25, {15, 9}},
        {"end of a short list", {0, 0}, M::end, 4, {0, 3}},
        {"end of an empty list", {0, 0}, M::end, 0, {0, 0}},
        {"home", {15, 9}, M::home, 25, {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ListPosition p = move_highlight(k.from, k.move, k.length);
        EXPECT_EQ(p.offset, k.to.offset);
        EXPECT_EQ(p.cursor, k.to.cursor);
    }
}

TEST(FileList, PlacingClampingAndDeletingKeepTheHighlightOnAnEntry) {
    struct Case {
        const char* name;
        ListPosition got, expected;
    };
    // An entry is placed on the fifth line where the list allows: 12 gives offset 12 - 4 = 8, but
    // 22 would give 18, so the offset stops at 15 and the line is 22 - 15 = 7. The length given to
    // position_after_delete is the one before the deletion: 12 entries become 11, the last offset
    // drops from 2 to 1, and {2, 3} becomes {1, 4}, still index 5, where the next entry now
    // stands.
    const Case cases[] = {
        {"placed on the first page", place_highlight(3, 25), {0, 3}},
        {"placed in a short list", place_highlight(8, 9), {0, 8}},
        {"placed on the fifth line", place_highlight(12, 25), {8, 4}},
        {"placed on the last page", place_highlight(22, 25), {15, 7}},
        {"placed just before the last page", place_highlight(19, 25), {15, 4}},
        {"an offset past the end", clamp_position({40, 3}, 25), {15, 3}},
        {"a line past a short list", clamp_position({0, 9}, 4), {0, 3}},
        {"a negative position", clamp_position({-3, -1}, 25), {0, 0}},
        {"an empty list", clamp_position({2, 5}, 0), {0, 0}},
        {"the last of 12 at the end", position_after_delete({2, 9}, 12), {1, 9}},
        {"the last of a short list", position_after_delete({0, 3}, 4), {0, 2}},
        {"the only entry", position_after_delete({0, 0}, 1), {0, 0}},
        {"inside a list scrolled to its end", position_after_delete({2, 3}, 12), {1, 4}},
        {"inside a list not at its end", position_after_delete({1, 3}, 25), {1, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.got.offset, k.expected.offset);
        EXPECT_EQ(k.got.cursor, k.expected.cursor);
    }
}

TEST(FileList, QuickSearchFindsTheLongestMatchingStart) {
    const std::vector<FileEntry> entries{{"..", true},          {"SPACE", true},      {"SKY.GIF", false},
                                         {"SPRITE.PKM", false}, {"sprite.png", false}, {"MY PIC.PNG", false}};
    struct Case {
        const char* text;
        int find_file_fast;
        int found;
    };
    // The second value narrows the search: 0 takes all entries, 1 files only, 2 directories only,
    // so "S" finds SPACE with 0 but SKY.GIF with 1. The whole text must match, hence -1 for "SPX".
    // A match in the typed case beats an earlier one in another case: "spr" passes over SPRITE.PKM
    // at 3 for sprite.png at 4.
    const Case cases[] = {
        {"S", 0, 1},    {"SP", 0, 1},    {"SPR", 0, 3}, {"SPX", 0, -1}, {"SK", 0, 2},
        {"S", 1, 2},    {"SP", 2, 1},    {"SPR", 2, -1},
        {"MYP", 0, 5},  // spaces in names are skipped
        {"spr", 0, 4},  // as typed first
        {"sPRITE.PN", 0, 4},  // then without regard to case
        {"", 0, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(quick_search(entries, k.text, k.find_file_fast), k.found);
    }
}

TEST(FileList, LongDirectoryLinesKeepTheirStartAndTheirTail) {
    struct Case {
        std::string path, line;
    };
    // A path over 37 characters becomes its first three, "..." and a tail of at most 31, which
    // starts at a slash if it holds one. The third path has 40 characters and its last 31 begin
    // inside "someone", so the tail moves on to "/pictures" and the line has 33. In the last case
    // the tail has no slash, so all 31 stay.
    const Case cases[] = {
        {"/home/ann/pictures", "/home/ann/pictures"},
        {std::string(37, 'a'), std::string(37, 'a')},
        {"/home/someone/pictures/sprites/2024/walk", "/ho.../pictures/sprites/2024/walk"},
        {"/a/bb/ccccccccccccccccccccccccc/ddddd", "/a/bb/ccccccccccccccccccccccccc/ddddd"},
        {"/home/someone/" + std::string(40, 'x'), "/ho..." + std::string(31, 'x')},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        const std::string line = directory_line(k.path);
        EXPECT_EQ(line, k.line);
        EXPECT_LE(line.size(), 37u);
    }
}

}  // namespace
}  // namespace kelvra::files
