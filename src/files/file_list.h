// The entries of one directory as the file selector lists them, and the rules by which the
// highlight moves through them, as plain functions over the list and its position.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvra::files {

struct FileEntry {
    std::string name;
    bool is_directory = false;
};

struct FileList {
    std::vector<FileEntry> entries;  // directories first, each group in byte order
    int directory_count = 0;
    bool readable = true;  // false when the directory could not be listed
    int error = 0;         // then the error number that said why
    int length() const { return static_cast<int>(entries.size()); }
};

// Whether the extension of a file name (after its last dot) is `extension`, without regard to
// case; "?" in the extension stands for any one character.
bool extension_matches(std::string_view name, std::string_view extension);
// Directories before files, each group in byte order (unsigned, case-sensitive).
void sort_file_entries(std::vector<FileEntry>& entries);
// Every subdirectory but "." (and the root's ".."), then every regular file whose extension is the
// format's, any with format 0; sorted. Devices, pipes and broken links are left out, since reading
// them for a preview could block or fail.
FileList read_file_list(const std::string& directory, int format);

inline constexpr int list_lines = 10;

// The first entry shown and the highlighted line among the ten shown.
struct ListPosition {
    int offset = 0;
    int cursor = 0;
    bool operator==(const ListPosition&) const = default;
};

enum class ListMove { down, up, page_down, page_up, end, home };

ListPosition move_highlight(ListPosition position, ListMove move, int length);
// Shows entry `index` of a list of `length`: at its line on the first page, else on the fifth line,
// else on the last page.
ListPosition place_highlight(int index, int length);
// Keeps a position inside a list of `length` entries: the offset within the scroll range and the
// highlighted entry an existing one (0, 0 for an empty list).
ListPosition clamp_position(ListPosition position, int length);
// Where the highlight goes after the highlighted entry was deleted from a list of `old_length`.
ListPosition position_after_delete(ListPosition position, int old_length);

// The entry that a quick-search text finds: the one (allowed by find_file_fast: 0 all, 1 files,
// 2 directories) whose name, without its spaces, shares the most leading characters with the text,
// first in list order on a tie; -1 unless that name begins with the whole text. Names are first
// compared as they are, then without regard to case.
int quick_search(const std::vector<FileEntry>& entries, std::string_view text, int find_file_fast);

// The directory as the selector's 37-character line shows it: a longer path becomes its first
// three characters, "..." and its tail from the first "/" (at position 4 or later) that leaves at
// most 31 characters.
std::string directory_line(std::string_view path);

}  // namespace kelvra::files
