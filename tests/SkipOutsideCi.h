// Tests that need a host service (an OpenGL context, a window, extended attributes, sparse
// files) skip where the machine lacks it, but not in continuous integration (CI=true), whose
// machine has every one of them installed: there the missing service fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool RunningInCi()
{
    const char* pszCi = getenv("CI");
    return pszCi && strcmp(pszCi, "true") == 0;
}

// Ends the test as skipped, or as failed in CI; streams a reason like GTEST_SKIP().
#define SKIP_OUTSIDE_CI()                                                                  \
    return GTEST_MESSAGE_("", RunningInCi() ? ::testing::TestPartResult::kFatalFailure     \
                                            : ::testing::TestPartResult::kSkip)
