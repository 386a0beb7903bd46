/*
 * Checks how files are read and written, from single bytes up to whole pictures loaded and saved
 * by a started program. The early tests use the buffered reader, writer and naming functions
 * directly; the PictureIoTest ones call begin_picture, the row and pixel sinks, load_file and
 * save_file. These calls share the state in file_io(), where the load target, the pixel source and
 * the error persist between calls, so tests set them before a step and put the target back
 * afterwards. Failures are produced by lowering backend().memory, refusing a block, or giving a
 * picture that cannot be written. Each such test then checks that the earlier picture, brush or
 * file is still there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "display/view.h"
#include "files/buffered_io.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/page_memory.h"
#include "support/png_fixture.h"
#include "support/program_fixture.h"
#include "support/refused_arrays.h"
#include "support/screen_reading.h"
#include "support/temp_directory.h"
#include "ui/window.h"

namespace kelvra::files {
namespace {

TEST(BufferedReader, NeverHandsOutStaleBytesAfterTheEnd) {
    testing::TempDirectory folder;
    testing::write_text_file(folder.file("three"), "abc");
    // The reader reports errors through the shared file_io(), not through its own state, so the
    // error is cleared before file_ok is expected below.
    reset_file_io();
    BufferedReader reader(folder.file("three"));
    ASSERT_TRUE(reader.is_open());
    EXPECT_EQ(reader.file_size(), 3);
    EXPECT_EQ(reader.read_byte(), 'a');
    std::uint8_t rest[2];
    EXPECT_TRUE(reader.read_bytes(rest, 2));
    EXPECT_EQ(rest[1], 'c');
    EXPECT_EQ(file_io().file_error, file_ok);
    // The three bytes are used up here. A fourth read has to give 0 and mark the file damaged, not
    // repeat the 'c' still lying in the buffer.
    EXPECT_EQ(reader.read_byte(), 0);
    EXPECT_EQ(file_io().file_error, file_damaged);
    EXPECT_EQ(reader.read_byte(), 0);
    std::uint8_t more[4] = {1, 1, 1, 1};
    EXPECT_FALSE(reader.read_bytes(more, 4));
}

TEST(BufferedReader, ReadsAcrossItsBufferBoundary) {
    testing::TempDirectory folder;
    // Two full buffers and five bytes. The single 'y' at index file_buffer_size is the first byte
    // of the second buffer, so a boundary handled one byte off gives an 'x' in its place.
    std::string text(file_buffer_size * 2 + 5, 'x');
    text[file_buffer_size] = 'y';
    testing::write_text_file(folder.file("long"), text);
    reset_file_io();
    BufferedReader reader(folder.file("long"));
    // Taking one byte less than a buffer leaves exactly one byte in it. The next read_byte empties
    // the buffer and the one after has to refill it.
    std::vector<std::uint8_t> first(file_buffer_size - 1);
    ASSERT_TRUE(reader.read_bytes(first.data(), first.size()));
    EXPECT_EQ(reader.read_byte(), 'x');
    EXPECT_EQ(reader.read_byte(), 'y');
    EXPECT_EQ(file_io().file_error, file_ok);
}

TEST(FileNames, AnyBytesButSlashAndNulUpToTheSystemsLength) {
    struct Case {
        std::string name;
        const char* problem;  // empty when the name can be used
    };
    // The name with a NUL is built with an explicit length of 3, because a plain literal would end
    // at the NUL and be tested as "a". The 255 and 256 byte names lie on the two sides of the
    // limit.
    const Case cases[] = {
        {"walkcycle1.png", ""},
        {"Sprite Sheet (v2).final.PNG", ""},
        {".hidden", ""},
        {std::string(255, 'n'), ""},
        {"", "A name cannot be empty"},
        {"a/b.png", "A name cannot hold /"},
        {std::string("a\0b", 3), "A name cannot hold a NUL byte"},
        {std::string(256, 'n'), "A name cannot be longer than 255 bytes"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(file_name_problem("/pictures", k.name), k.problem);
    }
    // Here the name alone is short enough; it is the sum, 4000 + 100 bytes, that passes 4095.
    EXPECT_EQ(file_name_problem(std::string(4000, 'd'), std::string(100, 'n')),
              "The folder and the name together cannot be longer than 4095 bytes");
}

TEST(FileNames, TheExtensionPicksTheFormatOrTheChosenFormatsIsAdded) {
    struct Case {
        const char* name;
        int chosen;
        const char* saved;
        int format;
    };
    // Format numbers count from one; a format's entry is file_formats()[number - 1].
    constexpr int pkm = 1, gif = 3, scx = 7, png = 13;
    // A known extension wins over the chosen format in either case of letters, and the name stays
    // as typed. An unknown one such as .v2 counts as part of the name, so .pkm is added after it.
    // A trailing dot is reused, not doubled, and the leading dot of .hidden does not start an
    // extension.
    const Case cases[] = {
        {"sprite.gif", png, "sprite.gif", gif},   {"SPRITE.GIF", png, "SPRITE.GIF", gif},
        {"sprite", png, "sprite.png", png},       {"sprite.", gif, "sprite.gif", gif},
        {"sprite.v2", pkm, "sprite.v2.pkm", pkm}, {".hidden", png, ".hidden.png", png},
        {"title.scf", png, "title.scf", scx},     {"title", scx, "title.sc?", scx},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const SaveName saved = name_for_saving(k.name, k.chosen);
        EXPECT_EQ(saved.name, k.saved);
        EXPECT_EQ(saved.format, k.format);
    }
}

TEST(BufferedWriter, ReportsAFileThatCannotBeCreated) {
    testing::TempDirectory folder;
    reset_file_io();
    // The folder "missing" does not exist, so the file cannot be created. close() has to report
    // that too, since a caller may look only at its result.
    BufferedWriter writer(folder.file("missing/out"));
    EXPECT_FALSE(writer.is_open());
    EXPECT_FALSE(writer.close());
    BufferedWriter good(folder.file("out"));
    for (int i = 0; i < 70000; ++i) good.write_byte(static_cast<std::uint8_t>(i));
    // The size is read only after close(), because until then the last bytes may still be in the
    // writer's buffer.
    EXPECT_TRUE(good.close());
    EXPECT_EQ(std::filesystem::file_size(folder.file("out")), 70000u);
}

// Gives each test a freshly started program, which the tests count on to have one page, 640 pixels
// wide.
class PictureIoTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
};

TEST_F(PictureIoTest, BeginPictureRefusesWhatItCannotHoldBeforeAllocatingAnything) {
    struct Case {
        int width, height;
    };
    // A zero side, a negative side, and 65535 x 65535 = 4,294,836,225 pixels, a product that does
    // not fit in a 32-bit int.
    for (const Case c : {Case{0, 5}, Case{5, -1}, Case{65535, 65535}}) {
        // The error outlasts a call, so without this reset the second and third sizes would pass
        // on the first one's error.
        file_io().file_error = file_ok;
        begin_picture(c.width, c.height, 0, png_format_number, true);
        EXPECT_EQ(file_io().file_error, file_unusable) << c.width << "x" << c.height;
        EXPECT_EQ(model::editing().main_pages.count, 1);
        EXPECT_EQ(model::editing().main_width, 640);
        EXPECT_FALSE(file_io().true_colour.rgb);
    }
}

TEST_F(PictureIoTest, ATrueColourPictureTooLargeForMemoryShowsItAndChangesNothing) {
    model::EditingState& s = model::editing();
    const model::Brush& brush = s.brush;
    // The bare address is compared later: the same pointer shows that the brush's buffer was not
    // replaced by the refused load.
    const std::uint8_t* brush_pixels = brush.pixels.get();
    // A 100 x 100 true colour picture needs 3 * 100 * 100 = 30000 bytes beyond the reserve. This
    // leaves 29999, one too few.
    backend().memory = static_cast<std::uint64_t>(model::memory_reserve) + 3 * 100 * 100 - 1;
    for (LoadTarget target : {LoadTarget::picture, LoadTarget::brush}) {
        file_io().target = target;
        file_io().file_error = file_ok;
        bool shown = false;
        // The call is queued ahead of the Enter key, so it looks at the screen while the message
        // box is still up; the key then closes the box and begin_picture returns.
        backend().queue_call([&] { shown = testing::shows_text(212 + 36, 202 + 3, "Not enough memory!"); });
        backend().type_key(0x0D);
        begin_picture(100, 100, 0, png_format_number, true);
        EXPECT_TRUE(shown);
        // The same shortage ends differently by target: a picture load reports file_unusable, a
        // brush load file_no_memory.
        EXPECT_EQ(file_io().file_error, target == LoadTarget::picture ? file_unusable : file_no_memory);
        EXPECT_EQ(s.main_pages.count, 1);
        EXPECT_EQ(s.main_width, 640);
        EXPECT_EQ(brush.pixels.get(), brush_pixels);
        EXPECT_FALSE(file_io().needs_reduction);
    }
    file_io().target = LoadTarget::picture;
    // With the one missing byte added, the same call has to succeed, which pins the limit to the
    // exact byte.
    backend().memory += 1;
    file_io().file_error = file_ok;
    begin_picture(100, 100, 0, png_format_number, true);
    ASSERT_EQ(file_io().file_error, file_ok);
    EXPECT_TRUE(file_io().needs_reduction);
    EXPECT_EQ(s.main_width, 100);
    // Zero-filled, so that pixels a cut file never delivers are black.
    const std::uint8_t* rgb = file_io().true_colour.rgb.get();
    EXPECT_TRUE(std::all_of(rgb, rgb + 3 * 100 * 100, [](std::uint8_t v) { return v == 0; }));
}

TEST_F(PictureIoTest, WithoutMemoryForThePictureTheLoadSaysSoAndKeepsThePicture) {
    testing::PngLayout png;
    png.width = 700;
    png.height = 500;
    png.samples.assign(700 * 500, 3);
    png.palette.assign(3 * 4, 200);
    const std::string path = program_folder().file("big.png");
    testing::write_png_file(path, png);
    model::EditingState& s = model::editing();
    // A marked pixel, drawn to the screen now, lets the end of the test tell the old picture from
    // a blank or half-loaded one, both in memory and on screen.
    s.main_pixels[123] = 45;
    display::redraw_views();
    // Copied before the load, so that a palette already overwritten by the file's grey 200 entries
    // would show.
    const model::Palette palette = s.main_palette;
    backend().memory = 600000;  // room for the two pages there are, not for a third this size

    bool shown = false;
    backend().queue_call([&] { shown = testing::shows_text(212 + 36, 202 + 3, "Not enough memory!"); });
    backend().type_key(0x0D);
    EXPECT_EQ(load_file(path, true), file_unusable);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ui::windows().open);
    // The shortage is told in its own message box and must not also be recorded as an ordinary
    // error.
    EXPECT_TRUE(take_errors().empty());
    EXPECT_EQ(s.main_width, 640);
    EXPECT_EQ(s.main_pages.count, 1);
    EXPECT_EQ(s.main_pixels[123], 45);
    EXPECT_EQ(s.main_palette[0].r, palette[0].r);
    EXPECT_EQ(screen(123, 0), 45) << "the picture is on screen again";
}

TEST_F(PictureIoTest, ABrushWhoseSmearBufferWouldNotFitInMemoryIsRefused) {
    // One row of a million pixels: the smear buffer beside it is 127 rows of that, 127 MB.
    testing::PngLayout png;
    png.width = 1000000;
    png.height = 1;
    png.samples.assign(static_cast<std::size_t>(png.width), 1);
    png.palette.assign(3 * 2, 100);
    const std::string path = program_folder().file("wide.png");
    testing::write_png_file(path, png);
    // 64 MB holds the million pixels of the brush itself but not the 127 MB smear buffer, so the
    // refusal has to come from counting both.
    backend().memory = 64 << 20;
    const model::Brush& brush = model::editing().brush;
    const std::uint8_t* old_brush = brush.pixels.get();
    bool shown = false;
    backend().queue_call([&] { shown = testing::shows_text(212 + 36, 202 + 3, "Not enough memory!"); });
    backend().type_key(0x0D);
    file_io().target = LoadTarget::brush;
    EXPECT_EQ(load_file(path, false), file_no_memory);
    // The target is shared state; left on brush, it would send later loads to the brush.
    file_io().target = LoadTarget::picture;
    EXPECT_TRUE(shown);
    EXPECT_EQ(brush.pixels.get(), old_brush) << "the brush there was stays";
    EXPECT_EQ(brush.width, 1);
    // The limit is raised again before the smear buffer of the kept brush is measured against the
    // memory available.
    backend().memory = 512ull << 20;
    EXPECT_LE(static_cast<std::int64_t>(model::editing().smear_width) * model::editing().smear_height,
              model::available_memory());
}

TEST_F(PictureIoTest, AReadRefusedABlockOnceItsPageIsMadeGivesThePageBackAndSaysSo) {
    // A BMP of 733 x 20: its reader takes a row of 736 bytes after the new page is made, and the
    // system refuses it.
    std::string bmp(54 + 1024 + 736 * 20, '\0');
    // Writes the value with its lowest byte first, as BMP headers need: 733 is 0x2DD and becomes
    // DD 02 00 00.
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    // The pixels begin after 54 bytes of headers and a palette of 256 entries of 4 bytes, at 1078.
    put32(10, 54 + 1024);
    put32(14, 40);
    put32(18, 733);
    put32(22, 20);
    bmp[26] = 1;
    // Eight bits a pixel makes a row 733 bytes, padded to a multiple of four: 736.
    bmp[28] = 8;
    const std::string path = program_folder().file("rows.bmp");
    testing::write_text_file(path, bmp);
    model::EditingState& s = model::editing();
    s.main_pixels[123] = 45;
    display::redraw_views();
    const int pages = s.main_pages.count;
    bool shown = false;
    backend().queue_call([&] { shown = testing::shows_text(212 + 36, 202 + 3, "Not enough memory!"); });
    backend().type_key(0x0D);
    {
        // The refusal lasts only for this block, so the second load_file further down gets its
        // row.
        testing::RefusedArrays refused(736, 736, testing::RefusedArrays::every_block);
        EXPECT_EQ(load_file(path, true), file_unusable);
        // Shows that the load failed on the refused block and not on a mistake in the hand-made
        // header.
        EXPECT_GT(refused.refusals(), 0);
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(take_errors().empty());
    // The new page had already been made when the row was refused, so an unchanged count means it
    // was taken off again.
    EXPECT_EQ(s.main_pages.count, pages);
    EXPECT_EQ(s.main_width, 640);
    EXPECT_EQ(s.main_pixels[123], 45);
    EXPECT_EQ(screen(123, 0), 45);
    EXPECT_EQ(load_file(path, true), file_ok) << "and it loads once memory is there";
    EXPECT_EQ(s.main_width, 733);
}

TEST_F(PictureIoTest, AReaderThatGivesUpOnceThePageIsMadeKeepsItAsDamagedWithTheOldPictureToUndo) {
    model::EditingState& s = model::editing();
    // Set to something other than the PKM the reader announces, so that the format check below can
    // tell the two apart.
    s.main_file_format = png_format_number;
    s.main_pixels[0] = 7;
    constexpr int pkm = 1;
    // Stands in for a format's reader that makes a 20 x 10 page, delivers one row starting with a
    // 5 and then fails.
    const auto gives_up = [](const std::string&) {
        begin_picture(20, 10, 200, pkm, false);
        const std::uint8_t row[20] = {5};
        row_sink(0, row, 20);
        file_io().file_error = file_unusable;
    };
    // The reader said file_unusable, but the page already exists, so read_file_as turns it into
    // file_damaged and keeps what arrived.
    EXPECT_EQ(read_file_as(program_folder().file("cut.pkm"), true, pkm, gives_up), file_damaged);
    EXPECT_EQ(s.main_width, 20);
    EXPECT_EQ(s.main_pixels[0], 5);
    EXPECT_EQ(s.main_file_format, pkm) << "a save never writes the old format under the new size";
    ASSERT_EQ(s.main_pages.count, 2);
    // Page 1 is the picture from before, still 640 wide and with its marked 7, ready for undo.
    EXPECT_EQ(s.main_pages.pages[1].width, 640);
    EXPECT_EQ(model::page_pixels_at(s.main_pages, 1).at(0), 7);
}

TEST_F(PictureIoTest, APreviewLeavesThePagesFormatAndModifiedFlag) {
    testing::PngLayout png;
    png.samples = {1};
    png.palette.assign(3 * 2, 100);
    const std::string path = program_folder().file("p.png");
    testing::write_png_file(path, png);
    model::EditingState& s = model::editing();
    // The file is a PNG, so a preview that took over the file's format would change this 1.
    s.main_file_format = 1;
    s.main_modified = true;
    for (const LoadTarget target : {LoadTarget::dialog_preview, LoadTarget::selector_preview}) {
        file_io().target = target;
        EXPECT_EQ(load_file(path, true), file_ok);
        EXPECT_EQ(s.main_file_format, 1);
        EXPECT_TRUE(s.main_modified);
    }
    file_io().target = LoadTarget::picture;
}

TEST_F(PictureIoTest, SinksIgnorePixelsOutsideThePictureAndSourcesGiveZero) {
    file_io().file_error = file_ok;
    begin_picture(4, 3, 0, png_format_number, false);
    ASSERT_EQ(file_io().file_error, file_ok);
    EXPECT_EQ(model::editing().main_width, 4);
    EXPECT_EQ(model::editing().main_pages.count, 2) << "the old picture stays behind for undo";
    // The last pixel of a 4 x 3 picture, at offset 2 * 4 + 3 = 11.
    pixel_sink(3, 2, 7);
    // Offset 4 lies inside the buffer, where it is pixel (0, 1). Only a check of x by itself keeps
    // this 9 from landing there.
    pixel_sink(4, 0, 9);
    pixel_sink(-1, 0, 9);
    pixel_sink(0, 3, 9);
    EXPECT_EQ(picture_source(3, 2), 7);
    EXPECT_EQ(picture_source(4, 0), 0);
    EXPECT_EQ(picture_source(0, -1), 0);
    int set = 0;
    // Counts over the whole page, so a stray write that wrapped into another row would raise the
    // count above one.
    for (int i = 0; i < 12; ++i) set += model::editing().main_pixels[i] != 0;
    EXPECT_EQ(set, 1);
}

TEST_F(PictureIoTest, RowsReachThePageAndTheBrushCutToThePicture) {
    const std::uint8_t row[6] = {1, 2, 3, 4, 5, 6};
    model::EditingState& s = model::editing();
    for (LoadTarget target : {LoadTarget::picture, LoadTarget::brush}) {
        file_io().target = target;
        file_io().file_error = file_ok;
        begin_picture(4, 3, 0, png_format_number, false);
        ASSERT_EQ(file_io().file_error, file_ok);
        row_sink(1, row, 6);  // wider than the picture
        row_sink(3, row, 6);  // below it
        row_sink(-1, row, 6);
        const std::uint8_t* pixels = target == LoadTarget::picture ? s.main_pixels : s.brush.pixels.get();
        const std::vector<std::uint8_t> got(pixels, pixels + 12);
        // Row 1 fills offsets 4 to 7 with 1 to 4. The 5 and 6 are cut off instead of running into
        // row 2, and rows 3 and -1 leave no trace.
        EXPECT_EQ(got, (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0}));
    }
    file_io().target = LoadTarget::picture;
}

TEST_F(PictureIoTest, SourceRowsComeFromThePageTheBrushOrAnySourceWithZeroOutside) {
    const std::uint8_t row[3] = {4, 5, 6};
    struct Case {
        LoadTarget target;
        PixelSource source;
    };
    // A source that is neither the page nor the brush, so source_row has to ask it pixel by pixel
    // or in some other general way; it gives 9 within 3 x 2.
    const PixelSource other = [](int x, int y) { return static_cast<std::uint8_t>(y >= 0 && y < 2 && x < 3 ? 9 : 0); };
    for (const Case c : {Case{LoadTarget::picture, picture_source}, Case{LoadTarget::brush, brush_source}, Case{LoadTarget::picture, other}}) {
        file_io().target = c.target;
        file_io().file_error = file_ok;
        begin_picture(3, 2, 0, png_format_number, false);
        row_sink(1, row, 3);
        file_io().pixel_source = c.source;
        // Filled with ones, so that the zeros expected past the picture's edge must really have
        // been written.
        std::uint8_t got[5] = {1, 1, 1, 1, 1};
        source_row(1, 5, got);
        const bool mine = c.source == other;
        EXPECT_EQ(std::vector<std::uint8_t>(got, got + 5),
                  mine ? (std::vector<std::uint8_t>{9, 9, 9, 0, 0}) : (std::vector<std::uint8_t>{4, 5, 6, 0, 0}));
        // Row 2 is just below the two rows there are, so the whole row has to come back as zeros.
        source_row(2, 5, got);
        EXPECT_EQ(std::vector<std::uint8_t>(got, got + 5), std::vector<std::uint8_t>(5, 0));
    }
    file_io().target = LoadTarget::picture;
}

TEST_F(PictureIoTest, AFailedSaveKeepsTheFileItWouldHaveReplaced) {
    const std::string target = program_folder().file("keep.png");
    testing::write_text_file(target, "old contents");
    model::EditingState& s = model::editing();
    s.main_file_format = 0;  // no format: nothing can write it
    backend().type_key(platform::vk_return);
    EXPECT_EQ(save_file(target, true), file_unusable);
    s.main_file_format = png_format_number;
    s.main_width = 0;  // the writer refuses an empty picture
    backend().type_key(platform::vk_return);
    EXPECT_EQ(save_file(target, true), file_unusable);
    // The real width is put back before the last save, which has to succeed.
    s.main_width = 640;
    EXPECT_EQ(testing::read_text_file(target), "old contents");
    EXPECT_EQ(take_errors(), (std::vector<std::string>{"keep.png cannot be saved: no format is chosen for it",
                                                       "keep.png cannot be saved: the PNG format cannot hold this picture"}));
    // The folder is counted after both failures; a temporary file left by either would make it
    // four.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(program_folder().path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 3) << "only the settings, the keys and the kept file; no temporary file stays behind";
    ASSERT_EQ(save_file(target, true), file_ok);
    EXPECT_NE(testing::read_text_file(target), "old contents");
}

// A picture saved through a symbolic link replaces the linked file and keeps the link; a file
// marked read-only (even for root) is refused and kept, with the error box.
TEST_F(PictureIoTest, SavingThroughALinkKeepsTheLinkAndAReadOnlyFileIsKept) {
    namespace fs = std::filesystem;
    fs::create_directories(program_folder().path() / "real");
    // The link sits in the program folder and its target is given relative to that folder, so it
    // resolves to the same file as real.
    const std::string real = program_folder().file("real/art.png"), link = program_folder().file("art.png");
    testing::write_text_file(real, "old contents");
    // An uncommon mode, 0640, so the later check can tell permissions carried over from those a
    // new file would get by default.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real/art.png", link);
    // The third argument names the backup, which has to receive the old contents of the linked
    // file, not a copy of the link.
    ASSERT_EQ(save_file(link, true, program_folder().file("real/art.BAK")), file_ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(file_formats()[png_format_number - 1].test(real)) << "the linked file holds the picture";
    EXPECT_EQ(testing::read_text_file(program_folder().file("real/art.BAK")), "old contents");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const std::string locked = program_folder().file("locked.png");
    testing::write_text_file(locked, "read only");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    backend().type_key(platform::vk_return);
    EXPECT_EQ(save_file(locked, true), file_unusable);
    EXPECT_EQ(testing::read_text_file(locked), "read only");
    EXPECT_EQ(take_errors(), std::vector<std::string>{"locked.png cannot be saved: the file is marked read-only"});
    // Searches the subfolder as well, since the linked file lies in real. rfind with position 0
    // gives 0 only when the name starts with the prefix.
    for (const auto& entry : fs::recursive_directory_iterator(program_folder().path()))
        EXPECT_NE(entry.path().filename().string().rfind(".kelvra-", 0), 0u) << "a temporary file stayed behind";
}

TEST_F(PictureIoTest, AFileNameAsLongAsTheSystemAllowsCanBeSaved) {
    // 251 + 4 bytes is exactly the limit, so a temporary name made by lengthening this one could
    // not be created.
    const std::string name = std::string(251, 'n') + ".png";  // 255 bytes
    ASSERT_EQ(save_file(program_folder().file(name), true), file_ok);
    EXPECT_TRUE(std::filesystem::exists(program_folder().file(name)));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(program_folder().path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 3) << "only the settings, the keys and the picture; no temporary file stays behind";
}

TEST_F(PictureIoTest, SavingUnderAnScxNameTakesTheLetterOfTheWidth) {
    model::EditingState& s = model::editing();
    s.main_directory = program_folder().path().string();
    s.main_file_name = "picture.sc?";
    save_file("", true);
    // The save replaces the question mark in the stored name itself; the starting picture, 640
    // wide, gets an F.
    EXPECT_EQ(s.main_file_name, "picture.scF");
}

}  // namespace
}  // namespace kelvra::files
