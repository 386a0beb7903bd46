#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>

#include "platform/headless_backend.h"
#include "platform/platform.h"

namespace kelvra::platform {
namespace {

constexpr int key_a = 0x41;
constexpr int key_q = 0x51;
constexpr int key_up = 0x26;
constexpr int key_down = 0x28;
constexpr int key_f2 = 0x71;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        display().screen_width = 320;
        display().screen_height = 200;
        ASSERT_TRUE(init_display(false));
        hooks().movement_shortcuts = shortcuts.data();
    }
    HeadlessBackend& script() { return session.backend(); }
    HeadlessSession session;
    std::array<KeyCode, 6> shortcuts{};
};

TEST_F(InputTest, AKeyPressIsReportedOnceWithItsModifiers) {
    script().press_key(vk_shift);
    script().press_key(vk_control);
    script().press_key(key_a);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().key_event, key_shift | key_ctrl | key_a);
    poll_input();
    EXPECT_EQ(input().key_event, 0u);
}

TEST_F(InputTest, TheQuoteKeyIsLatchedAsItsOwnCode) {
    script().press_key(vk_oem_7);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().key_event, static_cast<KeyCode>(quote_key_code));
}

TEST_F(InputTest, AltWithoutCtrlLatchesOnlyF10) {
    script().press_key(vk_menu);
    script().press_key(key_a);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().key_event, 0u);
    script().press_key(vk_f10);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().key_event, key_alt | 0x79u);
    // With Ctrl held too, the combination is an ordinary key.
    script().press_key(vk_control);
    script().press_key(key_a);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().key_event, key_alt | key_ctrl | key_a);
}

TEST_F(InputTest, AltReturnTogglesFullScreenAndLatchesNothing) {
    script().press_key(vk_menu);
    script().press_key(vk_return);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().key_event, 0u);
    EXPECT_TRUE(display().full_screen);
    EXPECT_TRUE(script().output_full_screen);
}

TEST_F(InputTest, TheTypedCharacterTravelsWithItsKeyPress) {
    script().type_key(key_a, 'a');
    poll_input();
    EXPECT_EQ(input().key_event, static_cast<KeyCode>(key_a));
    EXPECT_EQ(input().typed_char, 'a');
    poll_input();  // the release
    EXPECT_EQ(input().typed_char, 0);
}

TEST_F(InputTest, AltGrIsCtrlAltSoItsKeyAndCharacterArrive) {
    script().press_key(vk_altgr);
    script().press_key(key_q);
    script().queue({Event::Kind::character, '@'});
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().key_event, key_ctrl | key_alt | key_q);
    EXPECT_EQ(input().typed_char, '@');
    script().release_key(key_q);
    script().release_key(vk_altgr);
    script().press_key(key_a);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().key_event, static_cast<KeyCode>(key_a)) << "releasing AltGr drops both modifiers";
}

TEST_F(InputTest, AClickWithinOnePumpIsSeenDownByOnePollThenUp) {
    for (const platform::MouseButton button : {platform::MouseButton::left, platform::MouseButton::right}) {
        const int bit = button == platform::MouseButton::left ? 1 : 2;
        script().press_button(button);
        script().release_button(button);
        script().end_batch();
        poll_input();
        EXPECT_EQ(input().mouse_buttons.bits(), bit) << "button " << bit;
        script().end_batch();
        poll_input();
        EXPECT_EQ(input().mouse_buttons.bits(), 0) << "button " << bit;
    }
    // A button held over the pump is released at once.
    script().press_button(platform::MouseButton::left);
    script().end_batch();
    poll_input();
    script().release_button(platform::MouseButton::left);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
}

