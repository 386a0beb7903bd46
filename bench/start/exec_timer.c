// Times a command as a whole process: fork, exec, and the wait for its end, with its output thrown
// away. Prints the median and the fastest of the runs in milliseconds; exits 1 when a run fails.
//
//   exec_timer RUNS COMMAND [ARGUMENT...]
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int compare_doubles(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
    const int runs = argc > 2 ? atoi(argv[1]) : 0;
    if (runs < 1) {
        fprintf(stderr, "usage: exec_timer RUNS COMMAND [ARGUMENT...]\n");
        return 2;
    }
    double* times = calloc((size_t)runs, sizeof *times);
    for (int run = 0; run < runs; ++run) {
        const double start = now_ms();
        const pid_t child = fork();
        if (child == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execvp(argv[2], argv + 2);
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fprintf(stderr, "exec_timer: %s failed\n", argv[2]);
            return 1;
        }
        times[run] = now_ms() - start;
    }
    qsort(times, (size_t)runs, sizeof *times, compare_doubles);
    printf("%.2f %.2f\n", times[runs / 2], times[0]);
    return 0;
}
