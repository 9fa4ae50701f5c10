// Which clone() calls a ThreadSanitizer build turns into a plain fork: only the
// exact vfork-style call that starts a child process; every other call keeps
// its flags, or the caller would get something else than it asked for.

#include "CloneFlags.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sched.h>

namespace {

struct Case
{
    const char* what;
    int flags;
    bool runsAsFork;
};

// What pthread_create asks of clone (glibc 2.36).
constexpr int kThreadFlags = CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD | CLONE_SYSVSEM
    | CLONE_SETTLS | CLONE_PARENT_SETTID | CLONE_CHILD_CLEARTID;
constexpr int kVfork = CLONE_VM | CLONE_VFORK;

} // namespace

TEST(CloneFlagsTest, OnlyTheVforkStyleChildBecomesAFork)
{
    const Case cases[] = {
        {"vfork-style child process", kVfork | SIGCHLD, true},
        {"the same with a pidfd", kVfork | CLONE_PIDFD | SIGCHLD, true},
        {"no exit signal", kVfork, false},
        {"another exit signal", kVfork | SIGUSR1, false},
        {"with its own TLS", kVfork | CLONE_SETTLS | SIGCHLD, false},
        {"the parent told the child's id", kVfork | CLONE_PARENT_SETTID | SIGCHLD, false},
        {"a new pid namespace", kVfork | CLONE_NEWPID | SIGCHLD, false},
        {"shared file table", kVfork | CLONE_FILES | SIGCHLD, false},
        {"a thread that also waits", kVfork | CLONE_THREAD | CLONE_SIGHAND | SIGCHLD, false},
        {"a thread", kThreadFlags, false},
        {"shared memory only", CLONE_VM | SIGCHLD, false},
        {"vfork without shared memory", CLONE_VFORK | SIGCHLD, false},
        {"fork", SIGCHLD, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cloneRunsAsFork(c.flags), c.runsAsFork) << c.what;
}
