/*
 * Plays random input at the whole program inside a temporary folder and checks its state between
 * gestures. The program runs its real main loop; when it asks for an event and none is queued,
 * StormBackend calls Storm::refill, which examines what the last gesture left and then queues the
 * next. Gestures are drawn from one seeded generator. The first broken rule, or the spent event
 * budget, switches the storm to winding down, which asks the main loop to quit and closes windows.
 * Meanwhile a watchdog thread ends the process if refill is no longer reached.
 */
#include "support/input_storm.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/load_save_flows.h"
#include "app/main_loop.h"
#include "app/program.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "files/selector_state.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/menu_buttons.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/settings.h"
#include "support/format_fixture.h"
#include "support/screen_reading.h"
#include "support/temp_directory.h"
#include "ui/window.h"

// Under AddressSanitizer the allocator knows each buffer's size; elsewhere the check is skipped.
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* pointer) __attribute__((weak));

namespace kelvra::testing {

namespace {

namespace fs = std::filesystem;
using platform::Event;
using platform::KeyCode;

// Gestures that find a window open, one after the other, before the storm gives up on leaving it.
constexpr long window_gesture_limit = 4000;
// Gestures the storm gives the program to leave its windows at the end.
constexpr long wind_down_limit = 2000;
// Wall-clock seconds without a request for input before the storm takes the program for hung.
constexpr int hang_seconds = 120;
// Gestures from one comparison of the screen with the picture to the next: drawing the views
// again for each would take most of the storm's time.
constexpr long screen_check_interval = 4;

constexpr int vk_escape = 0x1B;
constexpr int vk_space = 0x20;
constexpr int vk_oem_minus = 0xBD;
constexpr int vk_oem_period = 0xBE;

// Each gesture needs an entry in gesture_weights to be drawn and a case in random_gesture to be
// played.
enum class Gesture {
    move,
    click_picture,
    drag_picture,
    click_controls,  // the open window's, or the menu bar's
    drag_window,
    shortcut,
    typing,
    escape,
    enter,
    focus,
    drop,
    close_box,
    maximise,
    expose,
};

struct GestureWeight {
    Gesture gesture;
    // The table adds up to 1000, but choose_gesture sums it again, so changing one weight needs no
    // balancing of the others.
    int weight;  // in thousandths
};

// How often each gesture comes; Escape and Return are common enough that every window is left.
constexpr GestureWeight gesture_weights[] = {
    {Gesture::move, 80},       {Gesture::click_picture, 80}, {Gesture::drag_picture, 120},
    {Gesture::click_controls, 280}, {Gesture::drag_window, 30},
    {Gesture::shortcut, 140},  {Gesture::typing, 60},        {Gesture::escape, 80},
    {Gesture::enter, 80},      {Gesture::focus, 10},         {Gesture::drop, 24},
    {Gesture::close_box, 8},   {Gesture::maximise, 3},       {Gesture::expose, 5},
};

// The free-memory figures of the memory-pressure storm, from a few kilobytes to plenty.
constexpr std::uint64_t memory_figures[] = {4u << 10, 64u << 10, 300u << 10, 1u << 20, 4u << 20, 64u << 20,
                                            512u << 20, 512u << 20, 4ull << 30};

// The error boxes the program opened: its own box, counted on the way.
long error_boxes_shown = 0;
// The hook is a plain function pointer and cannot carry a Storm with it, so the counter and the
// program's own box are kept at file level. run_storm fills this in before it puts
// count_and_show_error in its place.
bool (*program_error_box)(const std::string& text) = nullptr;

// The box still opens and waits for input, so the storm has to answer it like any other window.
bool count_and_show_error(const std::string& text) {
    ++error_boxes_shown;
    return program_error_box && program_error_box(text);
}

class StormBackend : public platform::HeadlessBackend {
public:
    // Left empty during start-up and shut-down, when the backend then behaves as the plain
    // headless one.
    std::function<void()> refill;
    bool next_event(Event& event) override {
        // Runs before the base class looks at its queue, so the new gesture is found in the same
        // call. The program may be deep inside a window's own loop at this point, not only in the
        // main loop.
        if (script_empty() && refill) refill();
        return HeadlessBackend::next_event(event);
    }
};

struct Point {
    int x, y;
};

// Holds the random generator, the rules and the record of one run. It keeps a reference to the
// backend, which must outlive it, and its progress counter is read from the watchdog's thread.
class Storm {
public:
    Storm(const StormOptions& options, StormBackend& backend, const fs::path& root, const fs::path& program)
        : options_(options), random_(options.seed), backend_(backend), root_(root.string()), program_(program) {}

