// The program's entry: the command line first (a conversion or the usage needs no window), then
// the real window and the program itself.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_convert.h"
#include "app/command_line.h"
#include "app/program.h"
#include "platform/memory_limits.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"

int main(int argc, char** argv) {
    using kelvra::app::CommandLine;
    kelvra::platform::return_large_blocks_at_once();
    // The program's own name is skipped, so the parser sees only what was typed. With argc 0 there
    // is no name to skip, and the range from argv to argv is empty instead of starting past its
    // end.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine command = kelvra::app::parse_command_line(arguments);
    switch (command.action) {
    case CommandLine::Action::help:
        std::fputs(kelvra::app::usage_text().c_str(), stdout);
        return 0;
    case CommandLine::Action::version:
        std::printf("%s\n", kelvra::platform::program_title);
        return 0;
    case CommandLine::Action::usage_error:
        std::fprintf(stderr, "kelvra: %s (kelvra --help tells more)\n", command.error.c_str());
        return kelvra::app::usage_exit_code;
    case CommandLine::Action::convert: {
        std::string message;
        const int result = kelvra::app::convert_file(command.input, command.output, command.format, message);
        // The message is printed whenever there is one, whatever the result, so a caller must
        // judge success by the exit code and not by a silent standard error.
        if (!message.empty()) std::fprintf(stderr, "kelvra: %s\n", message.c_str());
        return result;
    }
    case CommandLine::Action::run:
        break;
    }
    kelvra::platform::SdlBackend window;
    if (!window.started()) kelvra::platform::end_without_window(window.output_error());
    kelvra::platform::set_backend(&window);
    const int result = kelvra::app::program_main(command.picture);
    // The platform layer was given the address of a local object. It is taken back before main
    // returns, since the window is destroyed there and the pointer would outlive it.
    kelvra::platform::set_backend(nullptr);
    return result;
}
