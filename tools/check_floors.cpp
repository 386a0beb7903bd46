// Checks the floor plan of src/: every folder is a floor, and a file includes only headers of its
// own floor and of the floors below it. A lower floor that must call a higher one at run time
// does so through a hook the higher one installs, never through an include. Nothing outside
// platform/ includes SDL.
//
// check_floors SOURCE_DIR: prints every include that runs up the floors, every folder that is no
// floor and every SDL include outside platform/, and exits 1 when there is any.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first.
constexpr std::array<std::string_view, 13> floors = {
    "platform", "model", "settings", "colour", "drawing", "display", "pages",
    "effects",  "files", "ui",       "tools",  "dialogs", "app",
};

// The floor of a path below the source folder ("tools/line_operations.cpp"), -1 when its first
// folder is no floor or it has none.
int floor_of(std::string_view path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return -1;
    const auto at = std::find(floors.begin(), floors.end(), path.substr(0, slash));
    return at == floors.end() ? -1 : static_cast<int>(at - floors.begin());
}

// What an #include line names, with whether it is in quotes; false for any other line.
bool included(const std::string& line, std::string& name, bool& quoted) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return false;
    const char close = line[i] == '"' ? '"' : '>';
    const std::size_t end = line.find(close, i + 1);
    if (end == std::string::npos) return false;
    name = line.substr(i + 1, end - i - 1);
    quoted = close == '"';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_floors SOURCE_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    if (!fs::is_directory(root)) {
        std::fprintf(stderr, "check_floors: %s is not a folder\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> sources;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());

    int faults = 0;
    int files = 0;
    for (const fs::path& path : sources) {
        const std::string name = path.lexically_relative(root).generic_string();
        const int floor = floor_of(name);
        if (floor < 0) {
            std::printf("%s: not in a folder of the floor plan\n", name.c_str());
            ++faults;
            continue;
        }
        ++files;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::string target;
            bool quoted = false;
            if (!included(line, target, quoted)) continue;
            if (!quoted) {
                if (target.starts_with("SDL") && floors[static_cast<std::size_t>(floor)] != "platform") {
                    std::printf("%s:%d: includes <%s>: only platform/ talks to the window system\n", name.c_str(),
                                number, target.c_str());
                    ++faults;
                }
                continue;
            }
            const int below = floor_of(target);
            if (below < 0) {
                std::printf("%s:%d: includes \"%s\", which is in no floor\n", name.c_str(), number, target.c_str());
                ++faults;
            } else if (below > floor) {
                std::printf("%s:%d: includes \"%s\": %.*s/ is above %.*s/\n", name.c_str(), number, target.c_str(),
                            static_cast<int>(floors[static_cast<std::size_t>(below)].size()),
                            floors[static_cast<std::size_t>(below)].data(),
                            static_cast<int>(floors[static_cast<std::size_t>(floor)].size()),
                            floors[static_cast<std::size_t>(floor)].data());
                ++faults;
            }
        }
    }
    std::printf("%d files on the floors, %d faults of the floor plan\n", files, faults);
    return faults == 0 ? 0 : 1;
}