    StormResult& result() { return result_; }
    // True as soon as winding down begins, not when the last window has closed. A main loop that
    // returns earlier was ended by a gesture, and run_storm counts that as a restart.
    bool finished() const { return winding_down_; }
    std::atomic<long>& progress() { return progress_; }
    // Names the place in a run for failure messages: the seed, the counts so far and the latest
    // gestures, oldest first.
    std::string where() const {
        std::string text = "seed " + std::to_string(options_.seed) + ", gesture " + std::to_string(result_.gestures) +
                           ", event " + std::to_string(result_.events) + "; last gestures:";
        for (const std::string& g : recent_) text += " " + g;
        return text;
    }

    // Must follow start-up, when the shortcuts have been set up. A key bound in two places is
    // listed twice and so comes more often. The list is not renewed when the keyboard editor
    // changes a binding later.
    void collect_keys() {
        for (const KeyCode key : settings::keyboard_shortcuts().special_shortcuts)
            if (key != 0) keys_.push_back(key);
        for (const model::MenuButton& b : model::menu_buttons())
            for (const KeyCode key : {b.left_shortcut, b.right_shortcut})
                if (key != 0 && key != model::no_shortcut) keys_.push_back(key);
    }

    void add_drop_file(const std::string& path) { drop_files_.push_back(path); }
    std::mt19937_64& random() { return random_; }

    // Called whenever the program waits for input and none is queued.
    void refill() {
        // The watchdog looks only at this counter, so it has to move on every call, whatever the
        // rest of the function decides.
        ++progress_;
        ++result_.gestures;
        // A new figure for each gesture, so plenty and shortage alternate within one run.
        if (options_.memory_pressure) backend_.memory = memory_figures[pick(std::size(memory_figures))];
        // The system file dialog would start another program: the storm keeps to its own selector.
        settings::settings().os_open_file = 0;
        // Repeated on every call, since the gesture just played may have changed the bindings.
        keep_leaving_keys_free();
        // Comes before picture_before_ is renewed below: a refusal found now is compared with the
        // picture as it was before the gesture that caused it.
        watch_windows();
        count_error_boxes();
        if (result_.failure.empty()) check_pages();
        // Drawing the views reads the picture, so this is left out once the page checks have found
        // it broken.
        if (result_.failure.empty() && result_.gestures % screen_check_interval == 0) check_screen();
        // The budget counts events, not gestures, and is looked at between gestures, so a run can
        // go past it by the length of one gesture.
        if (!result_.failure.empty() || result_.events >= options_.events) winding_down_ = true;
        if (winding_down_) {
            wind_down();
            return;
        }
        if (outside_folder()) {
            // A window that wandered out of the folder (the file selector) gets only Escape until
            // it is left; outside windows the folders are put back.
            if (ui::windows().open) {
                key(vk_escape, 0);
                note("retreat");
                return;
            }
            keep_directories_inside();
        }
        // Hashing reads every pixel, so it is done only in the runs that compare it.
        if (options_.memory_pressure) picture_before_ = picture_hash();
        random_gesture();
        // A file dropped while a window was open is loaded by the main loop later, perhaps in this
        // gesture: what it changes is not this gesture's doing.
        if (app::flow_state().dropped_file) one_action_ = false;
    }

private:
    // `count` must not be 0, as it is the divisor.
    std::size_t pick(std::size_t count) { return static_cast<std::size_t>(random_() % count); }
    // Both ends are included: between(-40, 40) is -40 plus a remainder of 81, so 0 to 80 is added.
    // `high` must not be less than `low`.
    int between(int low, int high) { return low + static_cast<int>(random_() % static_cast<std::uint64_t>(high - low + 1)); }
    // chance(750) holds for the draws 0 to 749 out of 0 to 999, three times in four.
    bool chance(int per_mille) { return between(0, 999) < per_mille; }

    void note(const std::string& gesture) {
        if (options_.trace_from >= 0 && result_.gestures >= options_.trace_from)
            std::fprintf(stderr, "storm %ld: %s (window %d, operation %d, stack %d)\n", result_.gestures, gesture.c_str(),
                         ui::windows().open ? 1 : 0, model::editing().current_operation,
                         model::editing().operation_stack.size);
        recent_.push_back(gesture);
        // Keeps the last twelve gestures, enough for where() to show what led to a failure.
        if (recent_.size() > 12) recent_.pop_front();
    }

    // Keeps the first failure only, since later ones may just follow from it. It returns nothing,
    // which lets the checks leave with "return fail(...)".
    void fail(const std::string& rule) {
        if (result_.failure.empty()) result_.failure = rule + " (" + where() + ")";
    }

    void queue(const Event& event) {
        backend_.queue(event);
        ++result_.events;
    }
    // Ends the current batch of queued events, so that a press and its release fall into different
    // batches. Pauses do not count towards the event budget.
    void pause() { backend_.end_batch(); }

