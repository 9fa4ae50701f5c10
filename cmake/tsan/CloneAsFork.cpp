// Linked into every program of a ThreadSanitizer build, and only there.
//
// Qt starts a child process with clone(CLONE_VM | CLONE_VFORK): the child
// borrows the parent's memory until it calls exec. The sanitizer's clone
// hook then runs its after-fork bookkeeping in that child, which resets the
// parent's own thread registry, and from then on it loses the ordering of
// later thread joins and reports races that cannot happen. Here such a
// clone becomes a plain fork, which the sanitizer follows correctly; the
// child runs the same function and Qt sees the same pid and pidfd.

#include "CloneFlags.h"

#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <dlfcn.h>

namespace {

using CloneFunction = int (*)(int (*)(void*), void*, int, void*, ...);

CloneFunction NextClone()
{
    static const auto next = reinterpret_cast<CloneFunction>(dlsym(RTLD_NEXT, "clone"));
    return next;
}

} // namespace

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    auto* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    auto* childTid = va_arg(rest, pid_t*);
    va_end(rest);

    // Only the exact call Qt makes is what fork() does.
    if (!cloneRunsAsFork(flags))
        return NextClone()(fn, stack, flags, arg, parentTid, tls, childTid);

    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
        _exit(fn(arg));
    if ((flags & CLONE_PIDFD) != 0) {
        const long pidfd = syscall(SYS_pidfd_open, pid, 0);
        if (pidfd < 0) {
            const int error = errno;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            errno = error;
            return -1;
        }
        *reinterpret_cast<int*>(parentTid) = int(pidfd);
    }
    return pid;
}
