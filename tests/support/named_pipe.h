// A named pipe for the tests of what reads one: fed once by a writer of its own, as a shell's
// `cat file > pipe` does, or held open by a writer that sends nothing. A reader that waits on it
// for good is a fault: past a deadline the pipe gives every waiting reader an end of file, so that
// the test fails instead of hanging.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace kelvra::testing {

class NamedPipe {
public:
    explicit NamedPipe(std::string path, std::chrono::milliseconds deadline = std::chrono::seconds(3));
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::string& path() const { return path_; }
    // Writes the bytes once, to the first reader that opens the pipe, then closes it.
    void feed(std::vector<std::uint8_t> bytes);
    // A writer that keeps the pipe open and sends nothing, until the deadline.
    void hold_silent_writer();

private:
    std::string path_;
    std::atomic<bool> done_{false};
    std::atomic<int> silent_writer_{-1};
    std::thread feeder_, guard_;
    void (*old_pipe_handler_)(int) = nullptr;
};

}  // namespace kelvra::testing