    void move(Point p) {
        Event e(Event::Kind::mouse_move);
        e.x = p.x;
        e.y = p.y;
        queue(e);
    }

    // Modifiers go down before the key and come up after it, as on a real keyboard. A capital A
    // gives five events: Shift down, A down, the character, A up, Shift up.
    void key(int code, KeyCode modifiers, char character = 0) {
        const std::pair<KeyCode, int> modifier_keys[] = {
            {platform::key_shift, platform::vk_shift}, {platform::key_ctrl, platform::vk_control},
            {platform::key_alt, platform::vk_menu}};
        for (const auto& [bit, vk] : modifier_keys)
            if (modifiers & bit) queue({Event::Kind::key_down, vk});
        queue({Event::Kind::key_down, code});
        if (character) queue({Event::Kind::character, static_cast<unsigned char>(character)});
        pause();
        // A second end of batch leaves one empty batch while the key is still held.
        pause();
        queue({Event::Kind::key_up, code});
        for (const auto& [bit, vk] : modifier_keys)
            if (modifiers & bit) queue({Event::Kind::key_up, vk});
        pause();
    }

    // The move shares a batch with the press, so the button goes down at the new place.
    void click(Point p, int button) {
        move(p);
        queue({Event::Kind::button_down, button});
        pause();
        queue({Event::Kind::button_up, button});
        pause();
    }

    // Calls `next` for each of 1 to 12 steps and releases the button at the last point. `next` may
    // keep a position of its own, as the callers' lambdas do.
    void drag(Point from, int button, const std::function<Point()>& next) {
        move(from);
        queue({Event::Kind::button_down, button});
        pause();
        const int steps = between(1, 12);
        for (int i = 0; i < steps; ++i) {
            move(next());
            pause();
        }
        queue({Event::Kind::button_up, button});
        pause();
    }

    int screen_width() const { return platform::display().screen_width; }
    int screen_height() const { return platform::display().screen_height; }
    int mouse_button() { return chance(750) ? 0 : 1; }

    Point anywhere() { return {between(0, screen_width() - 1), between(0, screen_height() - 1)}; }
    Point on_picture() {
        // Stays at row 0 or below even when the menu bar reaches the top of the screen.
        const int bottom = std::max(display::menu_bar().menu_top - 1, 0);
        return {between(0, screen_width() - 1), between(0, bottom)};
    }
    Point on_menu_bar() {
        const int top = display::menu_bar().menu_top;
        // With the bar's top at or beyond the bottom of the screen there is no bar to hit, and the
        // range for y below would be empty.
        if (top >= screen_height()) return on_picture();
        // Aimed at a button most of the time, so that every button is pressed often.
        const int wanted = between(0, model::button_count - 1);
        // Chooses a button first and then looks for a point on it, so that small buttons are
        // wanted as often as large ones. After 64 misses any point of the bar will do, over the
        // full screen width.
        for (int tries = 0; tries < 64; ++tries) {
            const Point p{between(0, std::min(screen_width(), 320) - 1), between(top, screen_height() - 1)};
            if (display::button_at(p.x, p.y) == wanted) return p;
        }
        return {between(0, screen_width() - 1), between(top, screen_height() - 1)};
    }
    // A point inside one of the open window's controls, or anywhere in the window.
    Point in_window() {
        const ui::Windows& w = ui::windows();
        struct Box {
            int x, y, width, height;
        };
        std::vector<Box> boxes;
        for (const ui::WindowButton& b : w.buttons) boxes.push_back({b.x, b.y, b.width, b.height});
        for (const ui::PaletteBlock& b : w.palette_blocks)
            boxes.push_back({b.x, b.y, ui::palette_block_width, ui::palette_block_height});
        for (const ui::Scroller& s : w.scrollers) boxes.push_back({s.x, s.y, ui::scroller_width, s.height});
        for (const ui::HitArea& a : w.areas) boxes.push_back({a.x, a.y, a.width, a.height});
        // The whole window goes in last: the list is then never empty, and the last index means
        // "anywhere in the window".
        boxes.push_back({0, 0, w.window_width, w.window_height});
        // With nine controls there are ten boxes. The window itself is chosen in 150 of 1000 cases
        // outright and in a tenth of the other 850, which makes 235.
        const Box& b = boxes[chance(850) ? pick(boxes.size()) : boxes.size() - 1];
        // The boxes are relative to the window's corner, so its position is added. The clamp keeps
        // the range valid for a box of width or height 0.
        return {w.window_x + b.x + between(0, std::max(b.width - 1, 0)),
                w.window_y + b.y + between(0, std::max(b.height - 1, 0))};
    }
    // The result is not held to the screen, so a drag can run over its edge.
    Point near(Point p) { return {p.x + between(-40, 40), p.y + between(-40, 40)}; }

