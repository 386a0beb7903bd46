#include <gtest/gtest.h>

#include <cstdio>

#include "support/input_storm.h"

namespace kelvra::testing {
namespace {

// A short storm with a fixed seed; KELVRA_STORM_SEED and KELVRA_STORM_EVENTS (or scripts/storm)
// run another seed or a long one.
TEST(InputStorm, RandomInputNeverBreaksTheProgramOrItsPages) {
    const StormOptions options = storm_options({.seed = 20240611, .events = 6000, .memory_pressure = false, .trace_from = -1});
    std::printf("input storm: seed %llu, %ld events\n", static_cast<unsigned long long>(options.seed), options.events);
    const StormResult result = run_storm(options);
    std::printf("input storm: %ld gestures, %ld windows, %ld restarts, %ld error boxes\n", result.gestures,
                result.windows_opened, result.restarts, result.error_boxes);
    EXPECT_EQ(result.failure, "");
    EXPECT_GE(result.events, options.events);
    EXPECT_GT(result.windows_opened, 0) << "the storm never reached a window";
}

}  // namespace
}  // namespace kelvra::testing
