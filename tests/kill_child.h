// Kills a forked copy of the test at a point it chooses, for tests of what
// a store holds after the application died in the middle of something.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testkill {

// Runs `child` in a forked process, which calls `reached()` once it is where
// the test wants it to die; the parent then kills it with SIGKILL.
inline void RunChildAndKillIt(const std::function<void(const std::function<void()>& reached)>& child) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        const int signalFd = fds[1];
        child([signalFd] {
            const char byte = 'k';
            if (write(signalFd, &byte, 1) != 1) _exit(3);
            for (;;) pause();
        });
        _exit(4);  // the child never got to its kill point
    }
    close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    const bool signalled = poll(&ready, 1, 20000) == 1;
    char byte = 0;
    const bool reached = signalled && read(fds[0], &byte, 1) == 1;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(reached) << "the child did not reach its kill point, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

}  // namespace testkill
