/*
 * Turns the argument list into one CommandLine, which says what to do and holds the names it
 * needs. A single left-to-right pass collects names and options, and what depends on their
 * combination is checked once the pass is over, so options and names may come in any order. Help,
 * version and errors return at once. Format names are not looked up here, so an unknown one passes
 * through as text.
 */
#include "app/command_line.h"

#include <vector>

namespace kelvra::app {

namespace {

// Starts from a fresh CommandLine, so nothing parsed before the error reaches the caller.
CommandLine usage_error(std::string error) {
    CommandLine c;
    c.action = CommandLine::Action::usage_error;
    c.error = std::move(error);
    return c;
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
    CommandLine c;
    bool convert = false, options_ended = false;
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        // The empty test must come before a[0], which an empty view does not have. A lone "-"
        // counts as a name, and after "--" so does "-x.png".
        if (options_ended || a.empty() || a[0] != '-' || a == "-") {
            names.push_back(a);
        } else if (a == "--") {
            options_ended = true;
        } else if (a == "--help" || a == "-h") {
            c.action = CommandLine::Action::help;
            return c;
        } else if (a == "--version") {
            c.action = CommandLine::Action::version;
            return c;
        } else if (a == "--convert") {
            convert = true;
        } else if (a == "--format" || a.starts_with("--format=")) {
            std::string_view value;
            if (a == "--format") {
                if (i + 1 >= arguments.size()) return usage_error("--format needs a format name");
                // The next argument is taken whatever it looks like, so in "--format --help" the
                // value is "--help". Advancing i keeps it from being parsed again.
                value = arguments[++i];
            } else {
                // "--format=" is 9 characters long, so "--format=png" leaves "png".
                value = a.substr(9);
            }
            // An empty format later means that none was given, so "--format=" is refused here.
            // When the option is repeated, the last value stays.
            if (value.empty()) return usage_error("--format needs a format name");
            c.format = value;
        } else {
            return usage_error("unknown option " + std::string(a));
        }
    }
    if (convert) {
        if (names.size() != 2) return usage_error("--convert needs an input and an output file");
        c.action = CommandLine::Action::convert;
        c.input = names[0];
        c.output = names[1];
        return c;
    }
    if (!c.format.empty()) return usage_error("--format goes with --convert");
    if (names.size() > 1) return usage_error("only one picture can be opened");
    if (!names.empty()) c.picture = names[0];
    return c;
}

std::string usage_text() {
    return "Usage: kelvra [PICTURE]\n"
           "       kelvra --convert INPUT OUTPUT [--format NAME]\n"
           "       kelvra --help | --version\n"
           "\n"
           "Without --convert, opens the paint program, with PICTURE loaded when one is named.\n"
           "--convert reads INPUT in any format the program knows and writes OUTPUT in the\n"
           "format NAME (the pictures PKM, LBM, GIF, BMP, PCX, IMG, SCx, PI1, PC1, CEL, PNG;\n"
           "the palettes KCF, PAL, GPL, JASC-PAL, ACT, HEX) or, without --format, the format\n"
           "of OUTPUT's extension (a .pal file is PAL); no window is opened. A palette written\n"
           "as a picture is a 16 x 16 grid of its colours.\n"
           "INPUT may be a named pipe. When OUTPUT's format keeps only part of the picture\n"
           "(its size, its colours or its transparency), a note says what it keeps.\n"
           "Exit status: 0 converted, 1 INPUT unreadable, 2 INPUT damaged (what could be read\n"
           "is written, unless OUTPUT is INPUT itself), 3 OUTPUT could not be written or its\n"
           "format cannot hold the picture's size, 64 wrong usage.\n";
}

}  // namespace kelvra::app
