#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "support/program_fixture.h"
#include "ui/message_boxes.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::platform {
namespace {

constexpr int termination_signals[] = {SIGTERM, SIGINT, SIGHUP};

// Puts back the handlers the test process had.
class SavedHandlers {
public:
    SavedHandlers() {
        for (std::size_t i = 0; i < std::size(termination_signals); ++i)
            sigaction(termination_signals[i], nullptr, &saved_[i]);
    }
    ~SavedHandlers() {
        for (std::size_t i = 0; i < std::size(termination_signals); ++i)
            sigaction(termination_signals[i], &saved_[i], nullptr);
        forget_termination_request();
    }

private:
    struct sigaction saved_[std::size(termination_signals)] {};
};

// A closed terminal sends SIGHUP, whose default action ended the program at once, in the middle
// of a save; it asks the program to end as SIGTERM and SIGINT do.
TEST(TerminationSignals, TheTerminalClosingAsksTheProgramToEndAsTheOtherTerminationSignalsDo) {
    SavedHandlers saved;
    catch_termination_signals();
    for (int signal : termination_signals) {
        forget_termination_request();
        std::raise(signal);
        EXPECT_TRUE(termination_requested()) << strsignal(signal);
    }
}

// Every loop that waits for the user pumps the window system's messages, and the pump ends the
// program once a termination signal came: none of them waits for its own end first.
class EndingFromAnyWait : public testing::ProgramTest {
protected:
    // Runs `wait` with a signal sent a few pumps into it, after what `before` queued; the program
    // must end there.
    void expect_ending_inside(int signal, const std::function<void()>& before, const std::function<void()>& wait) {
        EXPECT_EXIT(
            {
                catch_termination_signals();
                start();
                if (before) before();
                for (int i = 0; i < 3; ++i) backend().end_batch();
                backend().queue_call([signal] { std::raise(signal); });
                for (int i = 0; i < 3; ++i) backend().end_batch();
                wait();
                std::fputs("the wait ended by itself\n", stderr);
                std::_Exit(3);
            },
            ::testing::ExitedWithCode(0), "");
    }
};

TEST_F(EndingFromAnyWait, TheMainLoopAMessageBoxAButtonHeldAFieldAndADelayEndAtTheSignal) {
    SavedHandlers saved;
    struct Case {
        const char* name;
        int signal;
        std::function<void()> before, wait;
    };
    const Case cases[] = {
        {"the main loop", SIGTERM, nullptr, [this] { run_until_script_ends(); }},
        {"a message box waiting for its OK", SIGINT, nullptr, [] { ui::warn("Picture saved"); }},
        {"an error box waiting for its OK", SIGHUP, nullptr,
         [] { signal_error("walk.gif cannot be saved: the disk is full"); }},
        {"a wait for the button's release", SIGHUP,
         [this] {
             backend().press_button(platform::MouseButton::left);
             backend().end_batch();
         },
         [] {
             poll_input();
             wait_button_change();
         }},
        {"a text field", SIGTERM, nullptr,
         [] {
             ui::open_window(200, 60, "Name");
             std::string text = "walk";
             ui::read_line(10, 20, text, 12, 13, ui::FieldMode::text);
         }},
        {"a delay", SIGINT, nullptr, [] { delay_ticks(1000000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_ending_inside(c.signal, c.before, c.wait);
    }
}

}  // namespace
}  // namespace kelvra::platform
