/*
 * Runs a check in a forked child, so that a changed mount table or user id ends with that child.
 * The parent learns the result from the exit status alone: 77 for a failed preparation, 0 for
 * passed checks, anything else for failure. mount_small_disk and become_ordinary_user change the
 * calling process for good and so belong in the `prepare` step.
 */
#include "support/child_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvra::testing {

namespace {

constexpr int unprepared_status = 77;
constexpr uid_t nobody = 65534;

bool write_to(const char* path, const std::string& text) {
    const int descriptor = open(path, O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    // The kernel takes an id map in a single write, so a short write is a failure and is not
    // continued.
    const bool written = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(descriptor) == 0 && written;
}

// A mount namespace of the child's own: as root directly, as an ordinary user inside a user
// namespace in which it is root.
bool own_mounts() {
    if (unshare(CLONE_NEWNS) == 0) return true;
    // Read before unshare: inside a new user namespace without a map, both calls give the overflow
    // id.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // An unprivileged process may write gid_map only after setgroups is denied. "0 1000 1" makes
    // outside user 1000 root inside, for one id.
    return write_to("/proc/self/setgroups", "deny") && write_to("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           write_to("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace

ChildOutcome run_in_child(const std::function<bool()>& prepare, const std::function<void()>& body) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return ChildOutcome::unprepared;
    if (child == 0) {
        if (!prepare()) _exit(unprepared_status);
        body();
        // _exit does not flush stdio, so the child's gtest messages would be lost without this.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // A child ended by a signal, such as a crash in `body`, counts as failed.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return ChildOutcome::failed;
    if (WEXITSTATUS(status) == unprepared_status) return ChildOutcome::unprepared;
    return WEXITSTATUS(status) == 0 ? ChildOutcome::passed : ChildOutcome::failed;
}

bool mount_small_disk(const std::string& folder, std::size_t bytes) {
    if (!own_mounts()) return false;
    // Without private propagation the new mount could spread back to the parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(bytes);
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool become_ordinary_user() {
    if (geteuid() != 0) return true;
    // Groups go before the user id, since after setuid the right to change them is gone.
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0 && geteuid() == nobody;
}

}  // namespace kelvra::testing
