// Where the program's shipped data lives: beside the program in a build folder, or in the shared
// data folder of the prefix it was installed into.
#include <sys/stat.h>

#include "platform/platform.h"

namespace kelvra::platform {

namespace {

// The skin is the one file the program cannot run without, so it marks a data folder.
bool holds_skin(const std::string& directory) {
    struct stat info {};
    return stat((directory + skin_file_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "/usr/bin/" gives "/usr/share/kelvra/"; a program at the root has no prefix to look in.
std::string installed_data_directory(const std::string& program) {
    if (program.size() < 2 || program.front() != '/') return {};
    const std::size_t slash = program.rfind('/', program.size() - 2);
    return program.substr(0, slash + 1) + "share/kelvra/";
}

}  // namespace

std::string data_directory() {
    const std::string program = program_directory();
    if (holds_skin(program)) return program;
    const std::string installed = installed_data_directory(program);
    if (!installed.empty() && holds_skin(installed)) return installed;
    return program;
}

}  // namespace kelvra::platform
