// Turns backend events into the input state, and the pumps and polls that every loop runs.
#include <algorithm>

#include "platform/backend.h"
#include "platform/platform.h"

namespace kelvra::platform {

namespace {

void clamp_raw_mouse() {
    Input& in = input();
    const Display& d = display();
    in.raw_mouse_x = std::clamp(in.raw_mouse_x, 0, std::max(d.screen_width - 1, 0));
    in.raw_mouse_y = std::clamp(in.raw_mouse_y, 0, std::max(d.screen_height - 1, 0));
}

KeyCode modifier_bits() {
    const Input& in = input();
    return (in.alt || in.altgr ? key_alt : 0) | (in.ctrl || in.altgr ? key_ctrl : 0) | (in.shift ? key_shift : 0);
}

void set_modifier(int code, bool down) {
    Input& in = input();
    if (code == vk_shift) in.shift = down;
    if (code == vk_control) in.ctrl = down;
    if (code == vk_menu) in.alt = down;
    if (code == vk_altgr) in.altgr = down;
}

bool is_modifier(int code) {
    return code == vk_shift || code == vk_control || code == vk_menu || code == vk_altgr;
}

// The quote key has a code of its own, on its press and on its release alike.
KeyCode own_code(int code) { return static_cast<KeyCode>(code == vk_oem_7 ? quote_key_code : code); }

bool matches(const KeyCode* keys, int index, KeyCode code) { return keys && keys[index] != 0 && keys[index] == code; }

// The mouse buttons that the click keys (the fifth and sixth movement shortcuts) hold: the buttons
// that `key`, with its modifiers, simulates.
MouseButtons click_key_buttons(KeyCode key) {
    const KeyCode* keys = hooks().movement_shortcuts;
    MouseButtons buttons;
    if (matches(keys, 4, key)) buttons |= MouseButton::left;
    if (matches(keys, 5, key)) buttons |= MouseButton::right;
    return buttons;
}

// The waiting key press n places after the oldest one (the ring's slot).
PendingKey& pending_key(int n) {
    Input& in = input();
    return in.pending_keys[static_cast<std::size_t>((in.first_pending_key + n) % pending_key_capacity)];
}

PendingKey* newest_pending_key() {
    const int count = input().pending_key_count;
    return count == 0 ? nullptr : &pending_key(count - 1);
}

void queue_key(KeyCode code, bool repeat = false) {
    Input& in = input();
    // The key's own auto-repeat adds nothing while its last press still waits: a program that
    // cannot keep up would otherwise go on scrolling or zooming long after the key is let go.
    const PendingKey* newest = newest_pending_key();
    if (repeat && newest && newest->code == code && !newest->released) return;
    if (in.pending_key_count == pending_key_capacity) return;
    pending_key(in.pending_key_count) = PendingKey{code, 0, false};
    ++in.pending_key_count;
}

bool take_pending_key(PendingKey& key) {
    Input& in = input();
    if (in.pending_key_count == 0) return false;
    key = pending_key(0);
    in.first_pending_key = (in.first_pending_key + 1) % pending_key_capacity;
    --in.pending_key_count;
    return true;
}

// The latest press of a key (by its code, whatever the modifiers) that still waits and is held.
PendingKey* waiting_press_of(KeyCode code) {
    for (int n = input().pending_key_count - 1; n >= 0; --n) {
        PendingKey& key = pending_key(n);
        if ((key.code & 0xFF) == (code & 0xFF) && !key.released) return &key;
    }
    return nullptr;
}

void key_down(int code, bool repeat) {
    Input& in = input();
    if (is_modifier(code)) {
        set_modifier(code, true);
        return;
    }
    // Alt held without Ctrl makes a system key: only Alt+Return and F10 mean anything then.
    if (in.alt && !in.ctrl && !in.altgr) {
        if (code == vk_return) {
            if (!repeat) toggle_full_screen();
        } else if (code == vk_f10) {
            queue_key(modifier_bits() | vk_f10, repeat);
        }
        return;
    }
    queue_key(modifier_bits() | own_code(code), repeat);
}

void key_up(int code) {
    Input& in = input();
    if (is_modifier(code)) {
        set_modifier(code, false);
        return;
    }
    // A quick tap: the poll that takes the press shows a click key's button down, then lets it go.
    if (PendingKey* press = waiting_press_of(own_code(code))) {
        press->released = true;
        return;
    }
    // A click key lets its button go at once, as the mouse button would: a wait for the button
    // (which pumps messages without polling) ends, and no later key can take the release away.
    in.raw_buttons.remove(click_key_buttons(modifier_bits() | own_code(code)));
}

void button_down(MouseButton button) {
    Input& in = input();
    in.raw_buttons |= button;
    in.unseen_presses |= button;
    in.pending_releases.remove(button);
}

// A release that no poll has seen coming (a quick click, or moves since the last poll) is held
// back one poll, so that the poll sees the button still down where it was let go: a stroke
// reaches that point.
void button_up(MouseButton button) {
    Input& in = input();
    const bool moved = in.raw_mouse_x != in.mouse_x || in.raw_mouse_y != in.mouse_y;
    if (in.unseen_presses.holds(button) || (in.raw_buttons.holds(button) && moved)) in.pending_releases |= button;
    else in.raw_buttons.remove(button);
}

// x and y are in the output's pixels.
void move_mouse(int x, int y) {
    Input& in = input();
    output_to_frame(x, y);
    in.raw_mouse_x = x;
    in.raw_mouse_y = y;
}

// A button went down or was let go and no poll has seen it yet: a move now would take it away
// from the point where it happened.
bool button_change_unseen() {
    const Input& in = input();
    return in.unseen_presses.any() || in.pending_releases.any();
}

// The buttons as a poll reports them; releases held back for a quick click apply from now on.
void take_buttons() {
    Input& in = input();
    in.mouse_buttons = in.raw_buttons;
    in.raw_buttons.remove(in.pending_releases);
    in.unseen_presses = {};
    in.pending_releases = {};
}

// Handles one event; a window to be redrawn sets `exposed`, and its caller shows the screen.
void handle(const Event& e, bool& exposed) {
    Input& in = input();
    switch (e.kind) {
    case Event::Kind::key_down:
        key_down(e.code, e.repeat);
        break;
    case Event::Kind::key_up:
        key_up(e.code);
        break;
    case Event::Kind::character:
        // The character belongs to the key press it follows; a release in between leaves it out.
        if (PendingKey* press = newest_pending_key();
            press && !press->released && press->character == 0 && e.code >= 32 && e.code < 127)
            press->character = static_cast<char>(e.code);
        break;
    case Event::Kind::mouse_move:
        move_mouse(e.x, e.y);
        break;
    case Event::Kind::button_down:
        button_down(e.button);
        break;
    case Event::Kind::button_up:
        button_up(e.button);
        break;
    case Event::Kind::focus:
        in.app_active = e.code != 0;
        if (backend()) backend()->show_system_pointer(!in.app_active);
        break;
    case Event::Kind::close_request:
        // The window never closes by itself: quitting goes through the program's own quit.
        in.close_requested = true;
        break;
    case Event::Kind::quit:
        end_process(0);
    case Event::Kind::drop_files:
        // The handlers only take note: the main loop loads the file, or says why it does not,
        // outside any pump.
        if (e.files.size() > 1) {
            if (hooks().refuse_dropped_files) hooks().refuse_dropped_files();
        } else if (e.files.size() == 1 && hooks().load_dropped_file) {
            if (backend()) backend()->raise_window();
            hooks().load_dropped_file(e.files.front());
        }
        break;
    case Event::Kind::expose:
        mark_rows_dirty(0, 0, display().screen_width, display().screen_height);
        exposed = true;
        break;
    case Event::Kind::maximise:
        toggle_full_screen();
        break;
    }
}

// How far behind the window system a drag may fall before its moves are taken together: a tool
// slower than the mouse then gets the latest position instead of an ever longer queue of old ones.
constexpr std::uint32_t drag_backlog_ms = 40;

// A button is held and the mouse went somewhere that no poll has seen yet: the tool is to see
// this position before the next, so that a drag reaches the tool with every move it made.
bool drag_move_unseen(const Event& next, Backend& b) {
    const Input& in = input();
    if (in.raw_buttons.none() || (in.raw_mouse_x == in.mouse_x && in.raw_mouse_y == in.mouse_y)) return false;
    return next.time == 0 || b.ticks_ms() - next.time < drag_backlog_ms;
}

// Handles the events waiting; true when there was any. A move that comes after a button change
// no poll has seen waits for the next pump, so that the poll sees where the press or the release
// happened: a stroke starts where the button went down and reaches where it was let go. So does
// a move that comes after another of the same drag.
bool handle_waiting_events(Backend& b, bool& exposed) {
    Input& in = input();
    bool processed = false;
    if (in.move_waiting) {
        in.move_waiting = false;
        move_mouse(in.waiting_move_x, in.waiting_move_y);
        processed = true;
    }
    Event e;
    while (b.next_event(e)) {
        processed = true;
        if (e.kind == Event::Kind::mouse_move && in.app_active && (button_change_unseen() || drag_move_unseen(e, b))) {
            in.move_waiting = true;
            in.waiting_move_x = e.x;
            in.waiting_move_y = e.y;
            break;
        }
        handle(e, exposed);
        e = Event{};
    }
    return processed;
}

// How long a pump with nothing to do waits for the window system before its loop goes on: the
// pace of what works while nothing happens (the spray, a held scroller arrow).
constexpr int pace_ms = 20;

// What a pump shows: nothing, the screen as it is, or the screen with the cursor that the poll
// took away before its pump (drawn again for the present, then taken away again).
enum class Showing { nothing, screen, screen_with_cursor };

void show(Showing showing) {
    const Hooks& h = hooks();
    const bool with_cursor = showing == Showing::screen_with_cursor;
    if (with_cursor && h.show_cursor) h.show_cursor();
    present_screen();
    if (with_cursor && h.hide_cursor) h.hide_cursor();
}

// Handles the events that are waiting; when there are none, waits for the next one, at most one
// pace, and handles it as soon as it comes. With `for_a_key`, a key press already waiting is work
// at hand: the pump does not wait. While the program is not active the pump waits on until it is.
//
// A pump that shows, shows what the loop drew before it waits, and while the events keep coming,
// once every display refresh; never more often.
void pump(bool for_a_key, Showing showing) {
    Backend* b = backend();
    if (!b) return;
    bool processed = false;
    const std::uint32_t start = b->ticks_ms();
    const auto time_left = [&] {
        const std::uint32_t waited = b->ticks_ms() - start;
        return waited >= static_cast<std::uint32_t>(pace_ms) ? 0 : pace_ms - static_cast<int>(waited);
    };
    const bool shows = showing != Showing::nothing;
    for (;;) {
        if (termination_requested()) end_process(0);
        bool exposed = false;
        if (handle_waiting_events(*b, exposed)) processed = true;
        const bool active = input().app_active;
        // A window to be redrawn is shown at once, whatever the pace; in a pump that shows, with
        // the cursor, so that a window just opened comes up whole in one present.
        if (exposed) {
            if (shows && active) show(showing);
            else present_screen();
        }
        if (active && (processed || (for_a_key && input().pending_key_count > 0))) {
            if (shows && show_pause_ms() == 0) show(showing);
            return;
        }
        if (active && shows) {
            // Until the display refreshes; an event that comes first is handled first, and a pace
            // that ends first leaves the showing to the next pump.
            if (const int pause = std::min(show_pause_ms(), time_left()); pause > 0 && b->wait_event(pause)) continue;
            if (show_pause_ms() == 0) show(showing);
        }
        const int wait = active ? time_left() : pace_ms;
        const bool came = wait > 0 && b->wait_event(wait);
        if (active && !came) return;
    }
}

}  // namespace

void pump_messages() { pump(false, Showing::nothing); }

void pump_pending_messages() {
    if (termination_requested()) end_process(0);
    bool exposed = false;
    if (Backend* b = backend()) handle_waiting_events(*b, exposed);
    present_screen();
}

void present_and_pump() {
    present_screen();
    pump_messages();
}

void poll_input() {
    Input& in = input();
    const Hooks& h = hooks();
    in.key_event = 0;
    in.typed_char = 0;
    if (h.hide_cursor) h.hide_cursor();
    // The screen as the last turn of the loop left it is shown, cursor and all, before the pump
    // waits for what comes next.
    pump(true, Showing::screen_with_cursor);
    // Before the movement keys and after them: neither the mouse nor a key may take a running
    // operation out of its view.
    if (h.constrain_mouse) h.constrain_mouse(in.raw_mouse_x, in.raw_mouse_y);
    PendingKey key;
    if (take_pending_key(key)) {
        const KeyCode* keys = h.movement_shortcuts;
        const KeyCode k = key.code;
        if (matches(keys, 0, k)) --in.raw_mouse_y;
        if (matches(keys, 1, k)) ++in.raw_mouse_y;
        if (matches(keys, 2, k)) --in.raw_mouse_x;
        if (matches(keys, 3, k)) ++in.raw_mouse_x;
        // The press of a click key holds its button; a quick tap, already released, shows the
        // button down for this poll, as a quick click does.
        const MouseButtons clicked = click_key_buttons(k);
        in.raw_buttons |= clicked;
        if (key.released) in.pending_releases |= clicked;
        clamp_raw_mouse();
        if (h.constrain_mouse) h.constrain_mouse(in.raw_mouse_x, in.raw_mouse_y);
        in.key_event = k;
        in.typed_char = key.character;
    }
    in.mouse_x = in.raw_mouse_x;
    in.mouse_y = in.raw_mouse_y;
    take_buttons();
    if (h.update_paintbrush_position) h.update_paintbrush_position();
    if (h.show_cursor) h.show_cursor();
}

KeyCode read_key() {
    Input& in = input();
    pump(true, Showing::screen);
    PendingKey key;
    if (!take_pending_key(key)) return 0;
    in.key_event = key.code;
    in.typed_char = key.character;
    present_screen();
    return in.key_event;
}

void clear_pending_keys() {
    Input& in = input();
    in.first_pending_key = 0;
    in.pending_key_count = 0;
}

void wait_button_change() {
    Input& in = input();
    const MouseButtons at_entry = in.raw_buttons;
    if (at_entry.none()) {
        take_buttons();
        return;
    }
    // A release held back for a poll has already happened: the first take shows the button still
    // down, the second the release. The wait reports no position, so it waits for no poll.
    while (in.raw_buttons == at_entry && in.pending_releases.none()) pump_messages();
    take_buttons();
    if (in.mouse_buttons == at_entry) take_buttons();
}

void set_mouse_position(int x, int y) {
    Input& in = input();
    in.raw_mouse_x = x;
    in.raw_mouse_y = y;
    clamp_raw_mouse();
    in.mouse_x = in.raw_mouse_x;
    in.mouse_y = in.raw_mouse_y;
}

}  // namespace kelvra::platform
