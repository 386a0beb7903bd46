/*
 * Prepares a program folder, starts the program in the test's own process and drives its main loop
 * with queued events. SetUp writes the folder's files before start() runs the program's start-up;
 * run() then plays what has been queued and can be called again. The error hook is a plain
 * function, so the messages it notes are kept at file scope and cleared by each start().
 */
#include "support/program_fixture.h"

#include <filesystem>

#include "app/main_loop.h"
#include "app/program.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/shortcut_table.h"
#include "support/mouse_script.h"

namespace kelvra::testing {

namespace {

// The program's error box, with each message noted on its way.
std::vector<std::string> shown_errors;
// Set by start(). While it is null, the hook still notes the message and returns false.
bool (*program_error_box)(const std::string& text) = nullptr;

bool note_and_show_error(const std::string& text) {
    // Noted before the box opens, so that a call running while the box waits can already take the
    // message.
    shown_errors.push_back(text);
    return program_error_box && program_error_box(text);
}

}  // namespace

void ProgramTest::SetUp() {
    app::reset_program_state();
    backend().exe_path = folder_.file("kelvra");
    std::filesystem::create_directories(folder_.path() / "Skin");
    std::error_code missing;
    // The error-code form does not throw, so a skin that cannot be copied does not end the set-up
    // here.
    std::filesystem::copy_file(KELVRA_SKIN_PATH, folder_.path() / "Skin" / "Default.png", missing);
    write_settings(folder_, "[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n");
    write_unbound_keyboard_file(folder_);
}

void ProgramTest::TearDown() {
    // started_ is set only once start_up has succeeded, so a test that never started the program
    // skips the shut-down.
    if (started_) app::shut_down();
    app::reset_program_state();
}

void ProgramTest::start() {
    // A failed ASSERT returns from start() only; the test body that called it goes on.
    ASSERT_TRUE(app::start_up());
    started_ = true;
    shown_errors.clear();
    // Read after start_up, so the wrapper forwards to the hook in place by then.
    program_error_box = platform::hooks().show_error;
    platform::hooks().show_error = note_and_show_error;
}

std::vector<std::string> ProgramTest::take_errors() {
    std::vector<std::string> errors = std::move(shown_errors);
    // A moved-from vector has no guaranteed contents; clearing it makes sure that no message is
    // handed out twice.
    shown_errors.clear();
    return errors;
}

void ProgramTest::run() {
    run_until_script_ends();
    model::editing().quit_requested = false;
}

void ProgramTest::click(int x, int y, platform::MouseButton button) { click_at(backend(), {x, y}, button); }

void ProgramTest::run_until_script_ends() {
    // Queued behind the events already there, so the quit comes after them.
    backend().queue_call([] { model::editing().quit_requested = true; });
    app::main_loop();
}

std::uint8_t ProgramTest::screen(int x, int y) const { return platform::frame_buffer_row(y)[x]; }

void write_settings(const TempDirectory& folder, const std::string& text) {
    std::string file = text;
    if (file.find("Window_scale") == std::string::npos) {
        const std::string section = "[MISCELLANEOUS]\n";
        const std::size_t at = file.find(section);
        // Without the section, one is added at the end. Otherwise the line goes straight under the
        // heading: "[MISCELLANEOUS]\nFullScreen=no\n" becomes
        // "[MISCELLANEOUS]\nWindow_scale=1\nFullScreen=no\n".
        if (at == std::string::npos) file += "\n" + section + "Window_scale=1\n";
        else file.insert(at + section.size(), "Window_scale=1\n");
    }
    write_text_file(folder.file("KELVRA.INI"), file);
}

void write_unbound_keyboard_file(const TempDirectory& folder) {
    std::string text;
    for (const settings::ShortcutRow& row : settings::shortcut_rows()) text += std::string("[") + settings::section_of(row) + "]\nShortCut=\n";
    write_text_file(folder.file("KelvraKeyboard.ini"), text);
}

void install_shipped_keyboard_file(const TempDirectory& folder) {
    // SetUp has already written a file of this name, and copy_file would throw on it without
    // overwrite_existing.
    std::filesystem::copy_file(KELVRA_KEYBOARD_FILE, folder.path() / "KelvraKeyboard.ini",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace kelvra::testing
