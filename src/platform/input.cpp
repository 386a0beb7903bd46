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
KeyCode latched_code(int code) { return static_cast<KeyCode>(code == vk_oem_7 ? quote_key_code : code); }

bool matches(const KeyCode* keys, int index, KeyCode code) { return keys && keys[index] != 0 && keys[index] == code; }

// The mouse buttons that the click keys (the fifth and sixth movement shortcuts) hold: the bits of
// the buttons that `key`, with its modifiers, simulates.
std::uint8_t click_key_buttons(KeyCode key) {
    const KeyCode* keys = hooks().movement_shortcuts;
    return static_cast<std::uint8_t>((matches(keys, 4, key) ? 1 : 0) | (matches(keys, 5, key) ? 2 : 0));
}

void latch(KeyCode code) {
    input().key_latch = code;
    input().latch_char = 0;
}

void key_down(int code) {
    Input& in = input();
    if (is_modifier(code)) {
        set_modifier(code, true);
        return;
    }
    // Alt held without Ctrl makes a system key: only Alt+Return and F10 mean anything then.
    if (in.alt && !in.ctrl && !in.altgr) {
        if (code == vk_return) toggle_full_screen();
        else if (code == vk_f10) latch(modifier_bits() | vk_f10);
        return;
    }
    latch(modifier_bits() | latched_code(code));
}

void key_up(int code) {
    Input& in = input();
    if (is_modifier(code)) {
        set_modifier(code, false);
        return;
    }
    const KeyCode release = modifier_bits() | latched_code(code) | key_released;
    const bool press_untaken = in.key_latch != 0 && !(in.key_latch & key_released);
    if (press_untaken && (in.key_latch & 0xFF) == latched_code(code)) {
        in.deferred_release = release;
        return;
    }
    latch(release);
    // A click key lets its button go at once, as the mouse button would: a wait for the button
    // (which pumps messages without polling) ends, and no later key can take the release away.
    in.raw_buttons &= static_cast<std::uint8_t>(~click_key_buttons(release & ~key_released));
}

// After a poll has taken the latched key, the release of a quick tap takes its place.
void take_key_latch() {
    Input& in = input();
    in.key_latch = in.deferred_release;
    in.latch_char = 0;
    in.deferred_release = 0;
}

void button_down(int button) {
    Input& in = input();
    const auto bit = static_cast<std::uint8_t>(1 << (button & 1));
    in.raw_buttons |= bit;
    in.unseen_presses |= bit;
    in.pending_releases &= static_cast<std::uint8_t>(~bit);
}

void button_up(int button) {
    Input& in = input();
    const auto bit = static_cast<std::uint8_t>(1 << (button & 1));
    if (in.unseen_presses & bit) in.pending_releases |= bit;
    else in.raw_buttons &= static_cast<std::uint8_t>(~bit);
}

// The buttons as a poll reports them; releases held back for a quick click apply from now on.
void take_buttons() {
    Input& in = input();
    in.mouse_buttons = in.raw_buttons;
    in.raw_buttons &= static_cast<std::uint8_t>(~in.pending_releases);
    in.unseen_presses = 0;
    in.pending_releases = 0;
}

void handle(const Event& e) {
    Input& in = input();
    switch (e.kind) {
    case Event::Kind::key_down:
        key_down(e.code);
        break;
    case Event::Kind::key_up:
        key_up(e.code);
        break;
    case Event::Kind::character:
        // The character belongs to the key press it follows; a release in between leaves it out.
        if (in.key_latch != 0 && !(in.key_latch & key_released) && e.code >= 32 && e.code < 127)
            in.latch_char = static_cast<char>(e.code);
        break;
    case Event::Kind::mouse_move:
        in.raw_mouse_x = e.x;
        in.raw_mouse_y = e.y;
        clamp_raw_mouse();
        break;
    case Event::Kind::button_down:
        button_down(e.code);
        break;
    case Event::Kind::button_up:
        button_up(e.code);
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
        present_screen();
        break;
    case Event::Kind::maximise:
        toggle_full_screen();
        break;
    }
}

}  // namespace

void pump_messages() {
    Backend* b = backend();
    if (!b) return;
    bool processed = false;
    for (;;) {
        Event e;
        while (b->next_event(e)) {
            processed = true;
            handle(e);
            e = Event{};
        }
        if (!input().app_active || !processed) b->sleep_ms(20);
        if (input().app_active) return;
    }
}

void pump_pending_messages() {
    Backend* b = backend();
    if (!b) return;
    Event e;
    while (b->next_event(e)) {
        handle(e);
        e = Event{};
    }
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
    pump_messages();
    // Before the movement keys and after them: neither the mouse nor a key may take a running
    // operation out of its view.
    if (h.constrain_mouse) h.constrain_mouse(in.raw_mouse_x, in.raw_mouse_y);
    if ((in.key_latch & 0xFF) != 0) {
        const KeyCode* keys = h.movement_shortcuts;
        const KeyCode k = in.key_latch;
        if (matches(keys, 0, k)) --in.raw_mouse_y;
        if (matches(keys, 1, k)) ++in.raw_mouse_y;
        if (matches(keys, 2, k)) --in.raw_mouse_x;
        if (matches(keys, 3, k)) ++in.raw_mouse_x;
        if (!(k & key_released)) {
            // The press of a click key holds its button; a quick tap, already released, shows the
            // button down for this poll, as a quick click does.
            const std::uint8_t clicked = click_key_buttons(k);
            in.raw_buttons |= clicked;
            if (in.deferred_release != 0) in.pending_releases |= clicked;
        }
        clamp_raw_mouse();
        if (h.constrain_mouse) h.constrain_mouse(in.raw_mouse_x, in.raw_mouse_y);
        if (k & key_released) {
            in.key_event = 0;
        } else {
            in.key_event = k;
            in.typed_char = in.latch_char;
        }
        take_key_latch();
    }
    in.mouse_x = in.raw_mouse_x;
    in.mouse_y = in.raw_mouse_y;
    take_buttons();
    if (h.update_paintbrush_position) h.update_paintbrush_position();
    if (h.show_cursor) h.show_cursor();
    present_screen();
}

KeyCode read_key() {
    Input& in = input();
    pump_messages();
    if ((in.key_latch & 0xFF) != 0 && !(in.key_latch & key_released)) {
        in.key_event = in.key_latch;
        in.typed_char = in.latch_char;
        take_key_latch();
        present_screen();
        return in.key_event;
    }
    return 0;
}

void wait_button_change() {
    Input& in = input();
    const std::uint8_t at_entry = in.raw_buttons;
    if (at_entry == 0) {
        take_buttons();
        return;
    }
    // A quick click whose release is still held back has already ended: the first take shows its
    // press, the second the release.
    const bool release_held_back = in.pending_releases != 0;
    while (in.raw_buttons == at_entry && in.pending_releases == 0) pump_messages();
    take_buttons();
    if (release_held_back) take_buttons();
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
