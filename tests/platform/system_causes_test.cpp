/*
 * Checks the two wordings of an errno value: the general cause, and the cause when a file cannot
 * be made or written. One table runs through both functions, and two more checks cover numbers
 * outside it.
 */
#include "platform/system_causes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kelvra::platform {
namespace {

TEST(SystemCauses, SayWhyInTheProgramsOwnWords) {
    struct Case {
        int error_number;
        const char* cause;
        const char* writing;  // as the cause of a file that cannot be made or written
    };
    // The wordings part only for EACCES, EPERM and ENOENT, where writing blames the folder: a file
    // about to be made need not exist yet.
    const Case cases[] = {
        {ENOSPC, "the disk is full", "the disk is full"},
        {EACCES, "permission is denied", "the folder cannot be written"},
        {EPERM, "permission is denied", "the folder cannot be written"},
        {ENOENT, "it does not exist", "the folder does not exist"},
        {EROFS, "the disk is read-only", "the disk is read-only"},
        {ELOOP, "its links go round in a loop", "its links go round in a loop"},
        {EISDIR, "it is a folder", "it is a folder"},
        {ENOTDIR, "a part of its path is not a folder", "a part of its path is not a folder"},
        {EDQUOT, "the disk quota is used up", "the disk quota is used up"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.error_number);
        EXPECT_EQ(system_cause(k.error_number), k.cause);
        EXPECT_EQ(writing_cause(k.error_number), k.writing);
    }
    // Others in the system's words, as part of a sentence.
    EXPECT_EQ(system_cause(EXDEV), "invalid cross-device link");
    // Zero means no error was recorded, and the system's own text for it would read as success.
    EXPECT_EQ(system_cause(0), "the system gave no reason");
}

}  // namespace
}  // namespace kelvra::platform
