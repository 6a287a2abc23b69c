// SPDX-License-Identifier: MIT
// The reference of the punctuality benchmark: sleeps to the start of each wall-clock minute with
// an absolute CLOCK_REALTIME deadline and then forks and execs the command given, as a scheduler
// that does nothing else would. Runs until it is killed.
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: minute_reference COMMAND [ARGUMENT...]\n");
        return 2;
    }
    signal(SIGCHLD, SIG_IGN);  // children are collected by the kernel
    for (;;) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        const struct timespec minute = {.tv_sec = (now.tv_sec / 60 + 1) * 60, .tv_nsec = 0};
        int slept;
        while ((slept = clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &minute, NULL)) == EINTR) {
        }
        if (slept != 0) {
            fprintf(stderr, "minute_reference: clock_nanosleep failed (%d)\n", slept);
            return 1;
        }
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[1], argv + 1);
            _exit(127);
        }
        if (child < 0) {
            perror("minute_reference: fork");
        }
    }
}
