/* Preloaded into a program, makes every blocking exclusive flock() on a
 * render's temporary files ("*.tmp.*") wait FLOCK_DELAY_MS (default 300) first:
 * it stretches the time between making such a file and locking it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

int flock(int fd, int operation)
{
    static int (*next)(int, int);
    if (!next)
        next = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    if ((operation & LOCK_EX) && !(operation & LOCK_NB)) {
        char link[64];
        char target[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = readlink(link, target, sizeof target - 1);
        if (length > 0) {
            target[length] = '\0';
            if (strstr(target, ".tmp.")) {
                const char* delay = getenv("FLOCK_DELAY_MS");
                usleep((useconds_t)(delay ? atoi(delay) : 300) * 1000);
            }
        }
    }
    return next(fd, operation);
}
