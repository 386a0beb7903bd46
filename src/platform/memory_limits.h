// How much memory the process may still have. The host's available memory is one bound; the
// process's own limits are tighter ones: its address space and data segment (RLIMIT_AS,
// RLIMIT_DATA, against what it has mapped already) and the memory controller of its cgroup at
// every level up to the root (v2 memory.max, v1 memory.limit_in_bytes, against the usage less the
// file cache the kernel can take back). A container or `ulimit -v` is judged by its own limit,
// not by the host's free memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvra::platform {

// Where the figures come from: the real system, or a folder that a test fills with the same files
// (proc/meminfo, proc/self/status, proc/self/cgroup, proc/self/mountinfo and the cgroup folders
// the mount table names, all under `root`) and limits of its own.
struct MemorySources {
    std::string root;                                // "" for the real system
    std::optional<std::uint64_t> address_space_limit;  // RLIMIT_AS; none = unlimited
    std::optional<std::uint64_t> data_limit;           // RLIMIT_DATA
};

// The real system, with the process's limits from getrlimit.
MemorySources system_memory_sources();

// The room under each bound that is in force.
struct MemoryRoom {
    std::uint64_t host = 0;  // MemAvailable (MemFree on a kernel without it)
    std::optional<std::uint64_t> address_space;
    std::optional<std::uint64_t> data;
    std::optional<std::uint64_t> cgroup;  // the tightest level
    // The least of them: what the process may still have.
    std::uint64_t least() const;
};

MemoryRoom read_memory_room(const MemorySources& sources);

// What the process may still have, by the real figures.
std::uint64_t memory_room();

// Large blocks are mapped on their own and handed back to the system as soon as they are freed,
// so that the pages given up for a new one make room under an address-space or cgroup limit
// instead of staying in the process's heap. Called once at start-up.
void return_large_blocks_at_once();

}  // namespace kelvra::platform
