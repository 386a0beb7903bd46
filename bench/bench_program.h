// The program started on the headless backend in a program folder of its own: the built skin as
// its default skin and a KELVRA.INI that keeps it windowed and quiet at start-up. Shut down, reset
// and removed again when the object goes, so that each benchmark starts from a fresh program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/headless_backend.h"
#include "temporary_folder.h"

namespace kelvra::bench {

struct BenchSettings {
    std::string extra_ini_lines = "";                    // more "Key=value\n" lines under [MISCELLANEOUS]
    std::optional<std::uint64_t> memory = std::nullopt;  // the free memory the backend reports, if not its default
};

class BenchProgram {
public:
    // Aborts when the program does not start.
    explicit BenchProgram(const BenchSettings& settings = {});
    ~BenchProgram();
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    const std::filesystem::path& folder() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.file(name); }

private:
    TemporaryFolder folder_;
    platform::HeadlessSession session_;
};

}  // namespace kelvra::bench