// A poll sees the button down at the point where it went down, every move of the drag, and the
// button down at the point where it was let go, before later moves.
TEST_F(InputTest, APollSeesThePressEveryMoveOfTheDragAndTheReleaseWhereTheyHappened) {
    struct Seen {
        int x, y, buttons;
    };
    const auto poll = [] {
        poll_input();
        return Seen{input().mouse_x, input().mouse_y, input().mouse_buttons.bits()};
    };
    const auto expect = [](Seen seen, Seen want, const char* what) {
        EXPECT_EQ(seen.x, want.x) << what;
        EXPECT_EQ(seen.y, want.y) << what;
        EXPECT_EQ(seen.buttons, want.buttons) << what;
    };
    script().move_mouse(10, 10);
    script().press_button(platform::MouseButton::left);
    script().move_mouse(20, 10);
    script().move_mouse(30, 10);
    script().end_batch();
    expect(poll(), {10, 10, 1}, "the press");
    expect(poll(), {20, 10, 1}, "the first move after it");
    expect(poll(), {30, 10, 1}, "the second");
    script().move_mouse(40, 12);
    script().move_mouse(50, 14);
    script().release_button(platform::MouseButton::left);
    script().move_mouse(60, 16);
    script().end_batch();
    expect(poll(), {40, 12, 1}, "a move");
    expect(poll(), {50, 14, 1}, "the release, with the button still down");
    expect(poll(), {60, 16, 0}, "after the release");
    // A release where the last poll saw the button down is no news: it counts at once.
    script().press_button(platform::MouseButton::right);
    script().end_batch();
    expect(poll(), {60, 16, 2}, "a press that stays");
    script().release_button(platform::MouseButton::right);
    script().move_mouse(70, 16);
    script().end_batch();
    expect(poll(), {70, 16, 0}, "a release without moves");
}

TEST_F(InputTest, AQuickClickReachesAButtonWaitingForItsRelease) {
    script().press_button(platform::MouseButton::left);
    script().release_button(platform::MouseButton::left);
    script().end_batch();
    poll_input();
    ASSERT_EQ(input().mouse_buttons.bits(), 1);
    wait_button_change();  // must not wait for a release that has already happened
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
}

TEST_F(InputTest, AQuickClickStillHeldBackEndsTheWaitWithTheButtonUp) {
    script().press_button(platform::MouseButton::left);
    script().release_button(platform::MouseButton::left);
    script().end_batch();
    pump_messages();  // the release is held back until the buttons are next taken
    wait_button_change();
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
    EXPECT_EQ(input().raw_buttons.bits(), 0);
}

TEST_F(InputTest, TheQuoteKeyAsLeftClickReleasesTheButton) {
    shortcuts[4] = quote_key_code;
    script().type_key(vk_oem_7);
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 1);
    poll_input();
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
}

TEST_F(InputTest, SimulatedLeftClickHoldsTheButtonUntilItsKeyIsReleased) {
    shortcuts[4] = key_f2;
    script().press_key(key_f2);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 1);
    EXPECT_EQ(input().key_event, static_cast<KeyCode>(key_f2));  // the press is reported too
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 1);
    script().release_key(key_f2);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
    EXPECT_EQ(input().key_event, 0u);
}

// The release of a click key can wait in the one-key latch while a window reads keys (which takes
// presses only); another key pressed then takes its place, and the button must still let go, or it
// stays held for good and every later shortcut waits for the mouse.
TEST_F(InputTest, ASimulatedClickLetsGoEvenWhenAnotherKeyTakesTheLatchFromItsRelease) {
    shortcuts[5] = key_f2;
    script().press_key(key_f2);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 2);
    script().release_key(key_f2);
    script().press_key(key_a);
    script().end_batch();
    EXPECT_EQ(read_key(), static_cast<KeyCode>(key_a)) << "a window reads A, which took the latch from the release";
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
}

// A command that waits for the button to change (a shortcut pressing a menu button, a step
// waiting for the release) pumps messages without polling: the click key's release must end the
// wait by itself, as the mouse button's would, or the program waits for the mouse.
TEST_F(InputTest, AWaitForTheButtonEndsWhenTheClickKeyIsReleased) {
    shortcuts[5] = key_f2;
    script().press_key(key_f2);
    script().end_batch();
    poll_input();
    ASSERT_EQ(input().mouse_buttons.bits(), 2);
    script().release_key(key_f2);
    script().end_batch();
    wait_button_change();
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
    // A quick tap, pressed and released within one pump: one poll shows the button down, and a
    // wait then ends at once.
    script().press_key(key_f2);
    script().release_key(key_f2);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 2);
    wait_button_change();
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
}

TEST_F(InputTest, MovementKeysMoveTheMouseButNeverOffTheScreen) {
    shortcuts[0] = key_up;
    script().move_mouse(5, 0);
    script().press_key(key_up);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_y, 0);
    script().move_mouse(5000, 70000);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_x, 319);
    EXPECT_EQ(input().mouse_y, 199);
}

TEST_F(InputTest, ARunningOperationKeepsTheMouseInsideItsView) {
    hooks().constrain_mouse = [](int& x, int& y) {
        x = std::min(x, 99);
        y = std::min(y, 155);
    };
    script().move_mouse(150, 190);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_x, 99);
    EXPECT_EQ(input().mouse_y, 155);
    // A movement key never pushes it out either.
    shortcuts[1] = key_down;
    script().press_key(key_down);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_y, 155);
}

