// Checks that need the whole process changed (a file system of its own, another user) run in a
// child of the test process, which inherits the running program as it stands and leaves the test
// process as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kelvra::testing {

enum class ChildOutcome { passed, failed, unprepared };

// Forks; the child runs `prepare` and, when that worked, `body`, whose checks (gtest's, reported
// on the child's output) decide the outcome. The child ends without the test process's clean-up.
ChildOutcome run_in_child(const std::function<bool()>& prepare, const std::function<void()>& body);

// Preparations for the child.
// Covers `folder` with a memory file system of its own that holds `bytes` at most: a small disk.
bool mount_small_disk(const std::string& folder, std::size_t bytes);
// Gives up root for the nobody user, for whom no folder of the test's can be written; an ordinary
// user stays as it is.
bool become_ordinary_user();

}  // namespace kelvra::testing
