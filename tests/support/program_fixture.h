// Runs the real program against the headless backend, from a program folder of its own that
// holds the built skin and a keyboard file that binds no key, so that a test's keys mean only what
// the test binds them to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless_backend.h"
#include "support/temp_directory.h"

namespace kelvra::testing {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::HeadlessBackend& backend() { return session_.backend(); }
    const TempDirectory& program_folder() const { return folder_; }
    // Starts the program as the entry does (up to the main loop).
    void start();
    // Runs the main loop until the queued script is used up, then ends it.
    void run_until_script_ends();
    // The same, taking back the quit that ends it, so that a later run goes on with the program.
    void run();
    // A click at a screen point, queued for the main loop.
    void click(int x, int y, platform::MouseButton button = platform::MouseButton::left);
    // One frame buffer pixel.
    std::uint8_t screen(int x, int y) const;
    // The messages of the error boxes shown since start() or the last call. Each box is the
    // program's own window and waits for its OK (or Return, Escape, O) like any other.
    std::vector<std::string> take_errors();

private:
    TempDirectory folder_;
    platform::HeadlessSession session_;
    bool started_ = false;
};

// Writes the settings file of the program folder. A text that names no window scale is given
// Window_scale=1, so that the output's pixels are the frame buffer's and the mouse moves by them.
void write_settings(const TempDirectory& folder, const std::string& text);
// A keyboard file with a section for every action and no key in any.
void write_unbound_keyboard_file(const TempDirectory& folder);
// Puts the keyboard file that ships with the program into the program folder.
void install_shipped_keyboard_file(const TempDirectory& folder);

}  // namespace kelvra::testing
