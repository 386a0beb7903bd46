#include "external_command.h"

#include <cstdlib>

namespace kelvra::bench {

// The command runs in a subshell, so a redirection of its own (a tool writing its picture to
// standard output) still reaches its file; only what is left over is discarded.
void run_command(const std::string& command) {
    if (std::system(("(" + command + ") >/dev/null 2>&1").c_str()) != 0) std::abort();
}

std::string in_folder(std::string command, const std::string& folder) {
    for (std::size_t at = 0; (at = command.find('@', at)) != std::string::npos; at += folder.size())
        command.replace(at, 1, folder);
    return command;
}

void time_command(benchmark::State& state, const std::string& command) {
    for (auto _ : state) run_command(command);
}

}  // namespace kelvra::bench
