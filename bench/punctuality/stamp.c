// SPDX-License-Identifier: MIT
// The command both sides of the punctuality benchmark start: it notes the wall clock first thing
// and appends "LABEL SECONDS.NANOSECONDS" to FILE.
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    struct timespec started;
    clock_gettime(CLOCK_REALTIME, &started);
    if (argc != 3) {
        fprintf(stderr, "usage: stamp FILE LABEL\n");
        return 2;
    }
    char line[256];
    const int length = snprintf(line, sizeof line, "%s %lld.%09ld\n", argv[2],
                                (long long)started.tv_sec, started.tv_nsec);
    const int fd = open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || length <= 0 || write(fd, line, (size_t)length) != length) {
        perror("stamp");
        return 1;
    }
    close(fd);
    return 0;
}