    // A letter, digit or one of a few signs, never a path separator.
    void typed_character() {
        constexpr char signs[] = " .-_";
        // Of the ten kinds, 0 to 5 give a letter, 6 to 8 a digit and 9 a sign.
        const int kind = between(0, 9);
        if (kind < 6) {
            const char letter = static_cast<char>('a' + between(0, 25));
            const bool capital = chance(300);
            // A letter's key code is its capital, with or without Shift: 'c' becomes code 'C'.
            // Capitals lie 32 below the small letters in ASCII.
            key(letter - 'a' + 'A', capital ? platform::key_shift : 0, capital ? static_cast<char>(letter - 32) : letter);
        } else if (kind < 9) {
            const char digit = static_cast<char>('0' + between(0, 9));
            key(digit, 0, digit);
        } else {
            // The array's size counts the closing null, so one is taken off to draw from the four
            // signs only.
            const char sign = signs[pick(std::size(signs) - 1)];
            const int code = sign == ' ' ? vk_space : sign == '.' ? vk_oem_period : vk_oem_minus;
            // The underscore shares the minus key and is told apart by Shift.
            key(code, sign == '_' ? platform::key_shift : 0, sign);
        }
    }

    Gesture choose_gesture() {
        int total = 0;
        for (const GestureWeight& g : gesture_weights) total += g.weight;
        // The draw is reduced by each weight in turn until it falls inside one. A draw of 300
        // loses 80, 80 and 120, and the 20 left is below 280, which gives click_controls.
        int at = between(0, total - 1);
        for (const GestureWeight& g : gesture_weights) {
            if (at < g.weight) return g.gesture;
            at -= g.weight;
        }
        // Not reached, since the draw is less than the sum of the weights; it only gives the
        // function a value at its end.
        return Gesture::move;
    }

    void random_gesture() {
        // Taken before anything is queued. The gesture is aimed at this state, though the program
        // may have opened or closed a window by the time later events of the gesture arrive.
        const bool window = ui::windows().open;
        // Assumed for each gesture anew; typing and a waiting dropped file take it back.
        one_action_ = true;
        switch (choose_gesture()) {
        case Gesture::move:
            move(chance(500) && window ? in_window() : anywhere());
            pause();
            note("move");
            break;
        case Gesture::click_picture:
            click(on_picture(), mouse_button());
            note("click picture");
            break;
        case Gesture::drag_picture: {
            Point p = on_picture();
            // The lambda moves p itself, so each step starts where the last one ended and the
            // stroke wanders.
            drag(p, mouse_button(), [&] { return p = near(p); });
            note("drag picture");
            break;
        }
        case Gesture::click_controls: {
            const Point p = window ? in_window() : on_menu_bar();
            const int button = mouse_button();
            click(p, button);
            // The click is only queued so far, so button_at still sees the menu bar the point was
            // aimed at.
            note(window ? "click window" : "click menu button " + std::to_string(display::button_at(p.x, p.y)) +
                                               (button == 0 ? " left" : " right"));
            break;
        }
        case Gesture::drag_window: {
            Point p = window ? in_window() : anywhere();
            drag(p, mouse_button(), [&] { return p = near(p); });
            note("drag window");
            break;
        }
        case Gesture::shortcut:
            if (keys_.empty()) break;
            {
                const KeyCode k = keys_[pick(keys_.size())];
                // The low byte of a shortcut is the key code; the modifier bits are passed on
                // separately to be pressed around it.
                key(static_cast<int>(k & 0xFF), k & (platform::key_shift | platform::key_ctrl | platform::key_alt));
                note("key " + std::to_string(k));
            }
            break;
        case Gesture::typing:
            // Several keys, so several actions: what one changed is no sign against another.
            one_action_ = false;
            for (int n = between(1, 6); n > 0; --n) typed_character();
            note("typing");
            break;
        case Gesture::escape:
            key(vk_escape, 0);
            note("escape");
            break;
        case Gesture::enter:
            key(platform::vk_return, 0);
            note("return");
            break;
        case Gesture::focus:
            queue({Event::Kind::focus, 0});
            // One to three batches pass without the focus before it comes back within the same
            // gesture.
            for (int n = between(1, 3); n > 0; --n) pause();
            queue({Event::Kind::focus, 1});
            pause();
            note("focus");
            break;
        case Gesture::drop:
            if (drop_files_.empty()) break;
            {
                Event e(Event::Kind::drop_files);
                e.files.push_back(drop_files_[pick(drop_files_.size())]);
                // One drop in ten carries a second file.
                if (chance(100)) e.files.push_back(drop_files_[pick(drop_files_.size())]);
                queue(e);
                pause();
                note("drop " + fs::path(e.files.front()).filename().string());
            }
            break;
        case Gesture::close_box:
            queue(Event(Event::Kind::close_request));
            pause();
            note("close box");
            break;
        case Gesture::maximise:
            queue(Event(Event::Kind::maximise));
            pause();
            note("maximise");
            break;
        case Gesture::expose:
            queue(Event(Event::Kind::expose));
            pause();
            note("expose");
            break;
        }
    }

