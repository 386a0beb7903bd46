// A storm of random input through the real main loop: mouse moves, clicks and drags over the
// picture, the menu bar and open windows, the keys of the shipped keyboard file, typed
// characters, Escape and Return, focus changes, the window's close box and dropped files, from a
// seed. Between gestures the storm checks that the pages hold together and that the screen shows
// the picture, and it keeps the program inside a folder of its own: it never lets the file
// selector wander out of it, and it turns the system file dialog off.
#pragma once

#include <cstdint>
#include <string>

namespace kelvra::testing {

struct StormOptions {
    std::uint64_t seed = 1;
    long events = 5000;
    // The free-memory figure jumps at random between a few kilobytes and plenty before every
    // gesture.
    bool memory_pressure = false;
    long trace_from = -1;  // from this gesture on, each is written to the error output as it is made
};

// The options with KELVRA_STORM_SEED, KELVRA_STORM_EVENTS and KELVRA_STORM_TRACE (the gesture from
// which to write them out, 1 for all) taken from the environment when they are set, so that a long
// storm, a given seed or a trace of the gestures before a failure can be had on demand.
StormOptions storm_options(StormOptions defaults);

struct StormResult {
    long events = 0;
    long gestures = 0;
    long restarts = 0;        // the program quit and its main loop was entered again
    long windows_opened = 0;  // gestures that found a window open that the one before had not
    long memory_notices = 0;  // "Not enough memory!" windows seen
    long error_boxes = 0;     // "Error" boxes the program showed
    std::string failure;      // the first broken rule and where, empty when none
};

// Starts the program in a folder of its own with the shipped keyboard file, runs the storm,
// leaves every window again, ends the program and reports.
StormResult run_storm(const StormOptions& options);

}  // namespace kelvra::testing
