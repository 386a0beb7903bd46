// What a failed system call means for the user, in the words the program's messages use: "the
// disk is full", "the folder cannot be written". A message puts the cause after what failed:
// "walk.gif cannot be saved: the disk is full".
#pragma once

#include <string>

namespace kelvra::platform {

// The cause that the error number of a failed call on a file or folder stands for; a number
// without words of our own is given in the system's words.
std::string system_cause(int error_number);

// The same for a failure to make or write a file in a folder, where a refusal means that the
// folder cannot be written.
std::string writing_cause(int error_number);

}  // namespace kelvra::platform