    // At the end: the main loop is asked to stop, and only what leaves windows comes.
    void wind_down() {
        // Set on each wind-down gesture, so it is set again should the program have cleared it in
        // between.
        model::editing().quit_requested = true;
        // The program may be waiting inside a window's loop, from which the storm cannot return
        // for it. Ending the process is the only way out, so the message with the seed is written
        // first.
        if (++wind_down_gestures_ > wind_down_limit) {
            std::fprintf(stderr, "input storm: the program never left its windows (%s)\n", where().c_str());
            std::abort();
        }
        // Puts focus and buttons at rest, whatever the last gesture left behind, before a key or
        // click is tried.
        queue({Event::Kind::focus, 1});
        queue({Event::Kind::button_up, 0});
        queue({Event::Kind::button_up, 1});
        pause();
        // The counter starts at 1, so Return comes first, then a click, then Escape, and round
        // again. A window that ignores one of them still gets the others.
        switch (wind_down_gestures_ % 3) {
        case 0: key(vk_escape, 0); break;
        case 1: key(platform::vk_return, 0); break;
        default: click(ui::windows().open ? in_window() : on_picture(), 0); break;
        }
    }

    // Sees the program only at requests for input: one window replaced by another between two
    // requests is not counted as a new one.
    void watch_windows() {
        const bool open = ui::windows().open;
        if (open && !window_was_open_) {
            ++result_.windows_opened;
            const ui::Windows& w = ui::windows();
            // The notice is recognised from outside, by its width and the text drawn at its place
            // on the screen. If its layout changes, this line has to change with it, or the rule
            // below is no longer tested.
            if (w.window_width == 216 && shows_text(w.window_x + 36, w.window_y + 3, "Not enough memory!")) {
                ++result_.memory_notices;
                // What was refused changed nothing: the picture is as the gesture found it.
                if (options_.memory_pressure && one_action_ && picture_hash() != picture_before_)
                    fail("a refusal for lack of memory left the picture changed");
            }
        }
        window_was_open_ = open;
        // Starts again at 0 once no window is open, so the limit applies to an unbroken stretch
        // and not to the whole run.
        window_gestures_ = open ? window_gestures_ + 1 : 0;
        if (window_gestures_ > window_gesture_limit) {
            std::fprintf(stderr, "input storm: a window stayed open for %ld gestures (%s)\n", window_gestures_,
                         where().c_str());
            std::abort();
        }
    }

    // The main page's size and pixels, folded into one number.
    static std::uint64_t picture_hash() {
        // The size goes into the starting value, so 320 x 200 and 200 x 320 differ even with the
        // same bytes. Each pixel is mixed in before a multiplication, which makes the order of the
        // pixels count too. Without pixels the number stands for the size alone.
        const model::EditingState& s = model::editing();
        std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(s.main_width) << 32 ^
                          static_cast<std::uint64_t>(s.main_height);
        if (!s.main_pixels) return h;
        const std::size_t n = static_cast<std::size_t>(s.main_width) * static_cast<std::size_t>(s.main_height);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ s.main_pixels[i]) * 1099511628211ull;
        return h;
    }

    // Copies the running total, which count_and_show_error raises while the program runs.
    void count_error_boxes() { result_.error_boxes = error_boxes_shown; }

    // Every folder the program keeps lies inside the storm's own.
    bool outside_folder() const {
        const model::EditingState& s = model::editing();
        const files::SelectorState& selector = files::selector_state();
        for (const std::string* d : {&s.main_directory, &s.spare_directory, &s.brush.directory,
                                     &selector.directory, &selector.spare.directory, &selector.brush.directory})
            if (!inside(*d)) return true;
        return false;
    }
    bool inside(const std::string& directory) const {
        std::error_code error;
        // Resolves links and ".." even when the end of the path does not exist, so a path such as
        // root/../other is not taken for inside by its text.
        const fs::path resolved = fs::weakly_canonical(fs::path(directory), error);
        // A path that cannot be resolved counts as outside and is put back like any other.
        if (error) return false;
        const std::string text = resolved.string();
        // The prefix has to end at a folder boundary: with the root /tmp/a, /tmp/a/b is inside but
        // /tmp/ab is not.
        return text.compare(0, root_.size(), root_) == 0 && (text.size() == root_.size() || text[root_.size()] == '/');
    }
    // The storm leaves windows with Escape and Return. The keyboard editor, which the storm drives
    // too, may make either of them a mouse-movement or click key; a click key turns every Escape
    // into a click, and no window is ever left. Such a binding is taken off again.
    static void keep_leaving_keys_free() {
        auto& keys = settings::keyboard_shortcuts().special_shortcuts;
        // Looks at the first six special shortcuts only; other entries may keep Escape or Return.
        for (std::size_t i = 0; i < 6 && i < keys.size(); ++i)
            if (keys[i] == static_cast<KeyCode>(vk_escape) || keys[i] == static_cast<KeyCode>(platform::vk_return))
                keys[i] = 0;
    }

