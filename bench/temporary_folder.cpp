/*
 * Makes a uniquely named folder through mkdtemp, which rewrites the pattern in place, and later
 * removes it, ignoring errors so the destructor cannot throw.
 */
#include "temporary_folder.h"

#include <cstdlib>
#include <system_error>

namespace kelvra::bench {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace kelvra::bench
