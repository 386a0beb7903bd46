/*
 * Lays out the program folder and the backend's settings first and starts the program last, so
 * that start-up finds both already in place.
 */
#include "bench_program.h"

#include <cstdlib>
#include <fstream>

#include "core/program.h"

namespace kelvra::bench {

BenchProgram::BenchProgram(const BenchSettings& settings) : folder_("kelvra-bench-") {
    std::filesystem::create_directories(folder() / "Skin");
    std::filesystem::copy_file(KELVRA_SKIN_PATH, folder() / "Skin" / "Default.png");
    std::ofstream(folder() / "KELVRA.INI") << "[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n"
                                           << settings.extra_ini_lines;
    core::reset_program_state();
    session_.backend().exe_path = file("kelvra");
    if (settings.memory) session_.backend().memory = *settings.memory;
    if (!core::start_up()) std::abort();
}

// The body runs before the members are destroyed, so the program shuts down while its backend and
// folder still exist.
BenchProgram::~BenchProgram() {
    core::shut_down();
    core::reset_program_state();
}

}  // namespace kelvra::bench