    // Changes only the folders that have left; the others keep the place the program gave them.
    // refill calls this when no window is open, so the selector's folder is not changed under an
    // open selector.
    void keep_directories_inside() {
        model::EditingState& s = model::editing();
        files::SelectorState& selector = files::selector_state();
        const std::string home = program_.string() + "/";
        for (std::string* d : {&s.main_directory, &s.spare_directory, &s.brush.directory, &selector.directory,
                               &selector.spare.directory, &selector.brush.directory})
            if (!inside(*d)) *d = home;
    }

    // Page 0 is the current page and higher indices are older ones. The checks go from the list to
    // its contents: later ones follow pointers and use sizes that earlier ones have found sound.
    void check_list(const char* name, const model::PageList& list, std::uint8_t* working_pixels, int working_width,
                    int working_height) {
        const std::string what = std::string("the ") + name + " page list";
        if (list.count < 1 || list.count > list.capacity || !list.pages) return fail(what + " has no current page");
        const model::Page& current = list.pages[0];
        // Compares addresses, not contents: the working set must be the very buffer the current
        // page owns, and an equal copy would fail.
        if (current.pixels.get() != working_pixels) return fail(what + ": the working set is not its current page");
        if (current.width != working_width || current.height != working_height)
            return fail(what + ": the working set's size is not its current page's");
        for (int i = 0; i < list.capacity; ++i) {
            const model::Page& page = list.pages[i];
            if (i >= list.count) {
                if (page.pixels) return fail(what + " holds pixels past its last page");
                continue;
            }
            // Only the current page holds a buffer; every older one is rebuilt from the history.
            if (page.width < 1 || page.height < 1) return fail(what + " holds an empty page");
            if (i > 0 && page.pixels) return fail(what + ": page " + std::to_string(i) + " holds a buffer of its own");
            const std::size_t size = static_cast<std::size_t>(page.width) * page.height;
            // The allocator function is a weak symbol, so its address is null without the
            // sanitizer and the test is passed over.
            if (i == 0 && __sanitizer_get_allocated_size && __sanitizer_get_allocated_size(page.pixels.get()) != size)
                return fail(what + ": the current page's size is not its buffer's");
            // Rebuilds each older page from the history, which also exercises that code after
            // every gesture.
            if (i > 0 && model::page_pixels_at(list, i).size() != size)
                return fail(what + ": page " + std::to_string(i) + "'s size is not the size its history gives back");
        }
    }

    void check_pages() {
        const model::EditingState& s = model::editing();
        check_list("main", s.main_pages, s.main_pixels, s.main_width, s.main_height);
        check_list("spare", s.spare_pages, s.spare_pixels, s.spare_width, s.spare_height);
        // What follows reads page 1 and the backup on the strength of the list checks, so it must
        // not run after one has failed.
        if (!result_.failure.empty()) return;
        const model::PageList& main = s.main_pages;
        // The count is tested first, since page 1 exists only from two pages on.
        const bool older_of_same_size =
            main.count >= 2 && main.pages[1].width == s.main_width && main.pages[1].height == s.main_height;
        // The backup is the current page itself, or a picture of the page before it.
        if (s.backup_pixels != s.main_pixels) {
            if (!older_of_same_size) return fail("the backup page is not the page before the current one");
            // Compared by contents, because an older page has no buffer of its own. As many bytes
            // are read from the backup as the rebuilt page holds, which is why the sizes had to
            // match first.
            const std::vector<std::uint8_t> behind = model::page_pixels_at(main, 1);
            if (!std::equal(behind.begin(), behind.end(), s.backup_pixels))
                return fail("the backup page is not the page before the current one");
        }
        if (!s.brush.pixels || s.brush.width < 1 || s.brush.height < 1) return fail("the brush has no pixels");
        if (__sanitizer_get_allocated_size) {
            // The brush may keep a larger array than its size (a refused grab leaves a 1 x 1 brush in
            // the old one), so may the smear buffer; neither may be smaller.
            if (__sanitizer_get_allocated_size(s.brush.pixels.get()) < static_cast<std::size_t>(s.brush.width) * s.brush.height)
                return fail("the brush is larger than its buffer");
            if (s.smear_buffer && __sanitizer_get_allocated_size(s.smear_buffer.get()) <
                                      static_cast<std::size_t>(s.smear_width) * s.smear_height)
                return fail("the smear buffer is smaller than its size");
            // Here the size must match exactly, while the brush and smear buffers above may be
            // larger than needed.
            const platform::Display& d = platform::display();
            if (!d.frame_buffer ||
                __sanitizer_get_allocated_size(d.frame_buffer) != static_cast<std::size_t>(d.screen_width) * d.screen_height)
                return fail("the frame buffer's size is not the screen's");
        }
    }

