/*
 * Replaces a file by writing a temporary one beside it and renaming that over the old name, so the
 * old contents stay in place until the new ones are complete. begin_replacing follows links,
 * checks the target and creates the empty temporary file. The caller fills it by name, then passes
 * the FileReplacement to finish_replacing, or to abandon_replacing to drop it. A step that fails
 * after the temporary file exists removes it and reports why through the optional cause.
 */
#include "platform/file_replacement.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_causes.h"

namespace kelvra::platform {

namespace {

// "notes.txt" gives ".", "/notes.txt" gives "/" and "/home/notes.txt" gives "/home", so the result
// can always be opened as a folder.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void tell(std::string* cause, std::string words) {
    if (cause) *cause = std::move(words);
}

// Flushes a written file's contents to the disk, so that a crash after the rename never leaves an
// empty file under the old name. A disk that fills up only now says so here.
bool sync_file(const std::string& path, std::string* cause) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        tell(cause, writing_cause(errno));
        return false;
    }
    bool synced = fsync(descriptor) == 0;
    if (!synced) tell(cause, writing_cause(errno));
    // A failed close counts too, but it does not overwrite the cause of an earlier fsync failure.
    if (close(descriptor) != 0 && synced) {
        tell(cause, writing_cause(errno));
        synced = false;
    }
    return synced;
}

// The rename itself reaches the disk once the folder that holds it does.
void sync_folder(const std::string& path) {
    const int descriptor = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

// Renaming onto a symbolic link would replace the link itself, so the chain is followed to its
// end. A path that does not exist is no link and comes back unchanged, which lets new files be
// made. The limit of 40 ends a loop of links.
std::optional<std::string> linked_file(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path current = path;
    for (int links = 0; links < 40; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) return current.string();
        const fs::path target = fs::read_symlink(current, error);
        if (error) return std::nullopt;
        // A relative target counts from the link's own folder: "/a/link" to "b/file" gives
        // "/a/b/file".
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return std::nullopt;
}

std::optional<FileReplacement> begin_replacing(const std::string& path, std::string* cause) {
    const std::optional<std::string> target = linked_file(path);
    if (!target) {
        tell(cause, system_cause(ELOOP));
        return std::nullopt;
    }
    mode_t mode = 0;
    struct stat info {};
    if (stat(target->c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            tell(cause, system_cause(EISDIR));
            return std::nullopt;
        }
        if (!S_ISREG(info.st_mode)) {
            tell(cause, "it is not an ordinary file");
            return std::nullopt;
        }
        // A rename needs write permission on the folder only, so the file's own permissions must
        // be checked here.
        if ((info.st_mode & 0222) == 0) {
            tell(cause, "the file is marked read-only");
            return std::nullopt;
        }
        if (access(target->c_str(), W_OK) != 0) {
            tell(cause, errno == EACCES ? std::string("the file may not be written") : system_cause(errno));
            return std::nullopt;
        }
        mode = info.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once; 022 gives a new file
        // 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    const std::string folder = folder_of(*target);
    // The same folder keeps both names on one file system, which rename requires.
    std::string temporary = (folder == "/" ? std::string() : folder) + "/.kelvra-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        tell(cause, writing_cause(errno));
        return std::nullopt;
    }
    // mkstemp makes the file readable and writable by its owner alone.
    const bool moded = fchmod(descriptor, mode) == 0;
    if (!moded) tell(cause, system_cause(errno));
    close(descriptor);
    FileReplacement replacement{*target, temporary};
    if (!moded) {
        abandon_replacing(replacement);
        return std::nullopt;
    }
    return replacement;
}

bool finish_replacing(const FileReplacement& replacement, const std::string& backup_path, std::string* cause) {
    if (!sync_file(replacement.temporary, cause)) {
        abandon_replacing(replacement);
        return false;
    }
    const char* target = replacement.target.c_str();
    struct stat old_file {};
    const bool keep_backup = !backup_path.empty() && backup_path != replacement.target && lstat(target, &old_file) == 0;
    if (keep_backup && std::rename(target, backup_path.c_str()) != 0) {
        tell(cause, "the backup " + backup_path + " cannot be made: " + writing_cause(errno));
        abandon_replacing(replacement);
        return false;
    }
    if (std::rename(replacement.temporary.c_str(), target) != 0) {
        tell(cause, writing_cause(errno));
        // The old file already bears the backup name, so it is moved back.
        if (keep_backup) std::rename(backup_path.c_str(), target);
        abandon_replacing(replacement);
        return false;
    }
    sync_folder(replacement.target);
    return true;
}

void abandon_replacing(const FileReplacement& replacement) { std::remove(replacement.temporary.c_str()); }

}  // namespace kelvra::platform
