/*
 * Turns error numbers into phrases that can follow a colon in a message. system_cause searches a
 * table and falls back on the C library's text; writing_cause first answers the cases where the
 * folder is to blame, and passes the others on.
 */
#include "platform/system_causes.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace kelvra::platform {

namespace {

struct Cause {
    int error_number;
    const char* words;
};

constexpr Cause causes[] = {
    {EACCES, "permission is denied"},
    {EPERM, "permission is denied"},
    {ENOENT, "it does not exist"},
    {ENOTDIR, "a part of its path is not a folder"},
    {EISDIR, "it is a folder"},
    {ELOOP, "its links go round in a loop"},
    {ENAMETOOLONG, "its name is longer than the system takes"},
    {ENOSPC, "the disk is full"},
    {EDQUOT, "the disk quota is used up"},
    {EROFS, "the disk is read-only"},
    {EIO, "the disk reported an input/output error"},
    {EFBIG, "the file would be larger than the system allows"},
    {ENOTEMPTY, "the folder is not empty"},
    {EEXIST, "it already exists"},
    {EBUSY, "it is in use"},
    {ETXTBSY, "it is in use"},
    {EMFILE, "too many files are open"},
    {ENFILE, "too many files are open"},
    {ENOMEM, "there is not enough memory"},
    {ENXIO, "the device is not there"},
    {ENODEV, "the device is not there"},
};

}  // namespace

std::string system_cause(int error_number) {
    for (const Cause& c : causes)
        if (c.error_number == error_number) return c.words;
    // Zero is caught here because strerror would describe it as a success.
    if (error_number == 0) return "the system gave no reason";
    // The system's words begin with a capital, which is lowered to continue a sentence: "Bad file
    // descriptor" becomes "bad file descriptor". The cast to unsigned char is needed because
    // tolower is undefined for negative values.
    std::string words = std::strerror(error_number);
    if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    return words;
}

std::string writing_cause(int error_number) {
    // These two must be tested before the table, whose words would speak of the file itself.
    if (error_number == EACCES || error_number == EPERM) return "the folder cannot be written";
    if (error_number == ENOENT) return "the folder does not exist";
    return system_cause(error_number);
}

}  // namespace kelvra::platform
