/*
 * Lists a directory from disk and computes, by plain arithmetic, where the highlight stands in
 * that list. Reading skips what cannot be shown, keeps the files of the wanted format and sorts
 * the result, and the searches and position functions then work on it without touching the disk. A
 * position is a scroll offset plus a line on screen, so their sum is the index of the highlighted
 * entry. No state is kept between calls: positions go in and come back by value.
 */
#include "files/file_list.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

#include "files/file_io.h"

namespace kelvra::files {

namespace {

char fold(char c, bool ignore_case) {
    return ignore_case ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
}

// Only the name's spaces are skipped, not those of the text: "my file" matches "myf" in full, but
// "my f" only for two characters.
std::size_t common_prefix(std::string_view name, std::string_view text, bool ignore_case) {
    std::size_t n = 0;
    std::size_t i = 0;
    for (char c : name) {
        if (c == ' ') continue;
        if (i >= text.size() || fold(c, ignore_case) != fold(text[i], ignore_case)) break;
        ++i;
        ++n;
    }
    return n;
}

int search(const std::vector<FileEntry>& entries, std::string_view text, int find_file_fast, bool ignore_case) {
    int winner = -1;
    std::size_t best = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FileEntry& e = entries[i];
        if ((find_file_fast == 1 && e.is_directory) || (find_file_fast == 2 && !e.is_directory)) continue;
        const std::size_t n = common_prefix(e.name, text, ignore_case);
        // The strict comparison keeps the earliest entry on a tie, and an entry sharing nothing
        // can't win.
        if (n > best) {
            best = n;
            winner = static_cast<int>(i);
        }
    }
    return best == text.size() ? winner : -1;
}

}  // namespace

bool extension_matches(std::string_view name, std::string_view extension) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view own = name.substr(dot + 1);
    if (own.size() != extension.size()) return false;
    for (std::size_t i = 0; i < own.size(); ++i)
        if (extension[i] != '?' && fold(own[i], true) != fold(extension[i], true)) return false;
    return true;
}

void sort_file_entries(std::vector<FileEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        if (a.is_directory != b.is_directory) return a.is_directory;
        return std::string_view(a.name) < std::string_view(b.name);  // char_traits<char> compares as unsigned
    });
}

FileList read_file_list(const std::string& directory, int format) {
    FileList list;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), closedir);
    if (!dir) {
        list.readable = false;
        // errno has to be read before another library call can overwrite it.
        list.error = errno;
        return list;
    }
    // Format numbers start at 1 while the registry is indexed from 0; a number outside the
    // registry filters nothing, just like 0.
    const char* extension =
        format >= 1 && format <= format_count ? file_formats()[static_cast<std::size_t>(format - 1)].extension : nullptr;
    const bool root = directory.find_first_not_of('/') == std::string::npos;
    std::string base = directory;
    if (base.empty() || base.back() != '/') base += '/';
    while (const dirent* d = readdir(dir.get())) {
        const std::string_view name = d->d_name;
        if (name == "." || (name == ".." && root)) continue;
        struct stat info {};
        // stat follows links, so a link to a directory is listed as a directory, and a link whose
        // target is gone fails here and is skipped.
        if (stat((base + d->d_name).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            list.entries.push_back({std::string(name), true});
            ++list.directory_count;
        } else if (S_ISREG(info.st_mode) && (!extension || extension_matches(name, extension))) {
            list.entries.push_back({std::string(name), false});
        }
    }
    sort_file_entries(list.entries);
    return list;
}

ListPosition move_highlight(ListPosition p, ListMove move, int n) {
    constexpr int last_line = list_lines - 1;
    switch (move) {
    case ListMove::down:
        if (p.cursor < last_line && p.cursor + 1 < n) ++p.cursor;
        else if (p.offset + list_lines < n) ++p.offset;
        break;
    case ListMove::up:
        if (p.cursor > 0) --p.cursor;
        else if (p.offset > 0) --p.offset;
        break;
    case ListMove::page_down:
        if (p.offset + p.cursor >= n - 1) break;
        // A page moves nine lines, so the old bottom entry becomes the top one. With 25 entries,
        // offset 0 goes to 9, then to 15, where the last page stays full.
        if (p.cursor == last_line) {
            p.offset = p.offset + 2 * last_line < n ? p.offset + last_line : n - list_lines;
        } else if (n < list_lines) {
            p.offset = 0;
            p.cursor = n - 1;
        } else {
            p.cursor = last_line;
        }
        break;
    case ListMove::page_up:
        if (p.offset + p.cursor == 0) break;
        if (p.cursor > 0) p.cursor = 0;
        else p.offset = p.offset < list_lines ? 0 : p.offset - last_line;
        break;
    case ListMove::end:
        if (n > last_line) p = {n - list_lines, last_line};
        else p = {0, std::max(n - 1, 0)};
        break;
    case ListMove::home:
        p = {0, 0};
        break;
    }
    return p;
}

ListPosition place_highlight(int index, int n) {
    if (n <= list_lines || index < 5) return {0, index};
    if (index < n - 5) return {index - 4, 4};
    return {n - list_lines, index - (n - list_lines)};
}

ListPosition clamp_position(ListPosition p, int n) {
    if (n <= 0) return {};
    // The offset is settled first because the limit of the cursor depends on it.
    p.offset = std::clamp(p.offset, 0, std::max(n - list_lines, 0));
    p.cursor = std::clamp(p.cursor, 0, std::min(list_lines, n - p.offset) - 1);
    return p;
}

// old_length still counts the deleted entry. By default the position stays and the next entry
// slides under it; after deleting the last entry, the highlight steps back by one.
ListPosition position_after_delete(ListPosition p, int old_length) {
    if (p.offset + p.cursor == old_length - 1) {
        if (p.offset > 0) --p.offset;
        else if (p.cursor > 0) --p.cursor;
    } else if (p.offset > 0 && p.offset + list_lines == old_length) {
        --p.offset;
        ++p.cursor;
    }
    return p;
}

int quick_search(const std::vector<FileEntry>& entries, std::string_view text, int find_file_fast) {
    if (text.empty()) return -1;
    const int exact = search(entries, text, find_file_fast, false);
    return exact >= 0 ? exact : search(entries, text, find_file_fast, true);
}

std::string directory_line(std::string_view path) {
    // The three leading characters, the dots and a tail of 31 add up to the 37 of the line. If no
    // "/" lies within the last 31 characters, the tail is cut in mid-name.
    constexpr std::size_t line = 37, tail = 31;
    if (path.size() <= line) return std::string(path);
    std::size_t start = path.size() - tail;
    for (std::size_t i = 4; i < path.size(); ++i) {
        if (path[i] == '/' && path.size() - i <= tail) {
            start = i;
            break;
        }
    }
    return std::string(path.substr(0, 3)) + "..." + std::string(path.substr(start));
}

}  // namespace kelvra::files
