// System services: time, memory, drives, directories, the title and message boxes.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/platform.h"

namespace kelvra::platform {

namespace {

std::uint64_t available_memory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t value = 0;
    std::string unit;
    while (meminfo >> name >> value >> unit) {
        if (name == "MemAvailable:") return value * 1024;
    }
    return 0;
}

}  // namespace

std::uint64_t Backend::free_memory() { return available_memory(); }

std::string Backend::executable_path() {
    std::string path(PATH_MAX, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void delay_ticks(int ticks) {
    if (ticks <= 0) return;
    const auto wait = static_cast<std::uint32_t>(ticks * 0.182);
    const std::uint32_t start = time_ms();
    do {
        if (backend()) backend()->sleep_ms(100);
        present_and_pump();
    } while (time_ms() - start < wait);
}

std::uint32_t time_ms() { return backend() ? backend()->ticks_ms() : 0; }

// Without a window (a conversion from the command line) the system is asked directly.
std::uint64_t free_memory() { return backend() ? backend()->free_memory() : available_memory(); }

std::vector<Drive> list_drives() {
    std::vector<Drive> drives;
    drives.push_back({"/", 2});
    const char* home = std::getenv("HOME");
    if (home && *home && std::strcmp(home, "/") != 0) {
        struct stat info {};
        if (stat(home, &info) == 0 && S_ISDIR(info.st_mode)) {
            std::string path = home;
            if (path.back() != '/') path += '/';
            drives.push_back({path, 2});
        }
    }
    return drives;
}

bool read_current_directory(std::string& directory) {
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) {
            directory.assign(buffer.c_str());
            return false;
        }
        if (errno != ERANGE || buffer.size() > (1u << 20)) return true;
        buffer.resize(buffer.size() * 2);
    }
}

void set_window_title(const std::string& text) {
    if (!backend()) return;
    backend()->set_title(text.empty() ? std::string(program_title) : text + " - " + program_title);
}

void message_box(const std::string& caption, const std::string& text) {
    if (backend()) backend()->message_box(caption, text);
}

void signal_error() { message_box("Error", "Error"); }

std::string program_directory() {
    const std::string path = backend() ? backend()->executable_path() : std::string();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

void end_process(int code) { std::exit(code); }

void end_without_window(const std::string& reason) {
    std::fprintf(stderr, "kelvra: cannot open the window: %s\n", reason.c_str());
    end_process(1);
}

}  // namespace kelvra::platform