TEST_F(InputTest, TheCloseBoxIsAQuitRequestAndNeverAKey) {
    // Whatever key quits, a window reading keys (the key editor among them) must not take the
    // close box for that key.
    script().queue({Event::Kind::close_request});
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().key_event, 0u);
    EXPECT_EQ(read_key(), 0u);
    EXPECT_TRUE(input().close_requested);
}

TEST_F(InputTest, DroppingSeveralFilesIsOnlyNotedForTheMainLoopToRefuse) {
    static std::string dropped;
    static int refused = 0;
    hooks().load_dropped_file = [](const std::string& path) { dropped = path; };
    hooks().refuse_dropped_files = [] { ++refused; };
    Event drop{Event::Kind::drop_files};
    drop.files = {"/tmp/a.png", "/tmp/b.png"};
    script().queue(drop);
    script().end_batch();
    poll_input();
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(dropped.empty());
    drop.files = {"/tmp/a.png"};
    script().queue(drop);
    script().end_batch();
    poll_input();
    EXPECT_EQ(dropped, "/tmp/a.png");
    EXPECT_EQ(refused, 1);
}

TEST_F(InputTest, ReadKeyTakesPressesAndNeverAReleaseAsAKey) {
    script().press_key(key_a);
    script().end_batch();
    EXPECT_EQ(read_key(), static_cast<KeyCode>(key_a));
    script().release_key(key_a);
    script().end_batch();
    EXPECT_EQ(read_key(), 0u);
    poll_input();
    EXPECT_EQ(input().key_event, 0u);
}

// xdotool and fast typists press and release a key within one pump: the press must still arrive,
// at a poll and at read_key alike, and a simulated click must still go down and up again.
TEST_F(InputTest, AKeyTappedWithinOnePumpIsStillPressed) {
    script().press_key(key_a);
    script().release_key(key_a);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().key_event, static_cast<KeyCode>(key_a));
    poll_input();
    EXPECT_EQ(input().key_event, 0u);
    EXPECT_EQ(input().pending_key_count, 0);

    script().press_key(key_a);
    script().release_key(key_a);
    script().end_batch();
    EXPECT_EQ(read_key(), static_cast<KeyCode>(key_a));
    EXPECT_EQ(read_key(), 0u);

    shortcuts[4] = key_f2;
    script().press_key(key_f2);
    script().release_key(key_f2);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 1);
    poll_input();
    poll_input();
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
}

// Fast typing and key repeat bring several keys into one pump, and a key may go down before the
// last one came up; every press reaches the program once, in order, with its character.
TEST_F(InputTest, EveryKeyPressedArrivesOnceAndInOrderHoweverFastTheKeysCome) {
    const std::string text = "abcdefgh";
    struct Typing {
        const char* name;
        bool rollover;      // each key pressed before the last one is let go
        int keys_per_pump;  // 0: all of them in one pump
    };
    struct Reader {
        const char* name;
        KeyCode (*take)();
    };
    const Typing typings[] = {{"all in one pump", false, 0}, {"two a pump", false, 2}, {"rolled over", true, 1},
                              {"rolled over, all in one pump", true, 0}};
    const Reader readers[] = {{"read_key", [] { return read_key(); }},
                              {"poll_input", [] {
                                   poll_input();
                                   return input().key_event;
                               }}};
    for (const Reader& reader : readers) {
        for (const Typing& t : typings) {
            SCOPED_TRACE(std::string(reader.name) + ", " + t.name);
            for (std::size_t i = 0; i < text.size(); ++i) {
                const int code = std::toupper(static_cast<unsigned char>(text[i]));
                script().press_key(code);
                script().queue({Event::Kind::character, text[i]});
                if (t.rollover && i > 0) script().release_key(std::toupper(static_cast<unsigned char>(text[i - 1])));
                if (!t.rollover) script().release_key(code);
                if (t.keys_per_pump != 0 && (i + 1) % static_cast<std::size_t>(t.keys_per_pump) == 0)
                    script().end_batch();
            }
            if (t.rollover) script().release_key(std::toupper(static_cast<unsigned char>(text.back())));
            script().end_batch();
            std::string typed, codes;
            for (int turn = 0; turn < 40; ++turn) {
                const KeyCode key = reader.take();
                if (key == 0) continue;
                codes += static_cast<char>(key);
                typed += input().typed_char;
            }
            EXPECT_EQ(codes, "ABCDEFGH");
            EXPECT_EQ(typed, text);
            EXPECT_EQ(input().pending_key_count, 0);
        }
    }
}

