/*
 * Plays loading and saving from end to end, on real files in a temporary folder. A FlowsTest first
 * queues a script of clicks, keys and checks, and run() then plays it through the main loop; a
 * lambda given to then() therefore sees the program midway, while the lines after run() see where
 * it ended. The cases of a test share model::editing(), so loops must put back what a round
 * changed, the quit flag above all. The StartUpTest cases queue their script before program_main,
 * which starts the program itself, and two plain tests check the choice of a video mode and the
 * backup's name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "app/flow_fixture.h"
#include "app/load_save_flows.h"
#include "app/program.h"
#include "display/video_modes.h"
#include "files/bmp_format.h"
#include "files/file_io.h"
#include "files/gif.h"
#include "files/lbm.h"
#include "files/pcx_format.h"
#include "files/pkm.h"
#include "files/selector_state.h"
#include "model/editing_state.h"
#include "pages/page_list.h"
#include "platform/platform.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/settings.h"
#include "support/child_run.h"
#include "support/mouse_script.h"
#include "support/named_pipe.h"
#include "support/brush_fixture.h"
#include "support/refused_arrays.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::app {
namespace {

using testing::ChildOutcome;

constexpr int key_escape = 0x1B, key_return = 0x0D, key_down = 0x28;

std::string title_of(const std::string& name) { return name + " - " + platform::program_title; }

// The confirmation box shows this question.
::testing::AssertionResult asks(const std::string& question) {
    // Tested first so that a missing window is reported as such and not as a wrong text.
    if (!ui::windows().open) return ::testing::AssertionFailure() << "no window is open";
    const int length = static_cast<int>(question.size());
    // Works out where a centred box on a 640 x 480 screen puts its question, at 8 pixels a
    // character. "Erase old file ?" has 16 characters: the box is 148 wide and starts at (246,
    // 210), so the text is looked for at (256, 230). On a screen of another size these positions
    // do not hold.
    const int width = std::max(8 * length + 20, 120);
    const int x = (640 - width) / 2, y = (480 - 60) / 2;
    return testing::shows_text(x + width / 2 - 4 * length, y + 20, question);
}

// Uses the page's present width, so the same call stays right after a load has changed the size:
// (1, 1) is index 641 on a 640-wide page and 33 on a 32-wide one. The point is not checked, so it
// must lie inside the page.
std::uint8_t page_pixel(int x, int y) {
    const model::EditingState& s = model::editing();
    return s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x];
}

// Adds the steps these tests share. paint and drop queue their work for the script, but
// name_the_picture acts at once; a test that needs the name set midway has to wrap the call in
// then().
class FlowsTest : public testing::FlowTest {
protected:
    // A picture on the page: a few painted pixels and colours of its own, not yet saved.
    void paint() {
        // The offsets are (0, 0), (1, 1) and (639, 479) of a 640 x 480 page. On a smaller page the
        // last one lies outside the pixels, so a test that has loaded a small picture must make a
        // full-size page before it paints again.
        then([] {
            model::EditingState& s = model::editing();
            s.main_pixels[0] = 5;
            s.main_pixels[641] = 6;
            s.main_pixels[640 * 480 - 1] = 7;
            s.main_palette[5] = {10, 20, 30};
            s.main_palette[6] = {200, 100, 50};
            platform::set_palette(s.main_palette);
            // Pixels written straight into the page pass by the drawing tools, so the unsaved
            // state has to be set by hand; without it a load would have nothing to ask about.
            s.main_modified = true;
        });
    }
    void name_the_picture(const std::string& name) {
        // Sets the directory and the name and nothing else: no file is read or made, and the file
        // format stays what it was.
        model::EditingState& s = model::editing();
        s.main_directory = pictures().path().string();
        s.main_file_name = name;
    }
    void drop(const std::string& path) {
        // One event carries the path, and the batch is closed after it so that the drop reaches
        // the program in a pump of its own, apart from the keys queued next.
        platform::Event e(platform::Event::Kind::drop_files);
        e.files = {path};
        backend().queue(e);
        backend().end_batch();
    }
};

// Saves a page, spoils it in memory and reloads it, so that the pixels and colours found at the
// end can have come from nowhere but the file.
TEST_F(FlowsTest, APictureSavedThroughTheSelectorComesBackOnReload) {
    paint();
    press_save();
    click_selector(210, 75);  // the name field, which proposes the highlighted "..": typing replaces it
    type("art");
    key(key_return);
    then([&] {
        const model::EditingState& s = model::editing();
        EXPECT_FALSE(ui::windows().open);
        EXPECT_EQ(s.main_file_name, "art.png") << "the name as typed with the format's extension";
        EXPECT_FALSE(s.main_modified);
        const testing::DecodedImage saved = testing::read_png_file(pictures().file("art.png"));
        ASSERT_EQ(saved.width, 640);
        ASSERT_EQ(saved.height, 480);
        EXPECT_EQ(saved.samples[0], 5);
        EXPECT_EQ(saved.samples[641], 6);
        // The decoded palette is a flat run of red, green and blue bytes, so entry 5 starts at
        // index 3 * 5 = 15.
        EXPECT_EQ(saved.palette[15], 10);
        EXPECT_EQ(saved.palette[16], 20);
        EXPECT_EQ(backend().titles.back(), title_of("art.png"));
    });
    then([] {
        // Overwrites two values that the save has stored. If the reload did nothing, 99 and (1, 1,
        // 1) would still be there; the unsaved flag makes the reload ask first.
        model::EditingState& s = model::editing();
        s.main_pixels[0] = 99;
        s.main_palette[5] = {1, 1, 1};
        s.main_modified = true;
    });
    press_load(platform::MouseButton::right);
    then([&] { EXPECT_TRUE(asks("Discard unsaved changes ?")); });
    type("y");
    run();
    const model::EditingState& s = model::editing();
    // The three points are those that paint() set through the offsets 0, 641 and 640 * 480 - 1.
    EXPECT_EQ(page_pixel(0, 0), 5);
    EXPECT_EQ(page_pixel(1, 1), 6);
    EXPECT_EQ(page_pixel(639, 479), 7);
    EXPECT_EQ(s.main_palette[5].r, 10);
    EXPECT_EQ(s.main_palette[6].g, 100);
    EXPECT_FALSE(s.main_modified);
    EXPECT_TRUE(take_errors().empty());
}

TEST_F(FlowsTest, WithBackupOnEachReplacedFileKeepsABackupOfItsOwn) {
    struct Case {
        const char* name;
        int format;
        const char* backup;  // null: no backup is made
    };
    // ART.gif after ART.png: the GIF's backup must not take the place of the PNG's.
    const Case cases[] = {{"ART.png", files::png_format_number, "ART.png.BAK"},
                          {"ART.gif", files::gif_format_number, "ART.gif.BAK"},
                          {"keep.BAK", files::png_format_number, nullptr}};
    settings::settings().backup = 1;
    // A backup named by replacing the extension would land on this file, for ART.png and ART.gif
    // alike. Its text is compared again after each round.
    testing::write_text_file(pictures().file("ART.BAK"), "a backup by another program");
    std::map<std::string, std::string> backups;  // what each backup must hold
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The old file is written as a PNG even under the name ART.gif. That does no harm, because
        // the test compares its bytes with the backup's and does not decode it.
        write_picture(k.name, 8, 8, {3});
        const std::string old_bytes = testing::read_text_file(pictures().file(k.name));
        name_the_picture(k.name);
        // The quick save takes its format from the page and not from the name, so the two are set
        // together.
        model::editing().main_file_format = static_cast<std::uint8_t>(k.format);
        paint();
        press_save(platform::MouseButton::right);
        then([&] { EXPECT_TRUE(asks("Erase old file ?")); });
        type("y");
        run();
        EXPECT_NE(testing::read_text_file(pictures().file(k.name)), old_bytes) << "the picture was saved";
        EXPECT_TRUE(take_errors().empty());
        if (k.backup) backups[k.backup] = old_bytes;
        // Looks at the backups of the earlier rounds too: after ART.gif is saved, ART.png.BAK must
        // still hold the old PNG.
        for (const auto& [backup, bytes] : backups)
            EXPECT_EQ(testing::read_text_file(pictures().file(backup)), bytes) << backup;
        EXPECT_EQ(testing::read_text_file(pictures().file("ART.BAK")), "a backup by another program");
        // A set quit flag ends the main loop, so it is cleared before the next round plays its
        // script.
        model::editing().quit_requested = false;
    }
    EXPECT_FALSE(std::filesystem::exists(pictures().file("keep.BAK.BAK"))) << "a backup has no backup of its own";
}

// Makes two saves fail in one script, first through a limit on the size of files and then through
// a path that cannot exist, and checks that the folder holds the same files with the same contents
// afterwards.
TEST_F(FlowsTest, AFailedSaveShowsTheErrorAndLeavesTheOldFileAndItsBackup) {
    settings::settings().backup = 1;
    write_picture("pic.png", 8, 8, {3});
    testing::write_text_file(pictures().file("pic.png.BAK"), "an older backup");
    testing::write_text_file(pictures().file("plain"), "a file, not a directory");
    const std::string old_bytes = testing::read_text_file(pictures().file("pic.png"));
    name_the_picture("pic.png");
    then([] {
        model::EditingState& s = model::editing();
        // Random bytes hardly compress, so the PNG of these 307200 pixels is sure to pass 4096
        // bytes; a plain page might pack into less and be saved.
        for (int i = 0; i < 640 * 480; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(model::random_number());
        s.main_modified = true;
    });
    // Files may not grow past 4 KB: the new picture cannot be written, for root as for anyone.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers the soft limit and keeps the hard one, because a process without privileges may raise
    // its soft limit again but not its hard limit.
    const rlimit small{4096, limit.rlim_max};
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and that error is what the program has to
    // report.
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    // Set from within the script, after the starting files have been written in full.
    then([&] { setrlimit(RLIMIT_FSIZE, &small); });
    press_save(platform::MouseButton::right);
    type("y");
    then([&] {
        // Lifted before anything else, so that the limit covers the first save alone and the
        // second fails for its own reason.
        setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_TRUE(testing::error_box_shows("pic.png cannot be saved: the file would be larger than the system allows"));
    });
    key(key_return);
    then([&] {
        // Takes the first error out of the list, which is why the count after the run is one again
        // and stands for the second save.
        EXPECT_EQ(take_errors().size(), 1u);
        EXPECT_TRUE(model::editing().main_modified);
        // Into a directory that cannot exist: its parent is a file.
        model::editing().main_directory = pictures().file("plain");
    });
    press_save(platform::MouseButton::right);
    then([] { EXPECT_TRUE(testing::error_box_shows("pic.png cannot be saved: a part of its path is not a folder")); });
    key(key_return);
    run();
    // The handler belongs to the whole process and would otherwise stay ignored for the tests that
    // follow.
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(take_errors().size(), 1u);
    EXPECT_EQ(testing::read_text_file(pictures().file("pic.png")), old_bytes);
    EXPECT_EQ(testing::read_text_file(pictures().file("pic.png.BAK")), "an older backup");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(pictures().path())) left.push_back(e.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"pic.png", "pic.png.BAK", "plain"})) << "no temporary file is left";
    EXPECT_EQ(model::editing().main_file_name, "pic.png");
}

// The system refuses every block of a size while the picture is saved with the Save button: a
// block of the picture's size (which the PNG writer does without: it writes the page's rows where
// they are), or of one of its rows (which a writer takes for its work). A save refused memory says
// "Not enough memory!", leaves no temporary file beside the picture and keeps it unsaved.
TEST_F(FlowsTest, ASaveRefusedMemorySaysSoAndKeepsThePictureWithNoFileLeftBehind) {
    // The width is odd so that a row (733 bytes) and a row rounded up to an even length (734) are
    // blocks of different sizes, which the BMP, GIF and PCX cases tell apart.
    constexpr int width = 733, height = 300;
    struct Case {
        const char* name;
        const char* file;
        std::uint8_t format;
        std::size_t refused;
        bool saved;
    };
    // The PNG row refuses blocks of 733 * 300 = 219900 bytes and still expects a saved file; the
    // other rows refuse a single row's block and expect the save to fail.
    const Case cases[] = {
        {"a PNG, without a block of the picture's size", "pic.png", files::png_format_number, width * height, true},
        {"a BMP, without a block of its row", "pic.bmp", 4, width, false},
        {"a GIF, without a block of its row", "pic.gif", 3, width, false},
        {"a PCX, without a block of its even row", "pic.pcx", 5, width + 1, false},
    };
    ASSERT_TRUE(pages::new_main_page(true, width, height));
    model::EditingState& s = model::editing();
    // 733 is no multiple of 251, so successive rows start at different values (0, 231, 211 and so
    // on) and a row written in the wrong place would show.
    for (int i = 0; i < width * height; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(i % 251);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.quit_requested = false;
        name_the_picture(c.file);
        s.main_file_format = c.format;
        s.main_modified = true;
        // An optional lets the script decide when the refusal starts and ends: it is built inside
        // one queued step and destroyed inside a later one.
        std::optional<testing::RefusedArrays> refused;
        bool told = false;
        // Starts right before the save, so that setting up the case is not refused its own memory.
        then([&] { refused.emplace(c.refused, c.refused, testing::RefusedArrays::every_block); });
        press_save(platform::MouseButton::right);
        if (!c.saved) {
            then([&] { told = testing::shows_text(212 + 36, 202 + 3, "Not enough memory!"); });
            key(key_return);
        }
        // Ends the refusal within the script, because the checks after run() allocate too: the
        // decoded PNG has 219900 samples, the very size refused in the first case.
        then([&] { refused.reset(); });
        run();
        // told stays false where the file is saved, as no step sets it there, so this one line
        // also demands that a good save shows no warning.
        EXPECT_EQ(told, !c.saved);
        EXPECT_EQ(take_errors().size(), 0u) << "memory is told in the program's own window";
        EXPECT_FALSE(ui::windows().open);
        EXPECT_EQ(s.main_modified, !c.saved);
        EXPECT_EQ(s.main_width, width);
        EXPECT_EQ(s.main_pixels[width * height - 1], (width * height - 1) % 251);
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(pictures().path())) left.push_back(e.path().filename());
        EXPECT_EQ(left, c.saved ? std::vector<std::string>{c.file} : std::vector<std::string>{});
        if (c.saved) {
            const testing::DecodedImage saved = testing::read_png_file(pictures().file(c.file));
            ASSERT_EQ(saved.samples.size(), static_cast<std::size_t>(width * height));
            // A step of 997 tests 221 of the 219900 pixels, spread over the whole picture.
            for (int i = 0; i < width * height; i += 997) EXPECT_EQ(saved.samples[static_cast<std::size_t>(i)], i % 251);
            // The next round expects an empty folder after its failed save, so this file must not
            // remain.
            std::filesystem::remove(pictures().file(c.file));
        }
    }
}

// Saves 640 x 480 pixels as PI1 and answers the warning once with no and once with yes. The
// refusal goes first because it leaves the name and the format as they were, which its checks rely
// on; the yes changes both.
TEST_F(FlowsTest, ASaveInAFormatThatCannotHoldThePictureSaysWhatItLosesAndAsksFirst) {
    for (const char answer : {'n', 'y'}) {
        SCOPED_TRACE(answer);
        model::EditingState& s = model::editing();
        then([] {
            model::EditingState& page = model::editing();
            // Writes the colours 0 to 39 side by side in row 100. The blank page is colour 0
            // already, so the picture uses 40 colours, the number the question must name.
            for (int x = 0; x < 40; ++x) page.main_pixels[100 * 640 + 300 + x] = static_cast<std::uint8_t>(x);
            page.main_modified = true;
            files::file_io().selector_format = 0;  // the selector starts at the page's format, PNG
        });
        press_save();
        for (int i = 0; i < 5; ++i) click_selector(17, 58);  // the format scroller's upper arrow: PNG to PI1
        // Stops a wrong count of clicks here, where it is easy to understand, and not later as a
        // puzzling file.
        then([] { EXPECT_EQ(files::file_io().selector_format, 8); });
        click_selector(210, 75);
        key(0x08);
        key(0x08);
        type("art");
        key(key_return);
        bool asked = false;
        then([&] {
            asked = testing::shows_message_box("Confirmation", {"PI1 keeps only part of the picture:",
                                                                "320 x 200 of its 640 x 480 pixels,",
                                                                "16 of the 40 colours it uses.", "Save it anyway?"});
        });
        // type() takes a text, so the single character is made into a string of length one.
        type(std::string(1, answer));
        bool quit_asks = false;
        if (answer == 'y') {
            // Asks to quit right after the save. The picture still counts as unsaved, so a
            // question must come up, and Escape then turns the quit down.
            click(220, 463);  // Quit
            then([&] { quit_asks = ui::windows().open && testing::shows_text(240 + 56, 198 + 3, "Quit ?"); });
            key(key_escape);
        }
        run();
        EXPECT_TRUE(asked);
        // Holds for both answers: after no, nothing was written, and after yes, the file lacks
        // part of the picture.
        EXPECT_TRUE(s.main_modified) << "the file does not hold the picture";
        if (answer == 'y') {
            EXPECT_EQ(s.main_file_format, 8);
            EXPECT_EQ(std::filesystem::file_size(pictures().file(s.main_file_name)), 32034u);
            EXPECT_TRUE(quit_asks) << "quitting asks about the picture the file does not hold";
        } else {
            EXPECT_EQ(s.main_file_name, "Untitled.png");
            EXPECT_EQ(s.main_file_format, files::png_format_number);
            EXPECT_TRUE(std::filesystem::is_empty(pictures().path())) << "nothing is written";
        }
        EXPECT_EQ(take_errors().size(), 0u);
        s.quit_requested = false;
    }
}

// Tries a picture that is one side too large for its format. The message must name the picture's
// size and the limit it breaks, and no file may appear.
TEST_F(FlowsTest, ASaveOfAPictureTooLargeForItsFormatSaysTheLimitAndWritesNothing) {
    struct Case {
        const char* name;
        int format, width, height;
        std::vector<std::string> said;
    };
    // One side breaks the limit while the other stays small, so the pages remain cheap: 40000 x 10
    // is 400000 pixels and 2 x 70000 is 140000.
    const Case cases[] = {
        {"wide.pkm", 1, 40000, 10, {"This 40000 x 10 picture is", "too wide for PKM: at most 32767 pixels"}},
        {"high.gif", 3, 2, 70000, {"This 2 x 70000 picture is", "too high for GIF: at most 65535 pixels"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        then([&] {
            // A failed ASSERT_TRUE returns from this lambda and not from the test; the rest of the
            // script would still play, on the old page.
            ASSERT_TRUE(pages::new_main_page(true, k.width, k.height));
            name_the_picture(k.name);
            model::editing().main_file_format = static_cast<std::uint8_t>(k.format);
            model::editing().main_modified = true;
        });
        press_save(platform::MouseButton::right);
        bool said = false;
        then([&] { said = testing::shows_message_box("Warning!", k.said); });
        key(key_return);
        run();
        EXPECT_TRUE(said);
        EXPECT_FALSE(std::filesystem::exists(pictures().file(k.name)));
        // A save that was turned down must leave the flag set, or a later quit would drop the
        // picture without asking.
        EXPECT_TRUE(model::editing().main_modified);
        EXPECT_EQ(take_errors().size(), 0u) << "the limit is said instead of a bare error";
        model::editing().quit_requested = false;
    }
}

// Opening a named pipe to read blocks until someone opens it to write, and /dev/zero has no end. A
// program that opened the one or read the other to its end would hang here instead of failing a
// check.
TEST_F(FlowsTest, APipeOrADeviceIsRefusedWithoutWaitingOnIt) {
    testing::NamedPipe pipe(pictures().file("pipe.gif"));
    const std::string paths[] = {pipe.path(), "/dev/zero"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // The message names the file without its folder: "/dev/zero" becomes "zero".
        const std::string name = path.substr(path.rfind('/') + 1);
        drop(path);
        bool said = false;
        const std::string told = name + " cannot be read: it is " + (path == pipe.path() ? "a named pipe" : "a device") +
                                 ", not a file";
        then([&] { said = testing::error_box_shows(told); });
        key(key_return);
        run();
        EXPECT_TRUE(said);
        EXPECT_EQ(model::editing().main_file_name, "Untitled.png");
        EXPECT_EQ(model::editing().main_width, 640);
        // Compares the whole list, so a second message about the same file would fail the test as
        // well.
        EXPECT_EQ(take_errors(), std::vector<std::string>{told});
        model::editing().quit_requested = false;
    }
}

// Runs through the selector, the reload and the drop, with a no and a yes for each. After no, the
// page, its name and its undo pages must be as before; after yes, the new picture is there as one
// more page.
TEST_F(FlowsTest, UnsavedChangesAreOnlyDiscardedWhenTheUserSaysSo) {
    struct Case {
        const char* how;
        const char* question;
        char answer;
        bool loads;
    };
    // The selector's question has no space before its question mark and the other two have one.
    // asks() looks for the exact text at a place that depends on its length, so the difference
    // matters.
    const Case cases[] = {
        {"load", "Discard unsaved changes?", 'n', false},  {"load", "Discard unsaved changes?", 'y', true},
        {"reload", "Discard unsaved changes ?", 'n', false}, {"reload", "Discard unsaved changes ?", 'y', true},
        {"drop", "Discard unsaved changes ?", 'n', false},   {"drop", "Discard unsaved changes ?", 'y', true},
    };
    write_picture("new.png", 32, 16, {9});
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.how) + " " + k.answer);
        model::EditingState& s = model::editing();
        const std::string how = k.how;
        // A reload reads the file that the page is named after, so the page must carry the name of
        // a file that exists; the other two ways start from a name of their own.
        name_the_picture(how == "reload" ? "new.png" : "old.png");
        paint();
        int pages = 0;
        // Counted inside the script, after paint() has run and before the load, to give the number
        // that the checks below compare with.
        then([&] { pages = s.main_pages.count; });
        if (how == "load") {
            press_load();
            // The highlight starts on "..", and new.png is the one file in the folder, so a single
            // step down reaches it.
            key(key_down);
            key(key_return);
        } else if (how == "reload") {
            press_load(platform::MouseButton::right);
        } else {
            drop(pictures().file("new.png"));
        }
        bool asked = false;
        then([&] { asked = asks(k.question); });
        type(std::string(1, k.answer));
        run();
        EXPECT_TRUE(asked);
        if (k.loads) {
            EXPECT_EQ(s.main_width, 32);
            EXPECT_EQ(page_pixel(0, 0), 9);
            EXPECT_EQ(s.main_file_name, "new.png");
            EXPECT_FALSE(s.main_modified);
            EXPECT_EQ(s.main_pages.count, pages + 1) << "the old picture stays for undo";
        } else {
            EXPECT_EQ(s.main_width, 640);
            EXPECT_EQ(page_pixel(0, 0), 5);
            // After a no the reload case still shows new.png because that was its name from the
            // start.
            EXPECT_EQ(s.main_file_name, how == "reload" ? "new.png" : "old.png");
            EXPECT_EQ(s.main_directory, pictures().path().string());
            EXPECT_TRUE(s.main_modified);
            EXPECT_EQ(s.main_pages.count, pages);
        }
        EXPECT_TRUE(take_errors().empty());
        // Back to a blank 640 x 480 page for the next case.
        if (k.loads) {
            // A loaded page is 32 x 16, too small for the offsets that paint() writes in the next
            // round. The local variable pages does not hide the namespace here, since a name
            // before :: is looked up among namespaces and types.
            pages::new_main_page(true, 640, 480);
        }
        s.quit_requested = false;
    }
}

// Walks back and forth through the undo pages of two pictures and notes at five points which name,
// width and unsaved state the page has. A page that kept the name of the picture loaded last could
// be saved over the wrong file.
TEST_F(FlowsTest, UndoAfterALoadGivesEachPictureItsOwnNameAndUnsavedState) {
    constexpr int undo_button = 30;
    write_picture("A.png", 32, 16, {1});
    write_picture("B.png", 24, 8, {2});
    const std::string b_bytes = testing::read_text_file(pictures().file("B.png"));
    model::EditingState& s = model::editing();
    struct Seen {
        std::string name;
        int width;
        bool modified;
        std::uint8_t stroke_pixel;
    };
    std::vector<Seen> seen;
    // Queues a snapshot. The point (4, 2) lies on the stroke from (2, 2) to (10, 2), so its colour
    // tells the pages apart: 1 in plain A, the fore colour in A with its stroke, 2 in B.
    const auto look = [&] {
        then([&] { seen.push_back({s.main_file_name, s.main_width, s.main_modified, page_pixel(4, 2)}); });
    };
    name_the_picture("A.png");
    // Nothing is unsaved yet, so this reload loads A.png without a question and no answer is
    // queued for it.
    press_load(platform::MouseButton::right);
    testing::drag(backend(), {{2, 2}, {10, 2}});  // a stroke in the fore colour across A
    press_load();
    // Two steps down from "..": past A.png to B.png.
    key(key_down);
    key(key_down);
    key(key_return);
    then([&] { EXPECT_TRUE(asks("Discard unsaved changes?")); });
    type("y");
    look();                                            // B, just loaded
    testing::click_menu_button(backend(), undo_button);
    look();                                            // A with its stroke, not saved
    then([&] { EXPECT_EQ(backend().titles.back(), title_of("A.png")); });
    press_save(platform::MouseButton::right);
    then([&] { EXPECT_TRUE(asks("Erase old file ?")); });
    type("y");
    look();                                            // A with its stroke, saved over A.png
    testing::click_menu_button(backend(), undo_button);
    look();                                            // A as it was, which A.png no longer holds
    // The right button on the undo button goes forward again. Two clicks lead from plain A over A
    // with its stroke to B.
    testing::click_menu_button(backend(), undo_button, platform::MouseButton::right);
    testing::click_menu_button(backend(), undo_button, platform::MouseButton::right);
    look();                                            // B again
    run();
    const std::uint8_t fore = s.fore_colour;
    // The unsaved flag follows what the file on disk holds. A with its stroke is unsaved, then
    // saved; one undo later the page is plain A, which A.png no longer holds, so it counts as
    // unsaved again.
    const std::vector<std::tuple<std::string, int, bool, std::uint8_t>> expected = {
        {"B.png", 24, false, 2}, {"A.png", 32, true, fore}, {"A.png", 32, false, fore},
        {"A.png", 32, true, 1},  {"B.png", 24, false, 2}};
    // The loop below indexes both lists by the same number, so a missing snapshot has to stop the
    // test here.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(std::tie(seen[i].name, seen[i].width, seen[i].modified, seen[i].stroke_pixel), expected[i]);
    }
    EXPECT_EQ(backend().titles.back(), title_of("B.png"));
    EXPECT_TRUE(testing::read_text_file(pictures().file("B.png")) == b_bytes) << "B.png never took A's picture";
    const testing::DecodedImage a = testing::read_png_file(pictures().file("A.png"));
    ASSERT_EQ(a.width, 32);
    // Index 2 * 32 + 4 is the point (4, 2) in the file, the same point that the snapshots read.
    EXPECT_EQ(a.samples[2 * 32 + 4], fore) << "A.png holds the stroke";
}

TEST_F(FlowsTest, TheSparePageKeepsItsOwnUnsavedStateAcrossExchanges) {
    constexpr int spare_page_button = 24;
    write_picture("A.png", 32, 16, {1});
    model::EditingState& s = model::editing();
    name_the_picture("A.png");
    press_load(platform::MouseButton::right);
    testing::click_menu_button(backend(), spare_page_button);
    then([&] {
        EXPECT_EQ(s.main_file_name, "Untitled.png");
        EXPECT_FALSE(s.main_modified);
        EXPECT_FALSE(s.spare_modified);
    });
    testing::drag(backend(), {{2, 2}, {10, 2}});
    testing::click_menu_button(backend(), spare_page_button);
    // The stroke was made on the untitled page, which this second exchange has put back as the
    // spare one.
    then([&] {
        EXPECT_EQ(s.main_file_name, "A.png");
        EXPECT_FALSE(s.main_modified);
        EXPECT_TRUE(s.spare_modified);
    });
    testing::click_menu_button(backend(), spare_page_button);
    run();
    EXPECT_EQ(s.main_file_name, "Untitled.png");
    EXPECT_TRUE(s.main_modified);
    EXPECT_FALSE(s.spare_modified);
    EXPECT_EQ(s.spare_file_name, "A.png");
}

// A fast typist or key repeat brings several keys into one pump of the window system's messages:
// the name field takes every one of them, in order.
TEST_F(FlowsTest, ANameTypedFasterThanTheFieldReadsKeysArrivesWhole) {
    paint();
    press_save();
    click_selector(210, 75);
    key(0x08);
    key(0x08);
    // Queues the press, the character and the release of each key without closing the batch, so
    // that all nine characters and the Return after them arrive together.
    for (char c : std::string_view("walk1.gif")) {
        const int code = c == '.' ? 0xBE : std::toupper(static_cast<unsigned char>(c));
        backend().press_key(code);
        backend().queue({platform::Event::Kind::character, c});
        backend().release_key(code);
    }
    backend().press_key(key_return);
    backend().release_key(key_return);
    // The keys are in the queue already; these empty batches give the program turns in which to
    // work through them and finish the save.
    for (int turn = 0; turn < 20; ++turn) backend().end_batch();
    then([&] {
        EXPECT_FALSE(ui::windows().open);
        EXPECT_EQ(model::editing().main_file_name, "walk1.gif");
        EXPECT_TRUE(std::filesystem::exists(pictures().file("walk1.gif")));
    });
    run();
}

// The terminal closed while a save is under way: the save is finished, file whole and no
// temporary file left, and the program ends at its next pump, with the status of a quit.
TEST_F(FlowsTest, ASaveUnderWayWhenTheTerminalClosesIsFinishedBeforeTheProgramEnds) {
    struct sigaction saved {};
    // Reads the action now set for SIGHUP without changing it, so that it can be put back after
    // the child has run.
    sigaction(SIGHUP, nullptr, &saved);
    // The block runs in a child process, so neither the signal nor the exit ends the test program.
    // SIGHUP is raised between the press and the release of Return, once the save has been asked
    // for. The status must be 0: if the program did not end by itself, the block's last statement
    // would leave with 3. The child writes into the same folder, which lets the checks below read
    // its file.
    EXPECT_EXIT(
        {
            platform::catch_termination_signals();
            paint();
            press_save();
            click_selector(210, 75);
            key(0x08);
            key(0x08);
            type("hup");
            backend().press_key(key_return);
            backend().queue_call([] { std::raise(SIGHUP); });
            backend().release_key(key_return);
            for (int turn = 0; turn < 10; ++turn) backend().end_batch();
            run();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    sigaction(SIGHUP, &saved, nullptr);
    const testing::DecodedImage saved_picture = testing::read_png_file(pictures().file("hup.png"));
    EXPECT_EQ(saved_picture.width, 640);
    EXPECT_EQ(saved_picture.height, 480);
    // Sample 641 is the point (1, 1), which paint() set to 6 in the child.
    EXPECT_EQ(saved_picture.samples[641], 6);
    for (const auto& entry : std::filesystem::directory_iterator(pictures().path()))
        EXPECT_EQ(entry.path().filename(), "hup.png") << "left behind";
}

// Names differ by their case on this system: loading, a name typed in other letters finds the
// only file it can mean; saving, the name typed is the name written.
// Each refusal the system gives a save or a folder is told with its cause, in the program's own
// box over the window that asked, and leaves what was on the disk. They need a full disk and a
// folder the user may not write, so they run in a child of the test process that has them.
TEST_F(FlowsTest, ASaveOntoAFullDiskIsToldAndKeepsTheOldFile) {
    const std::string folder = pictures().path().string();
    // The first function prepares the child and the second is the test proper. The disk of 65536
    // bytes is mounted on the pictures folder, so the old picture is written after that: a mount
    // hides what the folder held before.
    const ChildOutcome outcome = testing::run_in_child([&] { return testing::mount_small_disk(folder, 64 * 1024); }, [&] {
        write_picture("walk.png", 8, 8, {3});
        const std::string old_bytes = testing::read_text_file(pictures().file("walk.png"));
        then([] {
            // Noise, which no PNG packs into the disk's 64 KB.
            model::EditingState& s = model::editing();
            for (int i = 0; i < 640 * 480; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(model::random_number());
            s.main_modified = true;
        });
        press_save();
        click_selector(210, 75);
        type("walk.png");
        key(key_return);
        then([] { EXPECT_TRUE(asks("Erase old file ?")); });
        type("y");
        // The picture is noise of 307200 bytes and cannot fit, so the write fails partway. The box
        // must name the full disk as the cause.
        then([] { EXPECT_TRUE(testing::error_box_shows("walk.png cannot be saved: the disk is full")); });
        key(key_return);
        run();
        EXPECT_EQ(take_errors().size(), 1u);
        // Read while the child still runs, since the mounted disk belongs to it; the parent judges
        // by the outcome alone.
        EXPECT_EQ(testing::read_text_file(pictures().file("walk.png")), old_bytes);
        EXPECT_TRUE(model::editing().main_modified);
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(pictures().path())) left.push_back(e.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"walk.png"}) << "no temporary file is left";
    });
    // A machine that does not allow the mount says nothing about the program, so the test is
    // skipped there and does not fail.
    if (outcome == ChildOutcome::unprepared) GTEST_SKIP() << "no file system of its own could be mounted here";
    EXPECT_EQ(outcome, ChildOutcome::passed);
}

TEST_F(FlowsTest, AFolderThatCannotBeReadOrWrittenIsToldInTheSaveWindow) {
    namespace fs = std::filesystem;
    fs::create_directory(pictures().path() / "locked");
    const ChildOutcome outcome = testing::run_in_child(
        [&] {
            // Readable by all, written by none but its owner; "locked" by none at all.
            fs::permissions(pictures().path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
            // Done while the test still owns the rights to do so, before it becomes an ordinary
            // user.
            fs::permissions(pictures().path() / "locked", fs::perms::none);
            // Without root the test goes on as the owner of the folder, whom the permissions above
            // still let write, so the owner's write bit goes too. Root becomes another user
            // instead, who falls under the rights of the others.
            if (geteuid() != 0)
                fs::permissions(pictures().path(), fs::perms::owner_write, fs::perm_options::remove);
            return testing::become_ordinary_user();
        },
        [&] {
            model::editing().main_modified = true;
            press_save();
            click_selector(20, 90 + 8 + 4);  // "locked": highlighted
            click_selector(20, 90 + 8 + 4);  // and entered
            then([] { EXPECT_TRUE(testing::error_box_shows("The folder locked cannot be opened: permission is denied")); });
            key(key_return);
            then([&] { EXPECT_EQ(files::selector_state().directory, pictures().path().string()) << "the list stays"; });
            click_selector(210, 75);
            type("walk.png");
            key(key_return);
            then([] { EXPECT_TRUE(testing::error_box_shows("walk.png cannot be saved: the folder cannot be written")); });
            key(key_return);
            run();
            // One error for the folder that cannot be opened and one for the save that cannot be
            // written.
            EXPECT_EQ(take_errors().size(), 2u);
            EXPECT_FALSE(fs::exists(pictures().file("walk.png")));
            EXPECT_TRUE(model::editing().main_modified);
        });
    // Put back before the skip below can return from the test: with the folder closed to writing,
    // an ordinary user could not remove what is in it.
    fs::permissions(pictures().path(), fs::perms::owner_all);
    fs::permissions(pictures().path() / "locked", fs::perms::owner_all);
    if (outcome == ChildOutcome::unprepared) GTEST_SKIP() << "the tests cannot give up root here";
    EXPECT_EQ(outcome, ChildOutcome::passed);
}

// Types the same capitals in both windows. The load finds walk.png by them, whereas the save makes
// a second file, WALK.PNG, so the test needs a file system that tells the two names apart.
TEST_F(FlowsTest, ANameTypedInCapitalsLoadsTheSmallLetteredFileAndSavesUnderItsOwnCase) {
    write_picture("walk.png", 32, 16, {9});
    press_load();
    click_selector(210, 75);
    type("WALK.PNG");
    key(key_return);
    then([] {
        EXPECT_EQ(model::editing().main_file_name, "walk.png");
        EXPECT_EQ(model::editing().main_width, 32);
        // Marks the page in memory, so that the two files can be told apart at the end: 4 in the
        // one saved, 9 in the one loaded.
        model::editing().main_pixels[0] = 4;
    });
    press_save();
    click_selector(210, 75);
    type("WALK.PNG");
    key(key_return);
    run();
    EXPECT_EQ(model::editing().main_file_name, "WALK.PNG");
    EXPECT_EQ(testing::read_png_file(pictures().file("WALK.PNG")).samples[0], 4);
    EXPECT_EQ(testing::read_png_file(pictures().file("walk.png")).samples[0], 9) << "the other file is not touched";
    EXPECT_TRUE(take_errors().empty());
}

// Drops the same file at two bad moments, while the selector is open and while a stroke is under
// way. In both cases the load must wait and then happen without a second drop.
TEST_F(FlowsTest, ADroppedFileWaitsForTheWindowToCloseAndTheStrokeToEnd) {
    write_picture("new.png", 32, 16, {9});
    press_load();
    drop(pictures().file("new.png"));
    then([] { EXPECT_EQ(model::editing().main_width, 640) << "not loaded from inside the selector"; });
    key(key_escape);
    then([] {
        EXPECT_EQ(model::editing().main_width, 32);
        // Stands in for a stroke without any mouse events: with entries on the operation stack,
        // the program holds the drop back.
        model::editing().operation_stack.size = 2;  // a stroke under way
    });
    drop(pictures().file("new.png"));
    then([] {
        // Two pages are the first one and the picture of the first drop; a load during the stroke
        // would have made it three.
        EXPECT_EQ(model::editing().main_pages.count, 2) << "not loaded during the stroke";
        model::editing().operation_stack.size = 0;
    });
    // Gives the main loop a turn with the stack empty, in which the waiting drop can be loaded.
    backend().end_batch();
    run();
    EXPECT_EQ(model::editing().main_pages.count, 3);
}

// Offers a text file by drop and through the selector, and a path with too long a name by drop. A
// load that fails must leave the name, the comment, the size and the window title of the picture
// already there.
TEST_F(FlowsTest, AFileThatCannotBeReadLeavesThePictureItsNameAndComment) {
    testing::write_text_file(pictures().file("notes.txt"), "not a picture");
    // 304 bytes in all, over the 255 that the message gives as the limit, so no such file is made;
    // the path alone is dropped.
    const std::string long_name = std::string(300, 'n') + ".png";
    struct Case {
        const char* how;
        std::string path;
        const char* message;
    };
    const char* not_a_picture = "notes.txt cannot be read: it is in none of the formats Kelvra reads";
    const Case cases[] = {{"drop", pictures().file("notes.txt"), not_a_picture},
                          {"load", pictures().file("notes.txt"), not_a_picture},
                          {"drop a name too long to exist", pictures().file(long_name),
                           "A name cannot be longer than 255 bytes"}};
    model::EditingState& s = model::editing();
    for (const Case& k : cases) {
        // The name and the comment are set anew in each round, so a case that lost them cannot
        // spoil the next.
        SCOPED_TRACE(k.how);
        name_the_picture("mine.png");
        s.main_comment = "my comment";
        const std::string how = k.how;
        if (how == "load") {
            press_load();
            key(key_down);
            key(key_return);
        } else {
            drop(k.path);
        }
        bool told = false;
        then([&] { told = testing::error_box_shows(k.message); });
        key(key_return);  // the error box's OK
        run();
        EXPECT_TRUE(told);
        EXPECT_EQ(take_errors(), std::vector<std::string>{k.message});
        EXPECT_EQ(s.main_file_name, "mine.png");
        EXPECT_EQ(s.main_comment, "my comment");
        EXPECT_EQ(s.main_width, 640);
        EXPECT_EQ(backend().titles.back(), title_of("mine.png"));
        s.quit_requested = false;
    }
}

// A GIMP palette of more than 256 colours, chosen in the file selector with any format or with
// GPL shown: the palette takes its first 256, no pixel changes, the picture keeps its name, and
// the status line says what was left out until the mouse moves on.
TEST_F(FlowsTest, AGimpPaletteFromTheSelectorChangesThePaletteAndNoPixel) {
    std::string gpl = "GIMP Palette\r\nName: Ramp\r\n#\r\n";
    // Entry i is (255 - i % 256, i / 256, 9). The first 256 entries have green 0 and the last 44
    // have green 1, so a colour taken from beyond the limit would show in the check of green
    // below.
    for (int i = 0; i < 300; ++i) gpl += std::to_string(255 - i % 256) + "\t" + std::to_string(i / 256) + "\t9\tramp\r\n";
    testing::write_text_file(pictures().file("ramp.gpl"), gpl);
    const std::string note = "Only the first 256 of its 300 colours were read";
    model::EditingState& s = model::editing();
    for (const int shown : {0, 14}) {
        SCOPED_TRACE(shown);
        name_the_picture("mine.png");
        // With nothing unsaved the load asks no question, and the flag found set afterwards must
        // come from the palette.
        s.main_modified = false;
        s.main_pixels[0] = 5;
        s.main_pixels[641] = 200;
        files::file_io().selector_format = shown;
        press_load();
        key(key_down);  // from ".." to the palette
        key(key_return);
        then([&] {
            EXPECT_FALSE(ui::windows().open);
            for (int i = 0; i < 256; ++i) {
                const platform::RgbColour& c = s.main_palette[static_cast<std::size_t>(i)];
                ASSERT_TRUE(c.r == 255 - i && c.g == 0 && c.b == 9) << i;
            }
            EXPECT_EQ(page_pixel(0, 0), 5);
            EXPECT_EQ(page_pixel(1, 1), 200);
            EXPECT_EQ(s.main_file_name, "mine.png");
            EXPECT_EQ(backend().titles.back(), title_of("mine.png"));
            EXPECT_TRUE(s.main_modified) << "the picture no longer matches its file";
            EXPECT_TRUE(testing::status_area_shows(note));
        });
        // A turn without any movement of the mouse, to show that the note does not vanish by
        // itself.
        backend().end_batch();
        then([&] { EXPECT_TRUE(testing::status_area_shows(note)) << "it stays while the mouse does"; });
        backend().move_mouse(300, 200);
        backend().end_batch();
        then([&] {
            // The text at the point reached in the picture: the note is gone.
            EXPECT_TRUE(testing::status_area_shows("X: 300   Y: 200"));
        });
        run();
        EXPECT_TRUE(take_errors().empty());
        s.quit_requested = false;
        // Puts the old colours back; otherwise the second round would find the ramp in place even
        // if its load did nothing.
        s.main_palette = s.default_palette;
    }
}

// A picture of 64 x 40 whose every pixel is a colour from 1 up, never 0.
std::uint8_t cut_pattern(int x, int y) { return static_cast<std::uint8_t>(1 + (7 * x + 13 * y) % 250); }

// Saves a known pattern in six formats, cuts the files short and reloads them. The number of rows
// in the message must be the number of rows on the page that are really right, and the picture
// must count as unsaved.
TEST_F(FlowsTest, ADamagedFileSaysHowManyRowsWereReadAndStaysUnsaved) {
    struct Case {
        const char* name;
        int format;
    };
    const Case cases[] = {{"cut.gif", files::gif_format_number}, {"cut.bmp", files::bmp_format_number}, {"cut.pcx", files::pcx_format_number},
                          {"cut.pkm", files::pkm_format_number}, {"cut.lbm", files::lbm_format_number}, {"cut.png", files::png_format_number}};
    model::EditingState& s = model::editing();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(pages::new_main_page(true, 64, 40));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x) s.main_pixels[y * 64 + x] = cut_pattern(x, y);
        s.main_file_format = static_cast<std::uint8_t>(k.format);
        // Saves directly and without the windows, because the file is just the material for the
        // load being tested.
        ASSERT_EQ(files::save_file(pictures().file(k.name), true), files::file_ok);
        const std::string whole = testing::read_text_file(pictures().file(k.name));
        // A PNG's palette comes before its rows and is most of so small a file: it is cut in its rows.
        const std::size_t rows_start = k.format == files::png_format_number ? whole.find("IDAT") : 0;
        // Keeps six tenths of the file, or, for a PNG, six tenths of what follows the start of its
        // row data. Of 1000 bytes 600 stay; with the rows starting at 400 it would be 400 + 360 =
        // 760.
        testing::write_text_file(pictures().file(k.name),
                                 whole.substr(0, rows_start + (whole.size() - rows_start) * 6 / 10));
        // A blank page of another size replaces the pattern, so whatever of it is found later has
        // been read from the file.
        ASSERT_TRUE(pages::new_main_page(true, 640, 480));
        s.main_modified = false;
        name_the_picture(k.name);
        press_load(platform::MouseButton::right);
        std::string told;
        then([&] {
            const ui::Windows& w = ui::windows();
            // The error box's line, read back as the rows it names; each text tried is drawn over the
            // box, which is put back after it.
            const std::vector<std::uint8_t> box = testing::screen_rect(w.window_x, w.window_y, w.window_width, w.window_height);
            // The number of rows is not known beforehand, so the texts for 0 to 40 rows are tried
            // until one matches what the box shows.
            for (int rows = 0; rows <= 40 && told.empty(); ++rows) {
                const std::string text = std::string(k.name) + " is damaged: " + std::to_string(rows) + " of 40 rows read";
                if (w.open && testing::error_box_shows(text)) told = text;
                for (int y = 0; y < w.window_height; ++y)
                    std::copy_n(box.begin() + y * w.window_width, w.window_width,
                                platform::frame_buffer_row(w.window_y + y) + w.window_x);
            }
        });
        key(key_return);
        run();
        // Without a match there is no number to compare, and the checks below would have no
        // meaning.
        ASSERT_FALSE(told.empty()) << "no message naming the rows read";
        int whole_rows = 0;
        for (int y = 0; y < 40; ++y) {
            bool same = true;
            // A row counts when its 64 pixels are right. A row left at 0 cannot pass, since the
            // pattern starts at 1. The rows are counted wherever they lie, which also suits BMP,
            // whose bottom row usually comes first in the file.
            for (int x = 0; x < 64; ++x) same = same && page_pixel(x, y) == cut_pattern(x, y);
            whole_rows += same;
        }
        // Both bounds are needed: no row at all would mean a failed load, and 40 would mean that
        // the cut had damaged nothing.
        EXPECT_GT(whole_rows, 0);
        EXPECT_LT(whole_rows, 40);
        EXPECT_EQ(told, std::string(k.name) + " is damaged: " + std::to_string(whole_rows) + " of 40 rows read");
        EXPECT_EQ(s.main_width, 64);
        EXPECT_TRUE(s.main_modified) << "a quit asks before the part read is lost";
        EXPECT_EQ(backend().titles.back(), title_of(k.name));
        s.quit_requested = false;
    }
}

// Lets the user agree to discard the changes and then has the file refused, for three files by
// reload and by the selector. The agreement must not cost the picture, which stays on the page and
// stays unsaved.
TEST_F(FlowsTest, AFileThatCannotBeReadSaysWhyAfterTheUserAgreedToDiscard) {
    write_picture("whole.png", 64, 40, {1, 2, 3});
    const std::string whole = testing::read_text_file(pictures().file("whole.png"));
    // Cut before its first row: a PNG cut later keeps its rows as damage.
    testing::write_text_file(pictures().file("short.png"), whole.substr(0, 20));
    // 9999 * 9999 is 99980001 pixels, above the limit of 67108864 that the message names.
    testing::write_blank_png_file(pictures().file("big.png"), 9999, 9999);
    // A palette file refused names the line at fault.
    testing::write_text_file(pictures().file("above.gpl"), "GIMP Palette\nName: x\n1 2 3\n4 5 256\n");
    struct Case {
        const char* name;
        std::string told;
    };
    const Case cases[] = {
        {"short.png", "short.png cannot be read: it ends early"},
        {"big.png", "big.png cannot be read: 9999 x 9999 is too large: at most 67108864 pixels (8192 x 8192)"},
        {"above.gpl", "above.gpl cannot be read: line 4: a component above 255"},
    };
    model::EditingState& s = model::editing();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const bool reload : {true, false}) {
            SCOPED_TRACE(reload ? "reload" : "load");
            // A reload goes by the page's own name, so the page is named after the bad file there;
            // through the selector it keeps a name of its own.
            name_the_picture(reload ? k.name : "mine.png");
            // Can be repeated in each round because a refused file leaves the 640 x 480 page in
            // place.
            paint();
            if (reload) {
                press_load(platform::MouseButton::right);
            } else {
                press_load();
                click_selector(210, 75);  // the name field
                key(0x08);
                key(0x08);
                type(k.name);
                key(key_return);
            }
            type("y");  // discard the unsaved changes
            bool told = false;
            then([&] { told = testing::error_box_shows(k.told); });
            key(key_return);
            run();
            EXPECT_TRUE(told);
            EXPECT_EQ(page_pixel(0, 0), 5) << "the picture stays";
            EXPECT_TRUE(s.main_modified);
            EXPECT_EQ(s.main_file_name, reload ? k.name : "mine.png");
            EXPECT_EQ(take_errors(), std::vector<std::string>{k.told});
            s.quit_requested = false;
        }
    }
}

// Loads a brush through its own window and saves it under another name. The picture's name, size
// and palette must stay out of it, although both kinds of file go through the same selector.
TEST_F(FlowsTest, TheBrushIsLoadedAndSavedUnderItsOwnName) {
    write_picture("brush.png", 4, 3, {1, 2, 3});
    // Gives special shortcut 43 a key of its own; pressing that key further down opens the window
    // that saves the brush.
    settings::keyboard_shortcuts().special_shortcuts[43] = 0x75;  // F6
    name_the_picture("picture.png");
    // The selector remembers a directory for brushes apart from the one for pictures, which the
    // fixture does not set.
    files::selector_state().brush.directory = pictures().path().string();
    model::EditingState& s = model::editing();
    const model::Palette palette = s.main_palette;
    click(114, 462);             // the Brush effects button
    click(165 + 37, 159 + 148);  // its Load button
    then([&] { EXPECT_TRUE(testing::shows_text(testing::selector_x + 115, testing::selector_y + 3, "Load brush")); });
    key(key_down);
    key(key_return);
    then([&] { EXPECT_TRUE(asks("Use the palette of the brush?")); });
    type("n");
    then([&] {
        EXPECT_EQ(s.brush.width, 4);
        EXPECT_EQ(s.brush.height, 3);
        // Pixel 5 is (1, 1) of the 4-wide brush. The colours repeat in threes, and 5 % 3 = 2 picks
        // the third, 3.
        EXPECT_EQ(s.brush.pixels[5], 3);
        EXPECT_EQ(s.brush.handle_x, 2);
        EXPECT_EQ(s.brush.file_name, "brush.png");
        EXPECT_EQ(s.paintbrush.kind, model::paintbrush_colour_brush);
        EXPECT_EQ(s.main_palette[1].r, palette[1].r) << "the picture keeps its palette";
        EXPECT_EQ(s.main_file_name, "picture.png");
        EXPECT_EQ(s.main_width, 640);
    });
    key(0x75);
    click_selector(210, 75);
    type("br");
    key(key_return);
    run();
    const testing::DecodedImage saved = testing::read_png_file(pictures().file("br.png"));
    EXPECT_EQ(saved.width, 4);
    // Twelve samples, 4 x 3, in the order in which write_picture laid them out, so no row was
    // shifted or padded on the way.
    EXPECT_EQ(saved.samples, (std::vector<std::uint8_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(s.brush.file_name, "br.png");
    EXPECT_EQ(s.main_file_name, "picture.png");
    EXPECT_FALSE(std::filesystem::exists(pictures().file("picture.png")));
}

// A brush wider and taller than the page, saved as a BMP while the system refuses a block of the
// brush's row: the "Not enough memory!" window closes over the page as it is, drawn from the page's
// own pixels at the page's own size, and the brush keeps its name.
TEST_F(FlowsTest, ABrushSaveRefusedMemoryClosesItsWindowOverThePageAtItsOwnSize) {
    constexpr int page_width = 17, page_height = 11, brush_width = 733, brush_height = 30;
    ASSERT_TRUE(pages::new_main_page(true, page_width, page_height));
    model::EditingState& s = model::editing();
    // Values from 1 to 13, without 0, so that a blank screen cannot pass for the page in the
    // comparison at the end.
    for (int i = 0; i < page_width * page_height; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(1 + i % 13);
    testing::set_brush(brush_width, brush_height, std::vector<int>(brush_width * brush_height, 9));
    settings::keyboard_shortcuts().special_shortcuts[43] = 0x75;  // F6
    name_the_picture("picture.png");
    files::selector_state().brush.directory = pictures().path().string();
    s.brush.file_name = "brush.bmp";
    // The same number that the memory test above uses for BMP, the format whose writer needs a
    // block of one row.
    s.brush.file_format = 4;
    std::optional<testing::RefusedArrays> refused;
    bool told = false;
    key(0x75);
    click_selector(210, 75);
    type("brush");
    // Starts after the name has been typed, so that opening the selector is not refused memory and
    // the save itself is.
    then([&] { refused.emplace(brush_width, brush_width, testing::RefusedArrays::every_block); });
    key(key_return);
    then([&] {
        told = testing::shows_text(212 + 36, 202 + 3, "Not enough memory!");
        // Checked while the warning is open, when the brush's 733 x 30 must not be in place as the
        // size of the page.
        EXPECT_EQ(s.main_width, page_width) << "the window shows over the page's own size";
    });
    key(key_return);
    then([&] { refused.reset(); });
    run();
    EXPECT_TRUE(told);
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(take_errors().size(), 0u) << "memory is told in the program's own window";
    EXPECT_EQ(s.main_width, page_width);
    EXPECT_EQ(s.main_height, page_height);
    EXPECT_EQ(s.brush.file_name, "brush.bmp");
    EXPECT_EQ(s.main_file_name, "picture.png");
    // Reads the page's corner of the screen back and compares it pixel by pixel, so leftovers of
    // the window or of the brush would show.
    const std::vector<std::uint8_t> shown = testing::screen_rect(0, 0, page_width, page_height);
    EXPECT_EQ(shown, std::vector<std::uint8_t>(s.main_pixels, s.main_pixels + page_width * page_height));
    EXPECT_FALSE(std::filesystem::exists(pictures().file("brush.bmp")));
}

// Lets the backend play the desktop's file chooser: it returns a fixed result and path and records
// what it was asked. Once it reports itself unavailable, the program must open its own selector.
TEST_F(FlowsTest, TheDesktopsChooserIsUsedWhenAskedForAndTheOwnSelectorWithoutIt) {
    settings::settings().os_open_file = 1;
    write_picture("new.png", 32, 16, {9});
    backend().file_dialog_result = platform::FileDialogResult::chosen;
    backend().file_dialog_path = pictures().file("new.png");
    press_load();
    then([&] {
        EXPECT_EQ(model::editing().main_width, 32);
        ASSERT_EQ(backend().file_dialogs.size(), 1u);
        EXPECT_EQ(backend().file_dialogs[0].title, "Load picture");
        EXPECT_EQ(backend().file_dialogs[0].directory, pictures().path().string());
        EXPECT_FALSE(backend().file_dialogs[0].save);
        // The palette files are offered too; JASC-PAL files are PAL files, listed once.
        const std::vector<platform::FileFilter>& filters = backend().file_dialogs[0].filters;
        ASSERT_FALSE(filters.empty());
        // The first filter gathers the patterns of the formats that can be loaded, so a pattern
        // listed twice would show up here as a count of 2.
        const std::vector<std::string>& all = filters[0].patterns;
        for (const char* pattern : {"*.gpl", "*.pal", "*.act", "*.HEX"})
            EXPECT_EQ(std::count(all.begin(), all.end(), pattern), 1) << pattern;
        std::vector<std::string> names;
        for (const platform::FileFilter& f : filters) names.push_back(f.label);
        for (const char* name : {"GPL Files", "PAL Files", "ACT Files", "HEX Files"})
            EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    });
    // The order matters. "out" takes the PNG format of the loaded picture, "out.gif" switches to
    // GIF, and "out.v2" then gets ".gif" added because GIF has become the chosen format.
    for (const char* name : {"out", "out.gif", "out.v2"}) {
        // The path is changed within the script, since setting it directly would leave all three
        // saves with the last name. name is captured by value because the loop has ended by the
        // time the script runs.
        then([&, name] { backend().file_dialog_path = pictures().file(name); });
        press_save();
    }
    then([&] { backend().file_dialog_result = platform::FileDialogResult::unavailable; });
    press_load();
    bool own_selector = false;
    then([&] { own_selector = ui::windows().open; });
    key(key_escape);
    run();
    EXPECT_TRUE(own_selector);
    EXPECT_EQ(testing::read_png_file(pictures().file("out.png")).width, 32) << "no extension: the picture's own";
    EXPECT_TRUE(files::test_gif(pictures().file("out.gif"))) << "a format's extension: that format";
    EXPECT_TRUE(files::test_gif(pictures().file("out.v2.gif"))) << "an extension of no format: the chosen format's added";
    EXPECT_FALSE(std::filesystem::exists(pictures().file("out.v2")));
    EXPECT_EQ(model::editing().main_file_name, "out.v2.gif");
}

// The loaded picture is 320 x 200 and the program starts at 640 x 480, so the new screen size can
// come from nothing but the load.
TEST_F(FlowsTest, AutoSetResolutionGivesThePictureAScreenOfItsSize) {
    settings::settings().auto_set_resolution = 1;
    write_picture("small.png", 320, 200, {4});
    press_load();
    key(key_down);
    key(key_return);
    run();
    EXPECT_EQ(platform::display().screen_width, 320);
    EXPECT_EQ(platform::display().screen_height, 200);
}

TEST(VideoModeChoice, TheFirstModeBigEnoughElseTheLargestThatFits) {
    std::vector<display::VideoMode> modes(5);
    // The order of the list counts: mode 3 stands before the smaller mode 4, so a picture that
    // fits both gets mode 3.
    modes[0].width = 320, modes[0].height = 200;
    modes[1].width = 640, modes[1].height = 480;
    modes[2].width = 800, modes[2].height = 600, modes[2].mode_flags = display::mode_unavailable;
    modes[3].width = 1024, modes[3].height = 768;
    modes[4].width = 640, modes[4].height = 512;
    struct Case {
        int w, h, expected;
    };
    // A mode may fall a little short: 640 x 484 still gets the 480 rows of mode 1, while 640 x 485
    // goes on to mode 3. For 1280 x 1024 nothing is big enough, and mode 3, the largest available,
    // is taken.
    const Case cases[] = {
        {320, 200, 0}, {312, 196, 0}, {330, 200, 1}, {640, 484, 1}, {640, 485, 3},
        {700, 500, 3},  // the unavailable one is passed over
        {1280, 1024, 3},  // none big enough: the largest within reach
        {100, 1000, 4},   // none big enough and none within reach of both: the current mode
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
        // The last argument is the current mode, 4, which is the answer expected when no mode
        // suits.
        EXPECT_EQ(choose_video_mode(modes, k.w, k.h, 4), k.expected);
    }
}

TEST(BackupName, TheWholeNameWithBakAddedAndNoneForABackup) {
    EXPECT_EQ(backup_path("/p/pic.pkm"), "/p/pic.pkm.BAK");
    EXPECT_EQ(backup_path("/p/my.pic.png"), "/p/my.pic.png.BAK");
    EXPECT_EQ(backup_path("/p.d/pic"), "/p.d/pic.BAK");
    EXPECT_EQ(backup_path("/p/pic.BAK"), "");
}

// Derives from ProgramTest and not from FlowTest, whose SetUp starts the program; here
// program_main has to do that.
class StartUpTest : public testing::ProgramTest {};

TEST_F(StartUpTest, APictureNamedOnTheCommandLineIsShownWithItsNameInTheTitle) {
    testing::TempDirectory pictures;
    testing::PngLayout layout;  // 4 bits per pixel, as other programs write small palettes
    layout.width = 20;
    layout.height = 10;
    layout.bit_depth = 4;
    // Pixel i is i % 16 in rows of 20, so the fourth pixel of row 0 is 3 and the first of row 1 is
    // 20 % 16 = 4, the values looked for on the screen below.
    for (int i = 0; i < 200; ++i) layout.samples.push_back(i % 16);
    // Entry c is (16c, 0, 99), so entry 3 must come back with red 48 and blue 99.
    for (int c = 0; c < 16; ++c) layout.palette.insert(layout.palette.end(), {std::uint8_t(16 * c), 0, 99});
    testing::write_png_file(pictures.file("picture.png"), layout);
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    // The picture is named without a folder, so the test moves into its folder to have the name
    // found there. The working directory belongs to the whole process, which is why it is put back
    // afterwards.
    ASSERT_EQ(chdir(pictures.path().c_str()), 0);
    bool shown = false;
    // Queued before program_main, which does not return until the program has ended; the step
    // therefore also asks for the quit.
    backend().queue_call([&] {
        const model::EditingState& s = model::editing();
        shown = s.main_width == 20 && platform::frame_buffer_row(0)[3] == 3 && platform::frame_buffer_row(1)[0] == 4 &&
                s.main_palette[3].r == 48 && s.main_palette[3].b == 99 && !s.main_modified;
        model::editing().quit_requested = true;
    });
    EXPECT_EQ(program_main("picture.png"), 0);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(backend().titles.back(), title_of("picture.png"));
}

TEST_F(StartUpTest, ANamedPipeOnTheCommandLineIsRefusedWithoutWaitingOnIt) {
    testing::TempDirectory pictures;
    testing::NamedPipe pipe(pictures.file("pipe.png"));
    bool said = false;
    // The refusal comes up during the start, so the check and the Return that closes the box must
    // be waiting in the script already.
    backend().queue_call([&] { said = testing::error_box_shows("pipe.png cannot be read: it is a named pipe, not a file"); });
    backend().type_key(key_return);
    backend().queue_call([] { model::editing().quit_requested = true; });
    EXPECT_EQ(program_main(pipe.path()), 0);
    EXPECT_TRUE(said);
    EXPECT_EQ(model::editing().main_width, 640);
}

// Names three unreadable files on the command line in turn and then presses quick save. The page
// must not have taken the name of the refused file, or that save would write a blank picture over
// it.
TEST_F(StartUpTest, APictureNamedOnTheCommandLineThatCannotBeReadLeavesAnUntitledPictureAndSaysWhy) {
    testing::TempDirectory pictures;
    // 16384 * 16384 is 268435456 pixels, four times the limit in the message.
    testing::write_blank_png_file(pictures.file("big16k.png"), 16384, 16384);
    testing::PngLayout layout;
    layout.width = 64;
    layout.height = 40;
    layout.samples.assign(64 * 40, 1);
    layout.palette = {0, 0, 0, 255, 255, 255};
    testing::write_png_file(pictures.file("whole.png"), layout);
    const std::string whole = testing::read_text_file(pictures.file("whole.png"));
    // Cut inside its palette, before the first row: a PNG cut later keeps its rows as damage.
    testing::write_text_file(pictures.file("cut.png"), whole.substr(0, 40));
    testing::write_text_file(pictures.file("notes.txt"), "my notes, not a picture");
    struct Case {
        const char* name;
        const char* told;
    };
    const Case cases[] = {
        {"big16k.png", "big16k.png cannot be read: 16384 x 16384 is too large: at most 67108864 pixels (8192 x 8192)"},
        {"cut.png", "cut.png cannot be read: it ends early"},
        {"notes.txt", "notes.txt cannot be read: it is in none of the formats Kelvra reads"},
    };
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(pictures.path().c_str()), 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // program_main runs once per case in the same process, so the state left by the round
        // before has to go first.
        reset_program_state();
        const std::string bytes = testing::read_text_file(pictures.file(k.name));
        bool told = false;
        std::string name;
        backend().queue_call([&] { told = testing::error_box_shows(k.told); });
        backend().type_key(platform::vk_return);
        backend().end_batch();
        // Reads the name before the save, to show what the failed load itself left behind.
        backend().queue_call([&] { name = model::editing().main_file_name; });
        testing::click_at(backend(), {180, 439}, platform::MouseButton::right);  // the quick save of the Save button
        // If the page did carry the name of the refused file, this answer would let the save go
        // ahead, and the comparison of bytes below would catch it.
        backend().type_key('Y');  // as the user would answer "Erase old file ?" about the named file
        backend().end_batch();
        backend().queue_call([] { model::editing().quit_requested = true; });
        EXPECT_EQ(program_main(k.name), 0);
        EXPECT_TRUE(told);
        EXPECT_EQ(name, "Untitled.png");
        EXPECT_EQ(backend().titles.back(), title_of("Untitled.png"));
        EXPECT_TRUE(testing::read_text_file(pictures.file(k.name)) == bytes) << "the named file is as it was";
        EXPECT_EQ(testing::read_png_file(pictures.file("Untitled.png")).width, 640) << "the save went to Untitled.png";
        // Without this the next round would find an Untitled.png already there, and its check of
        // the saved file could pass on the old one.
        std::filesystem::remove(pictures.file("Untitled.png"));
    }
    ASSERT_EQ(chdir(here), 0);
}

}  // namespace
}  // namespace kelvra::app
