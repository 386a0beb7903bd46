/*
 * Sets up the disk folder, then the program's global state, then starts the program; the
 * destructor undoes this in reverse.
 */
#include <cstdlib>
#include <fstream>

#include "app/program.h"
#include "bench_program.h"

namespace kelvra::bench {

BenchProgram::BenchProgram(const BenchSettings& settings) : folder_("kelvra-bench-") {
    std::filesystem::create_directories(folder() / "Skin");
    std::filesystem::copy_file(KELVRA_SKIN_PATH, folder() / "Skin" / "Default.png");
    std::ofstream(folder() / "KELVRA.INI") << "[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n"
                                           << settings.extra_ini_lines;
    app::reset_program_state();
    session_.backend().exe_path = file("kelvra");
    if (settings.memory) session_.backend().memory = *settings.memory;
    if (!app::start_up()) std::abort();
}

BenchProgram::~BenchProgram() {
    // The members outlive this body, so the session and the folder still exist while the program
    // shuts down.
    app::shut_down();
    app::reset_program_state();
}

}  // namespace kelvra::bench
