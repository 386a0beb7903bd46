// Replacing a file without ever leaving it cut or lost: the new contents go to a temporary file
// beside it, which is flushed to the disk and renamed over the old one only once it is complete.
// A symbolic link is followed and kept (the linked file is replaced), the file's mode is kept, and
// a file that is not a regular one, that the user may not write or that is marked read-only is
// refused and left as it is, even for root.
#pragma once

#include <optional>
#include <string>

namespace kelvra::platform {

struct FileReplacement {
    std::string target;     // the file the path names once links are followed
    std::string temporary;  // the new file, empty and with the target's mode, for the caller to write
};

// The file a path names once symbolic links are followed: a link to a missing file gives that
// file's path, a loop of links gives nothing.
std::optional<std::string> linked_file(const std::string& path);

// Makes the temporary file for replacing (or creating) `path`; nothing when the file may not be
// replaced or no file can be made beside it, with the reason in `cause` when one is given ("the
// file is marked read-only", "the folder cannot be written"). Its name is short, so that a file
// name as long as the system allows can still be replaced.
std::optional<FileReplacement> begin_replacing(const std::string& path, std::string* cause = nullptr);

// Puts the written temporary file in the target's place; with a backup path, the old file is
// renamed to it first (and put back if the replacement fails). False, with the temporary file
// removed, the old file where it was and the reason in `cause`, on any failure.
bool finish_replacing(const FileReplacement& replacement, const std::string& backup_path = {},
                      std::string* cause = nullptr);

// Removes the temporary file of a replacement given up.
void abandon_replacing(const FileReplacement& replacement);

}  // namespace kelvra::platform
