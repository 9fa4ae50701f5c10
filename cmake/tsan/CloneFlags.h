#pragma once

#include <sched.h>

#include <csignal>

// Whether a clone() call with these flags asks for exactly what fork() does
// once the child has exec'd: memory shared until exec (CLONE_VM|CLONE_VFORK),
// the child's end reported by SIGCHLD, and optionally a pidfd. Only such a
// call may become a plain fork; any other flag or exit signal would change
// what the caller gets, so those calls pass through as they are.
constexpr bool cloneRunsAsFork(int flags)
{
    constexpr int vforkLike = CLONE_VM | CLONE_VFORK;
    return (flags & ~(CLONE_PIDFD | CSIGNAL)) == vforkLike && (flags & CSIGNAL) == SIGCHLD;
}
