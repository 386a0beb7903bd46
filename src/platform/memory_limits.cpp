#include "platform/memory_limits.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/resource.h>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelvra::platform {

namespace {

std::optional<std::uint64_t> number(const std::string& text) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    return std::strtoull(text.c_str(), nullptr, 10);
}

// The first word of a file: a cgroup limit or usage.
std::optional<std::string> first_word(const std::string& path) {
    std::ifstream file(path);
    std::string word;
    if (!(file >> word)) return std::nullopt;
    return word;
}

// The value of "name value [kB]" in a file of such lines (meminfo, status, memory.stat), in bytes
// when the line gives kB.
std::optional<std::uint64_t> named_value(const std::string& path, std::string_view name) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string key, value, unit;
        if (!(words >> key >> value)) continue;
        if (key != name) continue;
        const std::optional<std::uint64_t> n = number(value);
        if (!n) return std::nullopt;
        words >> unit;
        return unit == "kB" ? *n * 1024 : *n;
    }
    return std::nullopt;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

std::optional<std::uint64_t> room_under(std::optional<std::uint64_t> limit, std::optional<std::uint64_t> used) {
    if (!limit) return std::nullopt;
    const std::uint64_t u = used.value_or(0);
    return *limit > u ? *limit - u : 0;
}

void keep_least(std::optional<std::uint64_t>& least, std::optional<std::uint64_t> room) {
    if (room) least = least ? std::min(*least, *room) : *room;
}

// One cgroup hierarchy as the process sees it: its own folder, and the mount point above which
// no level can be read.
struct CgroupFolders {
    bool unified = false;  // v2
    std::string own, top;
};

// The cgroup paths of the process (/proc/self/cgroup): the unified one and the memory
// controller's.
struct CgroupPaths {
    std::optional<std::string> unified, memory;
};

CgroupPaths cgroup_paths(const std::string& root) {
    CgroupPaths paths;
    std::ifstream file(root + "/proc/self/cgroup");
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) paths.unified = path;
        for (const std::string& c : split(controllers, ','))
            if (c == "memory") paths.memory = path;
    }
    return paths;
}

// The folder of a cgroup path under a mount of its hierarchy: a mount of a part of the hierarchy
// (a container's) that does not hold the path is the process's own cgroup as far as it can see.
std::string folder_under_mount(const std::string& path, const std::string& mount_root, const std::string& mount_point) {
    if (mount_root == "/") return mount_point + (path == "/" ? "" : path);
    if (path.compare(0, mount_root.size(), mount_root) == 0 &&
        (path.size() == mount_root.size() || path[mount_root.size()] == '/'))
        return mount_point + path.substr(mount_root.size());
    return mount_point;
}

std::vector<CgroupFolders> cgroup_folders(const std::string& root) {
    const CgroupPaths paths = cgroup_paths(root);
    std::vector<CgroupFolders> found;
    bool have_unified = false, have_memory = false;
    std::ifstream file(root + "/proc/self/mountinfo");
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        const std::vector<std::string> mount = split(line.substr(0, dash), ' ');
        const std::vector<std::string> kind = split(line.substr(dash + 3), ' ');
        if (mount.size() < 5 || kind.size() < 3) continue;
        const std::string& mount_root = mount[3];
        const std::string& mount_point = mount[4];
        if (kind[0] == "cgroup2" && paths.unified && !have_unified) {
            have_unified = true;
            found.push_back({true, folder_under_mount(*paths.unified, mount_root, mount_point), mount_point});
        } else if (kind[0] == "cgroup" && paths.memory && !have_memory) {
            const std::vector<std::string> options = split(kind[2], ',');
            if (std::find(options.begin(), options.end(), "memory") == options.end()) continue;
            have_memory = true;
            found.push_back({false, folder_under_mount(*paths.memory, mount_root, mount_point), mount_point});
        }
    }
    return found;
}

// The room under the limit of one level; none when the level sets no limit.
std::optional<std::uint64_t> level_room(const std::string& folder, bool unified) {
    const std::optional<std::string> limit = first_word(folder + (unified ? "/memory.max" : "/memory.limit_in_bytes"));
    const std::optional<std::string> usage = first_word(folder + (unified ? "/memory.current" : "/memory.usage_in_bytes"));
    if (!limit || !usage) return std::nullopt;
    const std::optional<std::uint64_t> max = number(*limit), used = number(*usage);
    if (!max || !used) return std::nullopt;  // "max": no limit at this level
    // The inactive file cache is charged to the group but taken back before memory is refused.
    std::optional<std::uint64_t> cache = named_value(folder + "/memory.stat", unified ? "inactive_file" : "total_inactive_file");
    if (!cache && !unified) cache = named_value(folder + "/memory.stat", "inactive_file");
    const std::uint64_t charged = *used - std::min(*used, cache.value_or(0));
    return room_under(max, charged);
}

std::optional<std::uint64_t> cgroup_room(const std::string& root) {
    std::optional<std::uint64_t> least;
    for (const CgroupFolders& f : cgroup_folders(root)) {
        std::string level = f.own;
        for (;;) {
            keep_least(least, level_room(root + level, f.unified));
            if (level.size() <= f.top.size()) break;
            const std::size_t slash = level.rfind('/');
            if (slash == std::string::npos || slash < f.top.size()) break;
            level.resize(std::max(slash, f.top.size()));
        }
    }
    return least;
}

std::optional<std::uint64_t> limit_of(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace

MemorySources system_memory_sources() { return {"", limit_of(RLIMIT_AS), limit_of(RLIMIT_DATA)}; }

std::uint64_t MemoryRoom::least() const {
    std::uint64_t room = host;
    for (const std::optional<std::uint64_t>& bound : {address_space, data, cgroup})
        if (bound) room = std::min(room, *bound);
    return room;
}

MemoryRoom read_memory_room(const MemorySources& sources) {
    const std::string& root = sources.root;
    MemoryRoom room;
    const std::string meminfo = root + "/proc/meminfo";
    room.host = named_value(meminfo, "MemAvailable:").value_or(named_value(meminfo, "MemFree:").value_or(0));
    const std::string status = root + "/proc/self/status";
    if (sources.address_space_limit) room.address_space = room_under(sources.address_space_limit, named_value(status, "VmSize:"));
    if (sources.data_limit) room.data = room_under(sources.data_limit, named_value(status, "VmData:"));
    room.cgroup = cgroup_room(root);
    return room;
}

std::uint64_t memory_room() { return read_memory_room(system_memory_sources()).least(); }

void return_large_blocks_at_once() {
#if defined(__GLIBC__)
    // A fixed threshold also stops the allocator from raising it after each freed block.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace kelvra::platform
