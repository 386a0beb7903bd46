/*
 * Plays keys and clicks into the load and save selector and compares the screen, the selector's
 * state and the files on disk with what should follow. Steps and checks are laid down in order and
 * carried out by run(), so a check sees the selector as it stands at that point, while
 * expectations after run() see it closed. Checks that read the screen go through then_screen,
 * which takes the cursor out of the way. The selector's directory, list position and format, and
 * the picture's name and comment, live in shared state that the tests set before opening and read
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/flow_fixture.h"
#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "files/file_io.h"
#include "files/file_list.h"
#include "files/selector_state.h"
#include "model/editing_state.h"
#include "settings/settings.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

using testing::selector_x;
using testing::selector_y;

// The cursor-up key, 0x26, is written out where the tests use it.
constexpr int key_escape = 0x1B, key_return = 0x0D, key_down = 0x28, key_delete = 0x2E, key_backspace = 0x08;

// A list line as the selector draws it: the name in its first 12 characters, in the colours of a
// directory or a file, highlighted or not.
::testing::AssertionResult list_line_shows(int line, const std::string& name, bool directory, bool highlighted) {
    const auto& c = colour::menu_colours();
    // A highlighted file is white on dark and a plain one light on black; a highlighted directory
    // is light on dark and a plain one dark on black. The colours alone therefore tell the four
    // cases apart.
    const std::uint8_t foreground = highlighted ? (directory ? c.menu_light : c.menu_white)
                                                : (directory ? c.menu_dark : c.menu_light);
    const std::uint8_t background = highlighted ? c.menu_dark : c.menu_black;
    // Padding to twelve cells also proves that the rest of a longer, earlier name was wiped. An
    // empty name stands for a fully blank line.
    std::string text = name.substr(0, 12);
    text.resize(12, ' ');
    return testing::shows_text_in(selector_x + 9, selector_y + 90 + 8 * line, text, foreground, background);
}

class SelectorTest : public testing::FlowTest {
protected:
    // While the selector is open the highlighted entry's name stands in the picture's own file
    // name, which is why other tests check that the name comes back afterwards.
    std::string highlighted() const { return model::editing().main_file_name; }
    // Checks with the cursor off the screen.
    void then_screen(std::function<void()> check) {
        // The check is copied into the step because it runs later, when the parameter of this call
        // is gone. The cursor is shown again so that the next steps go on as before.
        then([check] {
            display::hide_cursor_and_preview();
            check();
            display::show_cursor();
        });
    }
    void cancel() { key(key_escape); }
    // The save window, with `format` shown in its list, saves under the name typed into its name
    // field (which proposes ".."; what is typed replaces it); `while_open` checks the window first.
    void save_as(int format, const char* typed, std::function<void()> while_open = {}) {
        // The format has to be set before the window opens, since the window shows the one it
        // finds here.
        files::file_io().selector_format = format;
        press_save();
        if (while_open) then_screen(std::move(while_open));
        // This point lies in the name field, whose text starts at (202, 73). The click must come
        // before the typing, as letters typed in the list search for a name instead.
        click_selector(210, 75);
        type(typed);
        key(key_return);
        run();
        // The request has to be down again before another session is run, as the tests that call
        // save_as in a loop do.
        model::editing().quit_requested = false;
        EXPECT_TRUE(take_errors().empty());
    }
};

TEST_F(SelectorTest, ListsDirectoriesThenFilesAndFiltersThemByFormat) {
    // One letter is enough as content, because the list is filtered by extension and these files
    // are never loaded.
    for (const char* name : {"b.png", "A.PNG", "c.gif", "d.pkm"}) testing::write_text_file(pictures().file(name), "x");
    std::filesystem::create_directory(pictures().path() / "sub");
    press_load();
    // Set inside the check and tested after run(), so the test also notices if the check was never
    // reached.
    bool open = false;
    then_screen([&] {
        open = ui::windows().open;
        EXPECT_TRUE(testing::shows_text(selector_x + 125 + 10, selector_y + 157 + 3, "Load"));
        EXPECT_TRUE(list_line_shows(0, "..", true, true));
        EXPECT_TRUE(list_line_shows(1, "sub", true, false));
        EXPECT_TRUE(list_line_shows(2, "A.PNG", false, false));
        EXPECT_TRUE(list_line_shows(3, "b.png", false, false));
        EXPECT_TRUE(list_line_shows(4, "c.gif", false, false));
        EXPECT_TRUE(list_line_shows(5, "d.pkm", false, false));
        EXPECT_TRUE(testing::shows_text(selector_x + 83, selector_y + 65, "*.*"));
        EXPECT_TRUE(testing::shows_text(selector_x + 202, selector_y + 73, ".."));
    });
    click_selector(17, 78);  // the format scroller's lower arrow: from all formats to PKM
    then_screen([&] {
        EXPECT_EQ(files::file_io().selector_format, 1);
        EXPECT_TRUE(testing::shows_text(selector_x + 83, selector_y + 65, "pkm"));
        EXPECT_TRUE(list_line_shows(2, "d.pkm", false, false));
        EXPECT_TRUE(list_line_shows(3, "", false, false)) << "the lines below the list are cleared";
    });
    cancel();
    run();
    EXPECT_TRUE(open);
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(model::editing().main_file_name, "Untitled.png") << "a cancelled selector leaves the name";
    EXPECT_EQ(files::file_io().target, files::LoadTarget::picture);
}

// The name field of the save window, clicked and typed into, as a user names a new file.
TEST_F(SelectorTest, ASaveGoesUnderTheNameAsTypedInTheFormatItsExtensionNames) {
    struct Case {
        const char* typed;
        int chosen;  // the format the window shows
        const char* written;
        int format;
    };
    constexpr int pkm = 1, gif = 3, bmp = 4, png = 13;
    const Case cases[] = {
        {"walkcycle1.png", png, "walkcycle1.png", png},   // longer than eight characters
        {"sprite.png", png, "sprite.png", png},           // small letters stay small
        {"sprite.gif", png, "sprite.gif", gif},           // the extension picks the format
        {"Tiles.BMP", pkm, "Tiles.BMP", bmp},             // in any case
        {"walk", gif, "walk.gif", gif},                   // no extension: the chosen format's
        {"walk.", gif, "walk.gif", gif},
        {"walk cycle.v2", png, "walk cycle.v2.png", png},  // an extension of no format
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Set before each save, so that finding it false afterwards is the work of that save.
        model::editing().main_modified = true;
        save_as(k.chosen, k.typed);
        const std::string written = pictures().file(k.written);
        // Stops here if the file is missing, since the format test below needs one to read.
        ASSERT_TRUE(std::filesystem::exists(written));
        // Format numbers start at 1 and the table at 0, so PNG, number 13, is entry 12.
        EXPECT_TRUE(files::file_formats()[static_cast<std::size_t>(k.format - 1)].test(written)) << "written as " << k.format;
        EXPECT_EQ(model::editing().main_file_name, k.written);
        EXPECT_EQ(model::editing().main_file_format, k.format);
        EXPECT_EQ(files::file_io().selector_format, k.format) << "the next save window shows the format written";
        EXPECT_FALSE(model::editing().main_modified);
        // Two cases write walk.gif. Removing the first makes the second prove that it wrote a file
        // of its own.
        std::filesystem::remove(written);
    }
}

// A palette saved from the save window goes in the format chosen in its list, which shows each
// palette format apart: PAL and JASC-PAL share ".pal", and a name with it keeps the one chosen.
TEST_F(SelectorTest, APaletteIsSavedInTheFormatChosenForItsExtension) {
    struct Case {
        int chosen;
        const char* shown;  // the list's entry
        const char* typed;
        const char* written;
        int format;
    };
    constexpr int png = 13, pal = 12, gpl = 14, jasc = 15, act = 16, hex = 17;
    // "psp" takes the extension of the format chosen and becomes psp.pal. "dusk.hex" typed with
    // PNG chosen goes out as HEX, because its extension belongs to one format. ".pal" belongs to
    // two, so there the choice in the list decides.
    const Case cases[] = {
        {jasc, "jas", "psp", "psp.pal", jasc},
        {jasc, "jas", "psp2.pal", "psp2.pal", jasc},
        {pal, "pal", "raw.pal", "raw.pal", pal},
        {gpl, "gpl", "dusk", "dusk.gpl", gpl},
        {act, "act", "dusk", "dusk.act", act},
        {png, "png", "dusk.hex", "dusk.hex", hex},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // The list's entry is checked before anything is typed, while it still shows the format
        // chosen.
        save_as(k.chosen, k.typed,
                [&] { EXPECT_TRUE(testing::shows_text(selector_x + 83, selector_y + 65, k.shown)); });
        const std::string written = pictures().file(k.written);
        ASSERT_TRUE(std::filesystem::exists(written));
        // Each palette format is tried on the file and only the one written may accept it. This
        // tells PAL from JASC-PAL, which the extension cannot.
        for (int format : {pal, jasc, gpl, act, hex})
            EXPECT_EQ(files::file_formats()[static_cast<std::size_t>(format - 1)].test(written), format == k.format)
                << format;
        EXPECT_EQ(model::editing().main_file_name, "Untitled.png") << "a palette saved leaves the picture's name";
    }
}

TEST_F(SelectorTest, TheNameFieldScrollsALongNameInsideItsBox) {
    const std::string name = "walk_cycle_of_the_knight.png";
    std::vector<std::uint8_t> beside, beside_while_typing;
    press_save();
    // The box's right edge and the frame beside it, right of the twelve cells from x = 202.
    then_screen([&] { beside = testing::screen_rect(selector_x + 298, selector_y + 71, 8, 11); });
    click_selector(210, 75);
    type(name);
    then_screen([&] {
        beside_while_typing = testing::screen_rect(selector_x + 298, selector_y + 71, 8, 11);
        // The name has 28 characters. Its last eleven, "_knight.png", fill eleven cells and the
        // cursor takes the twelfth.
        EXPECT_TRUE(testing::shows_text(selector_x + 202, selector_y + 73, name.substr(name.size() - 11)))
            << "the end of the name, before the cursor";
    });
    key(key_return);
    run();
    // The strip taken with the long name in the field must equal the one taken before, or text has
    // run over the frame.
    EXPECT_EQ(beside_while_typing, beside);
    EXPECT_EQ(model::editing().main_file_name, name);
    EXPECT_TRUE(std::filesystem::exists(pictures().file(name)));
}

TEST_F(SelectorTest, ANameThatCannotBeUsedIsToldWhyAndStaysInTheFieldToBeMended) {
    press_save();
    click_selector(210, 75);
    type("a/b.png");
    key(key_return);
    then_screen([] { EXPECT_TRUE(testing::error_box_shows("A name cannot hold /")); });
    // This Return answers the error box. The save window below it must still be open with the
    // rejected name.
    key(key_return);
    then_screen([&] {
        EXPECT_TRUE(ui::windows().open) << "the save window is still there";
        EXPECT_TRUE(testing::shows_text(selector_x + 202, selector_y + 73, "a/b.png")) << "and the name in its field";
    });
    // "a/b.png" has seven characters, so six steps back leave "a", and typing "b.png" makes it
    // "ab.png".
    for (int i = 0; i < 6; ++i) key(key_backspace);
    type("b.png");
    key(key_return);
    run();
    // Exactly one message is expected, so the mended name must have been accepted without another.
    EXPECT_EQ(take_errors(), std::vector<std::string>{"A name cannot hold /"});
    EXPECT_TRUE(files::file_formats()[files::png_format_number - 1].test(pictures().file("ab.png")));
}

TEST_F(SelectorTest, AlongDirectoryLineIsShortened) {
    const std::filesystem::path deep = pictures().path() / "a_rather_long_folder_name" / "sprites";
    std::filesystem::create_directories(deep);
    files::selector_state().directory = deep.string();
    press_load();
    then_screen([&] {
        const std::string line = files::directory_line(deep.string());
        // Makes sure that the path is long enough to be shortened; with a short one the check
        // below would show nothing.
        ASSERT_LT(line.size(), deep.string().size());
        EXPECT_TRUE(testing::shows_text(selector_x + 7, selector_y + 43, line));
    });
    cancel();
    run();
}

TEST_F(SelectorTest, TypingFindsANameAndDropsWhatMatchesNothing) {
    for (const char* name : {"SKY.GIF", "SPRITE.PKM", "sunset.png"}) testing::write_text_file(pictures().file(name), "x");
    std::vector<std::string> seen;
    press_load();
    for (const char* text : {"S", "P", "X", "R", "I"}) {
        type(text);
        then([&] { seen.push_back(highlighted()); });
    }
    key(key_down);  // clears the typed text
    type("su");
    then([&] { seen.push_back(highlighted()); });
    cancel();
    run();
    EXPECT_EQ(seen, (std::vector<std::string>{"SKY.GIF", "SPRITE.PKM", "SPRITE.PKM", "SPRITE.PKM", "SPRITE.PKM",
                                              "sunset.png"}));
}

TEST_F(SelectorTest, DeleteAsksFirstAndRemovesFilesAndEmptyDirectories) {
    for (const char* name : {"a.png", "b.png"}) testing::write_text_file(pictures().file(name), "x");
    std::filesystem::create_directory(pictures().path() / "empty");
    std::filesystem::create_directory(pictures().path() / "full");
    testing::write_text_file(pictures().file("full/keep.png"), "x");
    // "..", "empty", "full", "a.png", "b.png"
    press_load();
    key(key_delete);  // ".." is never deleted
    for (int i = 0; i < 4; ++i) key(key_down);
    key(key_delete);
    then_screen([&] {
        EXPECT_TRUE(testing::shows_text(selector_x + 127, selector_y + 107, "Delete"));
        EXPECT_TRUE(testing::shows_text(selector_x + 127, selector_y + 115, "file ?"));
        EXPECT_TRUE(testing::shows_text(selector_x + 127, selector_y + 123, "Yes/No"));
    });
    // The answer no must leave the file, so the same question can be asked again and answered with
    // yes.
    type("n");
    then([&] { EXPECT_TRUE(std::filesystem::exists(pictures().file("b.png"))); });
    key(key_delete);
    type("y");
    then([&] {
        EXPECT_FALSE(std::filesystem::exists(pictures().file("b.png")));
        // "b.png" was the last line, so the highlight has to step back to the new last one.
        EXPECT_EQ(highlighted(), "a.png") << "the highlight stays on the list";
    });
    for (int i = 0; i < 2; ++i) key(0x26);  // up to "empty"
    key(key_delete);
    then_screen([&] {
        EXPECT_TRUE(testing::shows_text(selector_x + 127, selector_y + 107, "Remove"));
        EXPECT_TRUE(testing::shows_text(selector_x + 127, selector_y + 115, "dir. ?"));
    });
    type("Y");
    then([&] {
        EXPECT_FALSE(std::filesystem::exists(pictures().path() / "empty"));
        // "full" has moved up into the line of the directory removed, and the highlight keeps that
        // line.
        EXPECT_EQ(highlighted(), "full");
        EXPECT_TRUE(take_errors().empty());
    });
    key(key_delete);
    type("y");
    then([&] { EXPECT_TRUE(testing::error_box_shows("The folder full cannot be removed: the folder is not empty")); });
    // Closes the error box, so that the selector takes keys again.
    key(key_return);
    then([&] {
        EXPECT_TRUE(std::filesystem::exists(pictures().file("full/keep.png"))) << "a full directory stays";
        EXPECT_EQ(take_errors().size(), 1u);
    });
    cancel();
    run();
    EXPECT_TRUE(std::filesystem::exists(pictures().file("a.png")));
}

TEST_F(SelectorTest, ClicksOnTheHighlightedLineEnterDirectoriesAndBackspaceComesBack) {
    std::filesystem::create_directories(pictures().path() / "sub" / "inner");
    testing::write_text_file(pictures().file("z.png"), "x");
    press_load();
    click_selector(20, 90 + 8 + 4);  // "sub": highlighted
    click_selector(20, 90 + 8 + 4);  // again: entered
    then([&] {
        EXPECT_EQ(files::selector_state().directory, (pictures().path() / "sub").string());
        EXPECT_EQ(highlighted(), "..");
    });
    click_selector(20, 90 + 8 * 8 + 4);  // below the two entries: the last one
    then([&] { EXPECT_EQ(highlighted(), "inner"); });
    key(key_backspace);
    then_screen([&] {
        EXPECT_EQ(files::selector_state().directory, pictures().path().string());
        EXPECT_EQ(highlighted(), "sub") << "the directory just left is highlighted";
        EXPECT_TRUE(list_line_shows(1, "sub", true, true));
    });
    cancel();
    run();
    EXPECT_EQ(files::selector_state().directory, pictures().path().string()) << "the place is kept for the next time";
    // Position 1 is "sub", so the highlight is kept along with the directory after the selector
    // closes.
    EXPECT_EQ(files::selector_state().list_cursor, 1);
}

TEST_F(SelectorTest, TheHighlightedPictureIsPreviewedAfterAPause) {
    // The picture is filled with colour 200, so one pixel at the preview's corner tells whether it
    // is drawn.
    write_picture("small.png", 16, 8, {200});
    std::filesystem::create_directory(pictures().path() / "dir");
    // "..", "dir", "small.png"
    press_load();
    key(key_down);
    key(key_down);
    // The highlight has only just arrived, so the preview must not be there yet.
    then_screen([&] { EXPECT_NE(testing::screen_rect(selector_x + 180, selector_y + 89, 1, 1)[0], 200) << "not yet"; });
    // Lets forty empty batches go by without input, which is the pause that the preview waits for.
    for (int i = 0; i < 40; ++i) backend().end_batch();
    then_screen([&] {
        EXPECT_EQ(testing::screen_rect(selector_x + 180, selector_y + 89, 1, 1)[0], 200);
        // Each number is right-aligned in four places, hence the blanks before 16 and 8.
        EXPECT_TRUE(testing::shows_text(selector_x + 226, selector_y + 55, "  16x   8"));
        EXPECT_EQ(model::editing().main_width, 640) << "the picture's size is put back";
    });
    key(0x26);
    then_screen([&] {
        EXPECT_EQ(testing::screen_rect(selector_x + 180, selector_y + 89, 1, 1)[0], colour::menu_colours().menu_light)
            << "a new highlight clears the preview";
    });
    cancel();
    run();
}

TEST_F(SelectorTest, APreviewWhileSavingKeepsTheCommentBeingSaved) {
    testing::PngLayout other;
    other.width = other.height = 4;
    other.samples.assign(16, 1);
    // Six bytes make two colours of three bytes each, so the sample value 1 used by every pixel
    // has an entry.
    other.palette.assign(6, 50);
    other.comment = "theirs";
    testing::write_png_file(pictures().file("other.png"), other);
    // Set before the window opens, as the comment that the save would write. The previewed file
    // brings a different one, so a mix-up shows.
    model::editing().main_comment = "mine";
    press_save();
    key(key_down);  // "other.png"
    for (int i = 0; i < 40; ++i) backend().end_batch();
    then_screen([&] {
        EXPECT_TRUE(testing::shows_text(selector_x + 226, selector_y + 55, "   4x   4")) << "the preview was shown";
        EXPECT_EQ(model::editing().main_comment, "mine");
        EXPECT_TRUE(testing::shows_text(selector_x + 46, selector_y + 176, "mine"));
    });
    cancel();
    run();
    EXPECT_EQ(model::editing().main_comment, "mine");
}

TEST_F(SelectorTest, MissingAndRemovedDirectoriesLeaveAUsableSelector) {
    std::filesystem::create_directories(pictures().path() / "sub");
    testing::write_text_file(pictures().file("sub/a.png"), "x");
    // Neither "gone" nor "deeper" exists, so the selector has to climb two levels to the pictures'
    // directory.
    files::selector_state().directory = (pictures().path() / "gone" / "deeper").string();
    press_load();
    then([&] { EXPECT_EQ(files::selector_state().directory, pictures().path().string()) << "the nearest one that exists"; });
    click_selector(20, 90 + 8 + 4);
    click_selector(20, 90 + 8 + 4);
    // The directory vanishes while the selector is showing it, so the selector's list is out of
    // date until it is next built.
    then([&] { std::filesystem::remove_all(pictures().path() / "sub"); });
    click_selector(17, 78);  // a new format rebuilds the list of the removed directory
    key(key_down);
    click_selector(20, 94);  // the empty list takes no click
    // Offset and cursor together give the position in the whole list. It must stay 0 when there is
    // nothing to move to.
    then([&] { EXPECT_EQ(files::selector_state().list_offset + files::selector_state().list_cursor, 0); });
    key(key_backspace);
    // Going up must work although the directory being left no longer exists.
    then([&] { EXPECT_EQ(files::selector_state().directory, pictures().path().string()); });
    cancel();
    run();
}

TEST_F(SelectorTest, ADirectoryThatCannotBeEnteredIsRefused) {
    std::filesystem::create_directories(pictures().path() / "sub");
    testing::write_text_file(pictures().file("z.png"), "x");
    press_load();
    click_selector(20, 90 + 8 + 4);
    // Removed between the two clicks: the first one highlighted "sub" and the second tries to
    // enter it.
    then([&] { std::filesystem::remove_all(pictures().path() / "sub"); });
    click_selector(20, 90 + 8 + 4);
    then([&] {
        // Gone, it is taken as a file, which cannot be read either.
        EXPECT_EQ(take_errors(), std::vector<std::string>{"sub cannot be read: it does not exist"});
        // The failed entry leaves the selector in the directory where it was.
        EXPECT_EQ(files::selector_state().directory, pictures().path().string());
    });
    cancel();
    run();
}

TEST_F(SelectorTest, ADriveButtonShowsItsDirectory) {
    // front() may not be called on an empty list, so the test stops here if there is no drive.
    ASSERT_FALSE(files::selector_state().drives.empty());
    EXPECT_EQ(files::selector_state().drives.front().path, "/");
    press_load();
    // The first drive button has its corner at (8, 23), and the 5 aims inside it.
    click_selector(8 + 5, 23 + 5);
    then([&] {
        EXPECT_EQ(files::selector_state().directory, "/");
        // A change of drive starts the new list at its top, whatever was highlighted before.
        EXPECT_EQ(files::selector_state().list_offset + files::selector_state().list_cursor, 0);
    });
    key(key_backspace);  // nothing above the root
    then([&] { EXPECT_EQ(files::selector_state().directory, "/"); });
    cancel();
    run();
}

}  // namespace
}  // namespace kelvra::dialogs
