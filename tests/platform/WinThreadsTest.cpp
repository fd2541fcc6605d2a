#include "platform/PathUtil.h"
#include "platform/WinThreads.h"

#include <gtest/gtest.h>

#include <thread>

TEST(WinThreads, MainThreadIsTheOneThatStartedTheProgram)
{
    EXPECT_TRUE(ThreadIsMain());
    bool bOther = true;
    std::thread([&bOther]() { bOther = ThreadIsMain(); }).join();
    EXPECT_FALSE(bOther);
}

#ifndef NDEBUG
TEST(WinThreadsDeathTest, DebugBuildsRefuseMainThreadStateAndTheLockOffTheirThreads)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The current-folder cache from a worker.
    EXPECT_DEATH(std::thread([]() { GetCurrentDirectory(0, nullptr); }).join(),
                 "main-thread state used from another thread");
    // The critical section (and so the log) from the audio callback.
    EXPECT_DEATH(
        {
            CAudioCallbackScope audio;
            CThreadCriticalScope lock;
        },
        "audio callback may not take the critical section");
}
#endif
