// The sound error reporter's trace texts for known and unknown codes.
#include "orv32/libs/DSndMgr/DSReportError.h"
#include "orv32/libs/DSndMgr/DSoundTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Trace sink for the reporter: pUser is the string vector registered with it, and each reported
// text is appended as one entry.
void Sink(void* pUser, const char* pszText)
{
    ((std::vector<std::string>*)pUser)->push_back(pszText);
}

TEST(DSReportError, TraceTextsForKnownAndUnknownCodes)
{
    std::vector<std::string> trace;
    DSSetTraceSink(&Sink, &trace);
    struct Case
    {
        const char* file;
        int line;
        HRESULT hr;
        const char* expected;
    } cases[] = {
        {"snd.cpp", 3, DSERR_BUFFERLOST, "snd.cpp, line 3: DSERR_BUFFERLOST (65386) - No message\n"},
        {"snd.cpp", 0, DSERR_OTHERAPPHASPRIO, "DSERR_OTHERAPPHASPRIO (65376) - No message\n"},
        {nullptr, 9, 7, "Unknown Error Code (7) - Unknown Error Message\n"},
        {nullptr, 0, DS_OK, "DS_OK (0) - No error\n"},
    };
    ReportDirectSoundError("snd.cpp", 1, DSERR_GENERIC); // switches off: nothing
    EXPECT_TRUE(trace.empty());
    // With only the second switch on, each report gives exactly one trace text, which the loop
    // checks.
    DSSetReportSwitches(false, true, false);
    for (const Case& c : cases)
    {
        trace.clear();
        ReportDirectSoundError(c.file, c.line, c.hr);
        // ASSERT stops this case before trace[0] is read if a report gave no text.
        ASSERT_EQ(1u, trace.size());
        EXPECT_EQ(c.expected, trace[0]);
    }
    // Turns reporting off and unhooks the sink, so later reports cannot reach this local vector
    // after it goes out of scope.
    DSSetReportSwitches(false, false, false);
    DSSetTraceSink(nullptr, nullptr);
}
} // namespace
