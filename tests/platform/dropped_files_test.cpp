// Files dropped on the window, through the whole program: one is loaded, several are refused.
#include <gtest/gtest.h>

#include "model/editing_state.h"
#include "platform/platform.h"
#include "support/png_fixture.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "support/temp_directory.h"

namespace kelvra::platform {
namespace {

// Writes two small pictures that differ from the starting page in size, so that a load shows in
// the width alone: 24 instead of 640.
class DroppedFilesTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        testing::PngLayout layout;
        layout.width = 24;
        layout.height = 12;
        // All 288 pixels have colour 5, so any point inside the picture can be read on the screen
        // to recognise it.
        layout.samples.assign(24 * 12, 5);
        for (int c = 0; c < 256; ++c) layout.palette.insert(layout.palette.end(), {std::uint8_t(c), 40, 80});
        for (const char* name : {"first.png", "second.png"}) testing::write_png_file(pictures_.file(name), layout);
    }
    // Puts all the paths into one event, as a single drop; one event for each file would be
    // several drops of one file.
    void drop(std::vector<std::string> files) {
        Event e(Event::Kind::drop_files);
        e.files = std::move(files);
        backend().queue(e);
        backend().end_batch();
    }
    testing::TempDirectory pictures_;
};

TEST_F(DroppedFilesTest, OneFileIsLoadedAndSeveralAreRefusedWithNothingLoaded) {
    start();
    drop({pictures_.file("first.png"), pictures_.file("second.png")});
    bool told = false;
    // Queued between the drop and the Return key, so it looks while the box is still open.
    backend().queue_call([&] { told = testing::error_box_shows("Only one file can be dropped"); });
    backend().type_key(vk_return);
    run_until_script_ends();
    EXPECT_TRUE(told) << "in the program's own box, once the pump is done";
    // One error for the whole drop, not one for each file.
    EXPECT_EQ(take_errors().size(), 1u);
    EXPECT_EQ(model::editing().main_width, 640);
    EXPECT_EQ(model::editing().main_file_name, "Untitled.png");

    // Cleared so that a quit request left from the first run cannot end the second.
    model::editing().quit_requested = false;
    drop({pictures_.file("first.png")});
    run_until_script_ends();
    EXPECT_TRUE(take_errors().empty());
    EXPECT_EQ(model::editing().main_width, 24);
    EXPECT_EQ(model::editing().main_height, 12);
    EXPECT_EQ(model::editing().main_file_name, "first.png");
    EXPECT_EQ(screen(3, 3), 5);
}

}  // namespace
}  // namespace kelvra::platform
