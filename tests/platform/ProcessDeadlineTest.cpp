// A process that is stuck past its deadline ends, even when it ignored SIGALRM before.

#include "platform/sys/ProcessDeadline.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(ProcessDeadlineTest, StuckProcessEndsAtTheDeadline)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGALRM, SIG_IGN);
        Zantor::Platform::endProcessAfter(1);
        for (;;)
            pause();
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGALRM);
}

} // namespace
