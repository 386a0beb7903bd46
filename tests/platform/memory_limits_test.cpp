// The memory figure read from a folder laid out as /proc and the cgroup file systems are: the
// host's free memory is only one bound, the process's address-space and data limits and every
// level of its cgroup are others, and the tightest one is what the program may still have.
#include "platform/memory_limits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_directory.h"

namespace kelvra::platform {
namespace {

// Sizes in the table below are in bytes, while the proc texts count in kB of 1024 bytes, so a
// reader that skipped the factor would miss every expected figure.
constexpr std::uint64_t MiB = 1024 * 1024;
// This is MemAvailable from the text below: 8192000 kB / 1024 = 8000 MiB. It is far above the
// other bounds in the table, so it decides only where nothing else limits the process.
constexpr std::uint64_t host_free = 8000 * MiB;

struct Layout {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // path under the root, contents
    // In bytes, as the process's own limits would be; an empty value stands for no limit, not for
    // a limit of zero.
    std::optional<std::uint64_t> address_space_limit, data_limit;
    // The expected least of all bounds, in bytes.
    std::uint64_t room;
};

// MemFree is kept tiny beside MemAvailable, so taking the wrong line gives about 1 MiB instead of
// 8000 MiB.
const std::string meminfo = "MemTotal: 16000000 kB\nMemFree: 1000 kB\nMemAvailable: 8192000 kB\n";
// The process already uses 100 MiB of address space and 50 MiB of data; these are taken off the
// limits given in a layout.
const std::string status = "Name:\tkelvra\nVmSize:\t  102400 kB\nVmData:\t   51200 kB\n";
const std::string unified_mount = "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n";
// Four mounts, of which only the one with the memory option leads to the v1 files; the cgroup2
// mount has no memory files in the layout that uses this text.
const std::string hybrid_mounts = "36 27 0:32 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
                                  "37 36 0:33 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
                                  "40 36 0:36 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"
                                  "46 36 0:42 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n";

// Gives the byte count in decimal without a line end; the layouts add the newline.
std::string mebibytes(std::uint64_t n) { return std::to_string(n * MiB); }

// Each bound is limit minus use, held at 0 when use is larger. In the first v2 row inactive file
// cache counts as free: 512 - (300 - 100) = 312 MiB. Where the own level says max, or v1's huge
// number, the parent decides: 1024 - 900 = 124 and 2048 - 1800 = 248. In the last row the address
// space leaves 200, the cgroup 90 and the data limit 70, so 70 wins. Files a layout leaves out
// must add no bound.
const Layout layouts[] = {
    {"the host alone", {{"proc/meminfo", meminfo}, {"proc/self/status", status}}, {}, {}, host_free},
    {"a kernel without MemAvailable", {{"proc/meminfo", "MemTotal: 16000000 kB\nMemFree: 4096 kB\n"}}, {}, {}, 4 * MiB},
    {"ulimit -v", {{"proc/meminfo", meminfo}, {"proc/self/status", status}}, 200 * MiB, {}, 100 * MiB},
    {"a data limit", {{"proc/meminfo", meminfo}, {"proc/self/status", status}}, {}, 80 * MiB, 30 * MiB},
    {"an address space already past its limit", {{"proc/meminfo", meminfo}, {"proc/self/status", status}}, 50 * MiB,
     {}, 0},
    {"a container's cgroup v2, its cache taken back",
     {{"proc/meminfo", meminfo},
      {"proc/self/cgroup", "0::/\n"},
      {"proc/self/mountinfo", unified_mount},
      {"sys/fs/cgroup/memory.max", mebibytes(512) + "\n"},
      {"sys/fs/cgroup/memory.current", mebibytes(300) + "\n"},
      {"sys/fs/cgroup/memory.stat", "anon 100\nfile 200\ninactive_file " + mebibytes(100) + "\nactive_file 5\n"}},
     {},
     {},
     312 * MiB},
    {"cgroup v2: a parent's limit is tighter than the own level's",
     {{"proc/meminfo", meminfo},
      {"proc/self/cgroup", "0::/user/app\n"},
      {"proc/self/mountinfo", unified_mount},
      {"sys/fs/cgroup/user/app/memory.max", "max\n"},
      {"sys/fs/cgroup/user/app/memory.current", mebibytes(50) + "\n"},
      {"sys/fs/cgroup/user/memory.max", mebibytes(1024) + "\n"},
      {"sys/fs/cgroup/user/memory.current", mebibytes(900) + "\n"}},
     {},
     {},
     124 * MiB},
    {"cgroup v1 beside a unified hierarchy without the memory controller",
     {{"proc/meminfo", meminfo},
      {"proc/self/cgroup", "4:memory:/jobs/one\n1:cpu:/\n0::/\n"},
      {"proc/self/mountinfo", hybrid_mounts},
      {"sys/fs/cgroup/memory/jobs/one/memory.limit_in_bytes", "9223372036854771712\n"},
      {"sys/fs/cgroup/memory/jobs/one/memory.usage_in_bytes", mebibytes(700) + "\n"},
      {"sys/fs/cgroup/memory/jobs/one/memory.stat", "cache 1\ninactive_file 7\ntotal_inactive_file " + mebibytes(200) + "\n"},
      {"sys/fs/cgroup/memory/jobs/memory.limit_in_bytes", mebibytes(2048) + "\n"},
      {"sys/fs/cgroup/memory/jobs/memory.usage_in_bytes", mebibytes(1800) + "\n"}},
     {},
     {},
     248 * MiB},
    {"a container that sees its own cgroup mounted under the host's path for it",
     {{"proc/meminfo", meminfo},
      {"proc/self/cgroup", "5:memory:/docker/abc\n"},
      {"proc/self/mountinfo", "40 36 0:36 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n"},
      {"sys/fs/cgroup/memory/memory.limit_in_bytes", mebibytes(256) + "\n"},
      {"sys/fs/cgroup/memory/memory.usage_in_bytes", mebibytes(56) + "\n"}},
     {},
     {},
     200 * MiB},
    {"a group using more than its limit",
     {{"proc/meminfo", meminfo},
      {"proc/self/cgroup", "0::/\n"},
      {"proc/self/mountinfo", unified_mount},
      {"sys/fs/cgroup/memory.max", mebibytes(100) + "\n"},
      {"sys/fs/cgroup/memory.current", mebibytes(101) + "\n"}},
     {},
     {},
     0},
    {"every bound at once: the tightest wins",
     {{"proc/meminfo", meminfo},
      {"proc/self/status", status},
      {"proc/self/cgroup", "0::/\n"},
      {"proc/self/mountinfo", unified_mount},
      {"sys/fs/cgroup/memory.max", mebibytes(100) + "\n"},
      {"sys/fs/cgroup/memory.current", mebibytes(10) + "\n"}},
     300 * MiB,
     120 * MiB,
     70 * MiB},
};

TEST(MemoryLimits, TheRoomIsTheTightestOfTheHostTheProcessLimitsAndEveryCgroupLevel) {
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // A new folder for each layout keeps one row's cgroup files from bounding the next.
        testing::TempDirectory folder;
        for (const auto& [path, text] : layout.files) {
            // Several files of a layout share a parent, and create_directories accepts one that
            // already exists.
            std::filesystem::create_directories(std::filesystem::path(folder.file(path)).parent_path());
            testing::write_text_file(folder.file(path), text);
        }
        // The folder takes the place of the file system root, so the paths in the mount texts are
        // looked up beneath it.
        const MemoryRoom room = read_memory_room({folder.path().string(), layout.address_space_limit, layout.data_limit});
        EXPECT_EQ(room.least(), layout.room);
    }
}

TEST(MemoryLimits, TheRealSystemGivesAFigure) {
    // Whatever the machine, the process may have something, and never more than the host has.
    const MemoryRoom room = read_memory_room(system_memory_sources());
    EXPECT_GT(room.host, 0u);
    EXPECT_LE(room.least(), room.host);
    // A test run inside a group or limit that is already used up would fail here.
    EXPECT_GT(memory_room(), 0u);
}

}  // namespace
}  // namespace kelvra::platform