    // At rest (no window, no operation under way, no button held, the cursor off the screen),
    // drawing the views again changes nothing above the menu bar: the screen shows the picture.
    void check_screen() {
        const model::EditingState& s = model::editing();
        const platform::Input& in = platform::input();
        // In these states the screen may rightly show more than the picture, such as a window, a
        // preview or the cursor, so the comparison is skipped and not failed.
        if (ui::windows().open || s.operation_stack.size != 0 || in.raw_buttons.any() || in.mouse_buttons.any() ||
            display::cursor().shown || display::menu_bar().dialog_active)
            return;
        // Rows from the menu bar down are left out, and the screen height limits the count when
        // the bar lies below the screen.
        const int rows = std::min(display::menu_bar().menu_top, screen_height());
        if (rows <= 0) return;
        const std::size_t bytes = static_cast<std::size_t>(rows) * screen_width();
        // A copy is needed because the redraw writes into the same buffer.
        const std::vector<std::uint8_t> before(platform::frame_buffer_row(0), platform::frame_buffer_row(0) + bytes);
        display::redraw_views();
        const std::uint8_t* after = platform::frame_buffer_row(0);
        for (std::size_t n = 0; n < bytes; ++n) {
            if (before[n] != after[n]) {
                // On a screen 320 wide, byte 650 is column 10 of row 2.
                const int x = static_cast<int>(n % static_cast<std::size_t>(screen_width()));
                const int y = static_cast<int>(n / static_cast<std::size_t>(screen_width()));
                return fail("the screen does not show the picture at " + std::to_string(x) + "," + std::to_string(y) +
                            " (shown " + std::to_string(before[n]) + ", the picture gives " + std::to_string(after[n]) +
                            "; operation " + std::to_string(s.current_operation) + ")");
            }
        }
    }

    StormOptions options_;
    std::mt19937_64 random_;
    StormBackend& backend_;
    // Already resolved by run_storm, as inside() compares it with resolved paths as text.
    std::string root_;
    fs::path program_;
    StormResult result_;
    std::vector<KeyCode> keys_;
    std::vector<std::string> drop_files_;
    std::deque<std::string> recent_;
    // Written by the program's thread and read by the watchdog, hence atomic.
    std::atomic<long> progress_{0};
    bool winding_down_ = false;
    long wind_down_gestures_ = 0;
    bool window_was_open_ = false;
    long window_gestures_ = 0;
    // Filled only under memory pressure, just before a gesture is queued.
    std::uint64_t picture_before_ = 0;
    bool one_action_ = true;  // the last gesture asked for one thing only
};

// Pictures to drop: the made files of the corpus, and each cut short and with a changed byte.
void make_drop_files(Storm& storm, const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& format : fs::directory_iterator(fs::path(KELVRA_TEST_DATA) / "corpus")) {
        for (const auto& file : fs::directory_iterator(format.path())) {
            const std::string name = file.path().filename().string();
            // Searching backwards from position 0 tests only the start of the name. The folders
            // with settings and keyboard files are passed over.
            if (name.rfind("made-", 0) != 0 || format.path().filename() == "settings" ||
                format.path().filename() == "keyboard")
                continue;
            const fs::path whole = folder / name;
            fs::copy_file(file.path(), whole, fs::copy_options::overwrite_existing);
            storm.add_drop_file(whole.string());
            Bytes bytes = read_file_bytes(file.path().string());
            // The whole file has already been added at this point; only the damaged forms are left
            // out for files this short.
            if (bytes.size() < 2) continue;
            // The length lies between 0 and one less than the full size, so the copy is shorter in
            // every case and may be empty.
            Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(storm.random()() % bytes.size()));
            write_file_bytes((folder / ("cut-" + name)).string(), cut);
            storm.add_drop_file((folder / ("cut-" + name)).string());
            // The change falls in the first 64 bytes, where picture formats usually keep their
            // headers. XOR with a value other than 0 makes the byte differ for certain.
            bytes[storm.random()() % std::min<std::size_t>(bytes.size(), 64)] ^= 0xA5;
            write_file_bytes((folder / ("changed-" + name)).string(), bytes);
            storm.add_drop_file((folder / ("changed-" + name)).string());
        }
    }
    // Two drops that are no pictures: a name for which no file is made here, and the folder
    // itself.
    storm.add_drop_file((folder / "missing.png").string());
    storm.add_drop_file(folder.string());
}

}  // namespace

