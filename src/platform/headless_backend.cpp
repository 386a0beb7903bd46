/*
 * Plays a queue of scripted steps to the program in place of a window system, and records what the
 * program shows and asks for. The queueing methods append steps, and next_event takes them from
 * the front until it delivers an event or the script makes it stop. Time is the clock field, which
 * moves forward only in sleep_ms and wait_event, so a scripted wait ends only if the program
 * sleeps or waits. Output goes the usual way, open_output, lock_surface, then unlock_and_show, but
 * ends in a byte vector.
 */
#include "platform/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kelvra::platform {

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::queue(const Event& event) { script_.push_back({Step::Kind::event, event, {}}); }

void HeadlessBackend::end_batch() { script_.push_back({Step::Kind::batch_end, {}, {}}); }

void HeadlessBackend::queue_call(std::function<void()> call) {
    script_.push_back({Step::Kind::call, {}, std::move(call)});
}

void HeadlessBackend::wait(int ms) {
    Step step;
    step.kind = Step::Kind::wait;
    step.wait_ms = ms;
    script_.push_back(std::move(step));
}

void HeadlessBackend::move_mouse(int x, int y) {
    Event e;
    e.kind = Event::Kind::mouse_move;
    e.x = x;
    e.y = y;
    queue(e);
}

void HeadlessBackend::press_button(MouseButton button) { queue({Event::Kind::button_down, button}); }
void HeadlessBackend::release_button(MouseButton button) { queue({Event::Kind::button_up, button}); }
void HeadlessBackend::press_key(int code) { queue({Event::Kind::key_down, code}); }
void HeadlessBackend::release_key(int code) { queue({Event::Kind::key_up, code}); }

void HeadlessBackend::type_key(int code, char character) {
    press_key(code);
    if (character) queue({Event::Kind::character, static_cast<unsigned char>(character)});
    end_batch();
    // The first batch end closes the pump that got the press and its character, this one makes the
    // next pump find nothing, and the release comes in the third.
    end_batch();  // the key stays down for a moment, as a real key press does
    release_key(code);
    end_batch();
}

// Reads four bytes at y * pitch + x * 4, so it needs a 32-bit surface and a point inside it;
// neither is checked.
std::uint32_t HeadlessBackend::surface_pixel(int x, int y) const {
    std::uint32_t value = 0;
    std::memcpy(&value, surface.data() + static_cast<std::size_t>(y) * surface_pitch + static_cast<std::size_t>(x) * 4, 4);
    return value;
}

bool HeadlessBackend::open_output(int width, int height, bool full_screen, int& depth) {
    if (fail_open) return false;
    if (full_screen) {
        // Refused requests are counted too, but not those that fail_open turned down. Either
        // failure leaves the earlier surface and output state as they were.
        ++full_screen_requests;
        if (refuse_full_screen) return false;
    }
    if (full_screen) {
        width = desktop_width;
        height = desktop_height;
    }
    // Depths other than 8 and 32 take two bytes a pixel. At 32 bits a width of 1920 gives a pitch
    // of 7680, with no padding.
    const int bytes = surface_depth == 8 ? 1 : surface_depth == 32 ? 4 : 2;
    surface_width = width;
    surface_height = height;
    surface_pitch = width * bytes;
    // Not black: a present must draw the whole of a new surface, border and all.
    surface.assign(static_cast<std::size_t>(surface_pitch) * height, 0x55);
    fresh_ = true;
    output_open = true;
    output_full_screen = full_screen;
    depth = surface_depth;
    return true;
}

// The surface keeps its contents, so a test can still read the last picture.
void HeadlessBackend::close_output() { output_open = false; }

void HeadlessBackend::desktop_size(int& width, int& height) {
    width = desktop_width;
    height = desktop_height;
}

void HeadlessBackend::usable_area(int& width, int& height) {
    width = usable_width > 0 ? usable_width : desktop_width;
    height = usable_height > 0 ? usable_height : desktop_height;
}

void HeadlessBackend::output_size(int& width, int& height) {
    width = surface_width;
    height = surface_height;
}