// A held key's auto-repeat types on while the program keeps up; when the program lags behind,
// a repeat adds nothing while the key's last press still waits, so that nothing goes on after
// the key is let go. A key pressed anew always counts.
TEST_F(InputTest, KeyRepeatAddsNoPressWhileTheKeysLastOneStillWaits) {
    Event repeat{Event::Kind::key_down, key_a};
    repeat.repeat = true;
    script().press_key(key_a);
    script().end_batch();
    EXPECT_EQ(read_key(), static_cast<KeyCode>(key_a));
    script().queue(repeat);
    script().end_batch();
    EXPECT_EQ(read_key(), static_cast<KeyCode>(key_a)) << "a repeat the program keeps up with";
    for (int i = 0; i < 5; ++i) script().queue(repeat);
    script().press_key(key_q);
    script().queue(repeat);
    script().queue(repeat);
    script().release_key(key_a);
    script().press_key(key_q);
    script().end_batch();
    std::string codes;
    for (KeyCode key; (key = read_key()) != 0;) codes += static_cast<char>(key);
    EXPECT_EQ(codes, "AQAQ");
}

TEST_F(InputTest, WaitButtonChangeWaitsForTheRelease) {
    script().press_button(platform::MouseButton::left);
    script().end_batch();
    poll_input();
    ASSERT_EQ(input().mouse_buttons.bits(), 1);
    script().end_batch();
    script().end_batch();
    script().release_button(platform::MouseButton::left);
    wait_button_change();
    EXPECT_EQ(input().mouse_buttons.bits(), 0);
    EXPECT_TRUE(script().script_empty());
}

TEST_F(InputTest, AnInactiveProgramStandsStillUntilItIsActiveAgain) {
    script().queue({Event::Kind::focus, 0});
    script().end_batch();
    script().end_batch();
    script().queue({Event::Kind::focus, 1});
    script().press_key(key_a);
    script().end_batch();
    poll_input();  // one poll: the pump waits through the inactive time
    EXPECT_EQ(input().key_event, static_cast<KeyCode>(key_a));
    EXPECT_GE(script().clock, 40u);
}

// The program's cursor in these tests: one pixel at the top left corner, in colour 9.
std::uint8_t under_cursor = 0;
void show_test_cursor() {
    under_cursor = frame_buffer_row(0)[0];
    frame_buffer_row(0)[0] = 9;
    mark_rows_dirty(0, 0, 1, 1);
}
void hide_test_cursor() {
    frame_buffer_row(0)[0] = under_cursor;
    mark_rows_dirty(0, 0, 1, 1);
}

// What the loop drew after one poll reaches the screen when the next poll finds nothing to do,
// before it waits: a stroke's last move is shown at once, not a pace later.
TEST_F(InputTest, APollShowsWhatTheLoopDrewWithTheCursorBeforeItWaits) {
    PaletteColours palette{};
    palette[4] = {1, 2, 3};
    palette[9] = {9, 9, 9};
    set_palette(palette);
    hooks().show_cursor = show_test_cursor;
    hooks().hide_cursor = hide_test_cursor;
    poll_input();
    frame_buffer_row(5)[5] = 4;  // the loop draws
    mark_rows_dirty(5, 5, 1, 1);
    const std::uint32_t before = script().clock;
    poll_input();
    ASSERT_FALSE(script().show_times.empty());
    EXPECT_EQ(script().show_times.back(), before) << "shown before the wait";
    EXPECT_EQ(script().surface_pixel(5, 5), 0x010203u);
    EXPECT_EQ(script().surface_pixel(0, 0), 0x090909u) << "with the cursor";
    EXPECT_EQ(frame_buffer_row(0)[0], 9) << "the poll ends with the cursor shown";
    EXPECT_EQ(script().clock, before + 20) << "then the poll waited one pace";
}

TEST_F(InputTest, ThePollsShowNoMoreOftenThanTheDisplayRefreshes) {
    script().refresh_hz = 25;  // a new picture every 40 ms
    ASSERT_TRUE(init_display(false));
    PaletteColours palette{};
    palette[1] = {1, 1, 1};
    set_palette(palette);
    // The loop changes the screen at every turn, and every turn waits one pace (20 ms).
    for (int turn = 0; turn < 12; ++turn) {
        frame_buffer_row(7)[turn] = 1;
        mark_rows_dirty(0, 7, 320, 1);
        poll_input();
    }
    const std::vector<std::uint32_t>& times = script().show_times;
    ASSERT_GE(times.size(), 5u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 40u) << "present " << i;
    poll_input();
    poll_input();
    EXPECT_EQ(script().surface_pixel(11, 7), 0x010101u) << "the last change is shown all the same";
}

