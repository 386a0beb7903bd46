// Running other programs from the benchmarks through the shell, their output thrown away.
#pragma once

#include <string>

#include <benchmark/benchmark.h>

namespace kelvra::bench {

// Runs the command line; aborts the run when it fails, as every later figure would be wrong.
void run_command(const std::string& command);

// The command line with every "@" replaced by `folder`, which ends in a "/".
std::string in_folder(std::string command, const std::string& folder);

// Times the command line as a whole process, once per iteration.
void time_command(benchmark::State& state, const std::string& command);

}  // namespace kelvra::bench
