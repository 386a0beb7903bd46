// SIGTERM, SIGINT and SIGHUP ask the program to end: the handler only takes note, so that work
// under way (a save writing its temporary file) is finished, and the next pump of messages ends
// the process as the window system's quit message does.
#include <csignal>

#include "platform/platform.h"

namespace kelvra::platform {

namespace {

volatile std::sig_atomic_t termination_signal = 0;

void note_termination(int signal) { termination_signal = signal; }

}  // namespace

void catch_termination_signals() {
    struct sigaction action {};
    action.sa_handler = note_termination;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool termination_requested() { return termination_signal != 0; }

void forget_termination_request() { termination_signal = 0; }

}  // namespace kelvra::platform
