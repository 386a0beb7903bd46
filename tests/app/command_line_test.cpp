/*
 * Checks parse_command_line against a table of argument lists, each paired with the action and the
 * picture, input, output and format strings it must yield. The rows share one loop, so another
 * form of the command line needs just another row. A row that expects a usage error is checked for
 * an error message and nothing else.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace kelvra::app {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, EachFormOfTheCommandLine) {
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        std::string picture, input, output, format;
    };
    // After "--" an argument that begins with a dash is a picture name. The format may stand
    // before or after --convert and keeps its letters as typed: "LBM" stays "LBM".
    const Case cases[] = {
        {{}, Action::run, "", "", "", ""},
        {{"picture.png"}, Action::run, "picture.png", "", "", ""},
        {{"--", "-odd name.png"}, Action::run, "-odd name.png", "", "", ""},
        {{"--help"}, Action::help, "", "", "", ""},
        {{"-h"}, Action::help, "", "", "", ""},
        {{"picture.png", "--version"}, Action::version, "", "", "", ""},
        {{"--convert", "in.png", "out.gif"}, Action::convert, "", "in.png", "out.gif", ""},
        {{"--convert", "in.png", "out", "--format", "pkm"}, Action::convert, "", "in.png", "out", "pkm"},
        {{"--format=LBM", "--convert", "in.png", "out"}, Action::convert, "", "in.png", "out", "LBM"},
        {{"--convert", "in.png"}, Action::usage_error, "", "", "", ""},
        {{"--convert", "a", "b", "c"}, Action::usage_error, "", "", "", ""},
        {{"--convert", "a", "b", "--format"}, Action::usage_error, "", "", "", ""},
        {{"--convert", "a", "b", "--format="}, Action::usage_error, "", "", "", ""},
        {{"a.png", "--format", "gif"}, Action::usage_error, "", "", "", ""},
        {{"a.png", "b.png"}, Action::usage_error, "", "", "", ""},
        {{"--fullscreen"}, Action::usage_error, "", "", "", ""},
    };
    for (const Case& k : cases) {
        std::string line;
        for (std::string_view a : k.arguments) line += std::string(a) + " ";
        SCOPED_TRACE(line);
        const CommandLine c = parse_command_line(k.arguments);
        EXPECT_EQ(c.action, k.action);
        // The other strings are not compared here, so their blanks in the table promise nothing
        // about a failed parse.
        if (k.action == Action::usage_error) {
            EXPECT_FALSE(c.error.empty());
            continue;
        }
        EXPECT_EQ(c.picture, k.picture);
        EXPECT_EQ(c.input, k.input);
        EXPECT_EQ(c.output, k.output);
        EXPECT_EQ(c.format, k.format);
    }
}

}  // namespace
}  // namespace kelvra::app
