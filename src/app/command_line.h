// What the program is asked to do by its command line: run (with a picture to open, or none),
// print its usage or version, or convert one file to another format without a window.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kelvra::app {

struct CommandLine {
    enum class Action { run, help, version, convert, usage_error };
    Action action = Action::run;
    std::string picture;  // run: the file to open at start-up, empty for none
    std::string input;    // convert
    std::string output;
    std::string format;   // convert: the output format's name, empty to take it from the output's extension
    std::string error;    // usage_error: what was wrong, in a few words
};

// The arguments after the program's own name.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

// The text of --help.
std::string usage_text();

// The process result of a command line used wrongly.
inline constexpr int usage_exit_code = 64;

}  // namespace kelvra::app
