// A folder of its own under the system's temporary folder, removed with everything in it when the
// object goes. Benchmarks write their pictures and settings there.
#pragma once

#include <filesystem>
#include <string>

namespace kelvra::bench {

class TemporaryFolder {
public:
    // The folder is named `prefix` followed by six random characters; aborts when it cannot be made.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace kelvra::bench
