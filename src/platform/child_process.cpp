/*
 * Runs a program by fork and execvp and gathers its standard output through a pipe until the
 * writing side is closed. A second pipe tells a failed exec from a program that ran: a successful
 * exec closes it and the parent reads nothing, while a failure sends errno. The parent then polls
 * for output, and at the end collects the child's exit status.
 */
#include "platform/child_process.h"

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvra::platform {

namespace {

void close_both(int pipe_ends[2]) {
    if (pipe_ends[0] >= 0) close(pipe_ends[0]);
    if (pipe_ends[1] >= 0) close(pipe_ends[1]);
    pipe_ends[0] = pipe_ends[1] = -1;
}

int wait_for(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        // A signal may interrupt the wait, which is then repeated.
        if (errno != EINTR) return program_not_started;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A program ended by SIGTERM, signal 15, gives 143.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return program_not_started;
}

}  // namespace

int run_program(const std::vector<std::string>& arguments, std::string& output, void (*idle)()) {
    output.clear();
    if (arguments.empty()) return program_not_started;
    // Everything the child needs is made before the fork: between fork and exec it may only call
    // functions that are safe there.
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the list by this null pointer.
    argv.push_back(nullptr);

    int out[2] = {-1, -1};
    int failure[2] = {-1, -1};  // closed by a successful exec; carries errno otherwise
    if (pipe2(out, O_CLOEXEC) != 0) return program_not_started;
    if (pipe2(failure, O_CLOEXEC) != 0) {
        close_both(out);
        return program_not_started;
    }
    const pid_t child = fork();
    if (child < 0) {
        close_both(out);
        close_both(failure);
        return program_not_started;
    }
    if (child == 0) {
        // A chooser left on the screen after the program ended would answer nobody.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 2);
        }
        // The copy made by dup2 lacks the close-on-exec flag, so standard output survives the exec
        // while the original pipe ends close.
        dup2(out[1], 1);
        execvp(argv[0], argv.data());
        const int error = errno;
        ssize_t ignored = write(failure[1], &error, sizeof error);
        (void)ignored;
        // Leaves without running the exit handlers or flushing the stream buffers copied from the
        // parent.
        _exit(127);
    }
    // While the parent held these write ends, its reads could not see the end of either pipe.
    close(out[1]);
    close(failure[1]);
    int error = 0;
    ssize_t got;
    while ((got = read(failure[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(failure[0]);
    if (got > 0) {
        close(out[0]);
        // The failed child still has to be collected, or it would remain as a zombie.
        wait_for(child);
        return program_not_started;
    }

    char buffer[4096];
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        const int n = poll(&ready, 1, 50);
        if (n < 0 && errno != EINTR) break;
        // A timeout and an interrupted poll both count as a quiet spell.
        if (n <= 0) {
            if (idle) idle();
            continue;
        }
        const ssize_t count = read(out[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        // A closed pipe also wakes poll; read then returns 0 and the loop ends.
        if (count <= 0) break;
        output.append(buffer, static_cast<std::size_t>(count));
    }
    close(out[0]);
    return wait_for(child);
}

}  // namespace kelvra::platform