bool HeadlessBackend::lock_surface(OutputSurface& out) {
    if (!output_open || fail_lock) return false;
    out = {surface.data(), surface_pitch, surface_width, surface_height, fresh_};
    // Only the first successful lock after an open reports a fresh surface; a failed one returns
    // earlier and leaves the mark for the next.
    fresh_ = false;
    return true;
}

void HeadlessBackend::unlock_and_show(const std::vector<ShownArea>& changed) {
    ++shows;
    show_times.push_back(clock);
    last_shown = changed;
    // The rows kept are one span over all areas, gaps included: areas at y 10, height 5, and y 40,
    // height 20, give first 10 and 50 rows. With no areas, end - first is not positive and the
    // count is 0.
    int first = surface_height, end = 0;
    for (const ShownArea& area : changed) {
        first = std::min(first, area.y);
        end = std::max(end, area.y + area.height);
    }
    last_show_first = first;
    last_show_rows = std::max(end - first, 0);
}

bool HeadlessBackend::next_event(Event& event) {
    while (!script_.empty()) {
        Step& front = script_.front();
        if (front.kind == Step::Kind::wait) {
            // The end is set once, when the wait first reaches the front; setting it at each call
            // would keep it ahead of the clock.
            if (!front.waiting) {
                front.waiting = true;
                front.wait_until = clock + static_cast<std::uint32_t>(front.wait_ms);
            }
            idle_sleeps_ = 0;
            if (clock < front.wait_until) return false;
            script_.pop_front();
            continue;
        }
        // The step leaves the queue before it runs, so a call may queue further steps itself.
        Step step = std::move(script_.front());
        script_.pop_front();
        idle_sleeps_ = 0;
        switch (step.kind) {
        case Step::Kind::batch_end:
            return false;
        case Step::Kind::call:
            step.call();
            break;
        case Step::Kind::event:
            event = std::move(step.event);
            return true;
        case Step::Kind::wait:
            break;
        }
    }
    return false;
}

void HeadlessBackend::sleep_ms(int ms) {
    clock += static_cast<std::uint32_t>(ms);
    // Only sleeps with an empty script count, and next_event resets the count whenever it finds a
    // step. A loop that nothing will ever end thus aborts instead of hanging the test.
    if (script_.empty() && ++idle_sleeps_ > idle_limit) {
        std::fprintf(stderr, "headless backend: the script ran dry while the program waits for input\n");
        std::abort();
    }
}

bool HeadlessBackend::wait_event(int ms) {
    if (!script_.empty() && script_.front().kind == Step::Kind::wait) {
        Step& front = script_.front();
        if (!front.waiting) {
            front.waiting = true;
            front.wait_until = clock + static_cast<std::uint32_t>(front.wait_ms);
        }
        // With 15 ms of the wait left and ms at 20, the clock moves 15 and the caller looks for
        // events again; with 50 left, it sleeps the full 20 and reports nothing.
        if (front.wait_until - clock <= static_cast<std::uint32_t>(ms)) {
            clock = front.wait_until;
            idle_sleeps_ = 0;
            return true;
        }
    }
    sleep_ms(ms);
    return false;
}

std::uint32_t HeadlessBackend::ticks_ms() { return clock; }

void HeadlessBackend::set_title(const std::string& title) { titles.push_back(title); }

std::uint64_t HeadlessBackend::free_memory() { return memory; }

std::string HeadlessBackend::executable_path() { return exe_path.empty() ? Backend::executable_path() : exe_path; }

FileDialogResult HeadlessBackend::file_dialog(const FileDialogRequest& request, std::string& path) {
    file_dialogs.push_back(request);
    // The path is written only for a chosen file; otherwise the caller's string stays as it was.
    if (file_dialog_result == FileDialogResult::chosen) path = file_dialog_path;
    return file_dialog_result;
}

HeadlessSession::HeadlessSession() {
    reset_platform();
    set_backend(&backend_);
}

HeadlessSession::~HeadlessSession() {
    reset_platform();
    // The backend is a member, destroyed once this body ends, so it is uninstalled here first.
    set_backend(nullptr);
}

}  // namespace kelvra::platform