// A window the window system asks to redraw (the first time it is mapped, or uncovered) is shown
// at once and whole, cursor and all: not first without the cursor and then, a refresh later, with
// it.
TEST_F(InputTest, AnExposedWindowIsShownAtOnceWithTheCursorInOnePresent) {
    script().refresh_hz = 60;
    ASSERT_TRUE(init_display(false));
    PaletteColours palette{};
    palette[4] = {1, 2, 3};
    palette[9] = {9, 9, 9};
    set_palette(palette);
    hooks().show_cursor = show_test_cursor;
    hooks().hide_cursor = hide_test_cursor;
    frame_buffer_row(5)[5] = 4;  // the title window, drawn before the window is shown
    mark_rows_dirty(5, 5, 1, 1);
    present_screen();
    show_test_cursor();
    Event exposed;
    exposed.kind = Event::Kind::expose;
    script().queue(exposed);
    script().end_batch();
    const int shows_before = script().shows;
    const std::uint32_t before = script().clock;
    poll_input();
    EXPECT_EQ(script().shows, shows_before + 1) << "one present";
    ASSERT_FALSE(script().show_times.empty());
    EXPECT_EQ(script().show_times.back(), before) << "at once, though the last present was just now";
    EXPECT_EQ(script().surface_pixel(5, 5), 0x010203u);
    EXPECT_EQ(script().surface_pixel(0, 0), 0x090909u) << "with the cursor";
}

// Outside a poll, as while an operation works, an exposed window is shown too.
TEST_F(InputTest, AnExposedWindowIsShownByAPumpThatShowsNothingElse) {
    PaletteColours palette{};
    palette[4] = {1, 2, 3};
    set_palette(palette);
    present_screen();
    frame_buffer_row(5)[5] = 4;  // drawn, not yet shown
    Event exposed;
    exposed.kind = Event::Kind::expose;
    script().queue(exposed);
    script().end_batch();
    pump_messages();
    EXPECT_EQ(script().surface_pixel(5, 5), 0x010203u);
}

TEST_F(InputTest, AnEventThatComesWhileAPollWaitsIsTakenAtOnce) {
    const std::uint32_t before = script().clock;
    script().wait(5);
    script().move_mouse(30, 40);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_x, 30);
    EXPECT_EQ(input().mouse_y, 40);
    EXPECT_EQ(script().clock - before, 5u);
}

// Every move of a drag waits for a poll of its own while the program keeps up with the mouse;
// moves that waited longer than that are taken together, so that a slow tool is not left ever
// further behind.
TEST_F(InputTest, ADragThatFallsBehindTheMouseTakesItsLatestPosition) {
    script().clock = 1000;
    const auto move = [this](int x, std::uint32_t time) {
        Event e(Event::Kind::mouse_move);
        e.x = x;
        e.y = 10;
        e.time = time;
        script().queue(e);
    };
    move(10, 1000);
    script().press_button(platform::MouseButton::left);
    script().end_batch();
    poll_input();
    poll_input();
    ASSERT_EQ(input().mouse_buttons.bits(), 1);
    move(20, 900);
    move(30, 900);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_x, 30) << "moves that waited 100 ms";
    move(40, 1000);
    move(50, 1000);
    script().end_batch();
    poll_input();
    EXPECT_EQ(input().mouse_x, 40) << "fresh moves, one a poll";
    poll_input();
    EXPECT_EQ(input().mouse_x, 50);
}

TEST_F(InputTest, DelaysWaitAtLeastAHundredMillisecondsOfVirtualTime) {
    const std::uint32_t start = time_ms();
    delay_ticks(0);
    EXPECT_EQ(time_ms(), start);
    delay_ticks(1);
    EXPECT_GE(time_ms() - start, 100u);
    const std::uint32_t second = time_ms();
    delay_ticks(1000);  // 182 ms
    EXPECT_GE(time_ms() - second, 182u);
}

TEST_F(InputTest, TheWindowTitleNamesThePicture) {
    set_window_title("");
    set_window_title("cat.png");
    ASSERT_EQ(script().titles.size(), 2u);
    EXPECT_EQ(script().titles[0], "Kelvra 2.00 a96.5%");
    EXPECT_EQ(script().titles[1], "cat.png - Kelvra 2.00 a96.5%");
}

}  // namespace
}  // namespace kelvra::platform
