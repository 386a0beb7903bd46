// System services: time, memory, drives, directories, the title and message boxes.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/memory_limits.h"
#include "platform/platform.h"

namespace kelvra::platform {

// What the process may still have: the host's free memory, or less under its own limits.
std::uint64_t Backend::free_memory() { return memory_room(); }

// Follows the link that Linux keeps to the running program; the result is empty when it cannot be
// read.
std::string Backend::executable_path() {
    std::string path(PATH_MAX, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return {};
        // readlink cuts a long path without saying so, so a full buffer counts as too small: of
        // 4096 bytes, 4095 are accepted, while 4096 lead to another try with 8192.
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void delay_ticks(int ticks) {
    if (ticks <= 0) return;
    // The fraction is dropped: 100 ticks give 18 ms and 5 give 0. The loop still sleeps and pumps
    // once, as it tests the time only after each round.
    const auto wait = static_cast<std::uint32_t>(ticks * 0.182);
    // The unsigned difference survives a wrap of the counter: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const std::uint32_t start = time_ms();
    do {
        if (backend()) backend()->sleep_ms(100);
        present_and_pump();
    } while (time_ms() - start < wait);
}

std::uint32_t time_ms() { return backend() ? backend()->ticks_ms() : 0; }

// Without a window (a conversion from the command line) the system is asked directly.
std::uint64_t free_memory() { return backend() ? backend()->free_memory() : memory_room(); }

// The root is listed without a check; the home folder follows only if it exists and is not the
// root again.
std::vector<Drive> list_drives() {
    std::vector<Drive> drives;
    drives.push_back({"/", 2});
    const std::string home = home_directory();
    if (!home.empty() && home != "/") {
        struct stat info {};
        if (stat(home.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) drives.push_back({home + "/", 2});
    }
    return drives;
}

// Takes HOME only if it is an absolute path, then asks the user database; empty if neither helps.
// Trailing slashes go, but a lone one stays: "/home/u//" becomes "/home/u", and "//" becomes "/".
std::string home_directory() {
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable && *variable == '/') {
        home = variable;
    } else {
        // A session started without HOME (a service, `env -i`) still has a home folder.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf gives -1 where it knows no limit.
        std::string buffer(static_cast<std::size_t>(size > 0 ? size : 16384), '\0');
        passwd entry{};
        passwd* found = nullptr;
        // A user without an entry gives 0 with `found` null, so both are tested. The entry's
        // strings lie in `buffer`, so the path is copied before that goes.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
}

bool read_current_directory(std::string& directory) {
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) {
            // Copying from c_str stops at the null that getcwd wrote, instead of taking the whole
            // buffer.
            directory.assign(buffer.c_str());
            return true;
        }
        // Only ERANGE is cured by more room. The doubling from 256 bytes ends after a try with 2
        // MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return false;
        buffer.resize(buffer.size() * 2);
    }
}

void set_window_title(const std::string& text) {
    if (!backend()) return;
    backend()->set_title(text.empty() ? std::string(program_title) : text + " - " + program_title);
}

// A hook that returns false leaves the message to standard error, as does having no hook.
void signal_error(std::string_view text) {
    const std::string message(text);
    if (hooks().show_error && hooks().show_error(message)) return;
    std::fprintf(stderr, "kelvra: %s\n", message.c_str());
}

// The closing slash is kept, so a file name can be appended directly.
std::string program_directory() {
    const std::string path = backend() ? backend()->executable_path() : std::string();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

// exit runs the handlers and destructors of static objects, but not those of locals still on the
// stack.
void end_process(int code) { std::exit(code); }

void end_without_window(const std::string& reason) {
    std::fprintf(stderr, "kelvra: cannot open the window: %s\n", reason.c_str());
    end_process(1);
}

}  // namespace kelvra::platform
