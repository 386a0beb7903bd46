#include "support/named_pipe.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvra::testing {

namespace {

void pause_briefly() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

}  // namespace

NamedPipe::NamedPipe(std::string path, std::chrono::milliseconds deadline) : path_(std::move(path)) {
    // A reader that goes away before the writer wrote must not end the test's process.
    old_pipe_handler_ = std::signal(SIGPIPE, SIG_IGN);
    mkfifo(path_.c_str(), 0600);
    guard_ = std::thread([this, deadline] {
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (!done_ && std::chrono::steady_clock::now() < until) pause_briefly();
        if (const int writer = silent_writer_.exchange(-1); writer >= 0) close(writer);
        // Every open for reading waiting for a writer is let through, and finds the pipe empty.
        while (!done_) {
            if (const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) close(writer);
            pause_briefly();
        }
    });
}

NamedPipe::~NamedPipe() {
    done_ = true;
    if (feeder_.joinable()) feeder_.join();
    guard_.join();
    if (const int writer = silent_writer_.exchange(-1); writer >= 0) close(writer);
    unlink(path_.c_str());
    std::signal(SIGPIPE, old_pipe_handler_);
}

void NamedPipe::feed(std::vector<std::uint8_t> bytes) {
    feeder_ = std::thread([this, bytes = std::move(bytes)] {
        // An open for writing succeeds once a reader has the pipe open.
        int writer = -1;
        while (!done_ && (writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK)) < 0) pause_briefly();
        if (writer < 0) return;
        fcntl(writer, F_SETFL, fcntl(writer, F_GETFL) & ~O_NONBLOCK);
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = write(writer, bytes.data() + sent, bytes.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        close(writer);
    });
}

void NamedPipe::hold_silent_writer() { silent_writer_ = open(path_.c_str(), O_RDWR | O_NONBLOCK); }

}  // namespace kelvra::testing
