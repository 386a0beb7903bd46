// Starting another program of the desktop directly, with an argument list: no shell ever sees the
// arguments, so a file or directory name cannot turn into a command.
#pragma once

#include <string>
#include <vector>

namespace kelvra::platform {

inline constexpr int program_not_started = -1;

// Runs arguments[0] (looked up on PATH) with the rest as its arguments, standard input and error
// on /dev/null, and collects what it writes to standard output. Calls `idle` about every 50 ms
// while it waits. Returns the program's exit status (128 + the signal when one ended it), or
// program_not_started when it could not be started (not installed, say).
int run_program(const std::vector<std::string>& arguments, std::string& output, void (*idle)() = nullptr);

}  // namespace kelvra::platform