// Each variable replaces its default only when set and not empty. Text that is no number counts as
// 0.
StormOptions storm_options(StormOptions defaults) {
    if (const char* seed = std::getenv("KELVRA_STORM_SEED"); seed && *seed) defaults.seed = std::strtoull(seed, nullptr, 10);
    if (const char* events = std::getenv("KELVRA_STORM_EVENTS"); events && *events)
        defaults.events = std::strtol(events, nullptr, 10);
    if (const char* trace = std::getenv("KELVRA_STORM_TRACE"); trace && *trace) defaults.trace_from = std::strtol(trace, nullptr, 10);
    return defaults;
}

// Builds a home for the program, runs the storm in it and puts the platform, the program state and
// the working folder back. A program that does not start is reported as a failure in the result.
StormResult run_storm(const StormOptions& options) {
    TempDirectory root;
    // The program lives a few folders down, so that the file selector has room to move about
    // before it would leave the storm's folder.
    const fs::path program = root.path() / "home" / "artist" / "kelvra";
    fs::create_directories(program / "Skin");
    fs::create_directories(program / "pictures");
    fs::copy_file(KELVRA_SKIN_PATH, program / "Skin" / "Default.png");
    fs::copy_file(KELVRA_KEYBOARD_FILE, program / "KelvraKeyboard.ini");
    write_text_file((program / "KELVRA.INI").string(),
                    "[FILE_SELECTOR]\nOS_OpenFile=no\n[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n");
    // The working folder belongs to the whole process, so the old one is kept for the end.
    const fs::path previous_directory = fs::current_path();
    fs::current_path(program / "pictures");

    StormBackend backend;
    // Platform and program state are global and may hold what an earlier test left, so both are
    // reset before start-up.
    platform::reset_platform();
    platform::set_backend(&backend);
    app::reset_program_state();
    // No file of this name is made; the path places the program in the folder prepared above.
    backend.exe_path = (program / "kelvra").string();
    // The root is resolved here because the temporary folder may itself be reached through a link.
    Storm storm(options, backend, fs::canonical(root.path()), program);
    make_drop_files(storm, program / "pictures" / "dropped");

    std::atomic<bool> running{true};
    // Already running during start-up, when the progress counter stands at 0, so a start that
    // hangs is caught too.
    std::thread watchdog([&] {
        long last = -1;
        int still = 0;
        while (running) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const long now = storm.progress();
            // Counts the seconds in a row without a change; any progress sets it back to 0.
            still = now == last ? still + 1 : 0;
            last = now;
            if (still >= hang_seconds) {
                std::fprintf(stderr, "input storm: no input asked for in %d seconds (%s)\n", hang_seconds,
                             storm.where().c_str());
                // A thread that hangs cannot be stopped from outside, so the whole process ends
                // here.
                std::abort();
            }
        }
    });

    if (app::start_up()) {
        // The counter is at file level and would otherwise go on from the last storm's total.
        error_boxes_shown = 0;
        // Saved before the next line replaces it; the other way round, the counting function would
        // call itself without end.
        program_error_box = platform::hooks().show_error;
        platform::hooks().show_error = count_and_show_error;
        storm.collect_keys();
        // Set only now, so start-up runs without gestures and the first one meets a program that
        // is ready.
        backend.refill = [&storm] { storm.refill(); };
        for (;;) {
            app::main_loop();
            // Looked at before the restart is counted, so the exit that winding down asked for is
            // not taken for one.
            if (storm.finished()) break;
            // The program would have ended: it starts its loop again on the same pictures.
            ++storm.result().restarts;
            model::editing().quit_requested = false;
        }
        // Shut-down may still ask for input, and it must not set off new gestures or checks.
        backend.refill = nullptr;
        app::shut_down();
    } else {
        storm.result().failure = "the program did not start";
    }
    // The thread refers to `running` and `storm`, so it has to be joined before they go. It sleeps
    // a second at a time, and the join can take that long.
    running = false;
    watchdog.join();
    app::reset_program_state();
    platform::reset_platform();
    // The backend is a local object, so the platform must let go of it before this function
    // returns.
    platform::set_backend(nullptr);
    // Goes back before `root` is destroyed, so the process does not stand in a folder that is
    // being given up.
    fs::current_path(previous_directory);
    return storm.result();
}

}  // namespace kelvra::testing
