// The display error reporter: its texts for known and unknown codes and its switches.
#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/WinMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Takes each message box request instead of showing it, records it as title|text|type, and answers
// 1.
class BoxRecorder : public CMessageBoxAnswerer
{
public:
    int Answer(const MESSAGEBOXREQUEST& r) override
    {
        boxes.push_back(std::string(r.pszTitle) + "|" + r.pszText + "|" + std::to_string(r.uType));
        return 1;
    }
    std::vector<std::string> boxes;
};

class DDrawReportError : public ::testing::Test
{
protected:
    // Sends trace text to m_trace, beeps to the counter and boxes to m_boxes; the counter is
    // static, so it is reset for each test.
    void SetUp() override
    {
        DDSetTraceSink(&DDrawReportError::Sink, this);
        DDSetReportBeep(&DDrawReportError::Beep);
        SetMessageBoxAnswerer(&m_boxes);
        s_beeps = 0;
    }
    // Turns the switches off and unhooks everything SetUp and the tests installed, so one test's
    // hooks never reach the next.
    void TearDown() override
    {
        DDSetReportSwitches(false, false, false);
        DDSetReportCallback(nullptr, nullptr);
        DDSetTraceSink(nullptr, nullptr);
        DDSetReportBeep(nullptr);
        SetMessageBoxAnswerer(nullptr);
    }

    static void Sink(void* user, const char* text) { ((DDrawReportError*)user)->m_trace.push_back(text); }
    static void Beep() { ++s_beeps; }

    std::vector<std::string> m_trace;
    BoxRecorder m_boxes;
    static int s_beeps;
};
int DDrawReportError::s_beeps = 0;

TEST_F(DDrawReportError, TraceTextsForKnownAndUnknownCodes)
{
    // Only the second switch is on, and each report writes exactly one trace line.
    DDSetReportSwitches(false, true, false);
    struct Case
    {
        const char* file;
        int line;
        HRESULT hr;
        const char* expected;
    } cases[] = {
        {"orv32/libs/DDrawMgr/Dirsurf", 443, -587,
         "orv32/libs/DDrawMgr/Dirsurf, line 443: DDERR_WRONGMODE (64949) - This surface can not be "
         "restored because it was created in a different mode.\n"},
        {nullptr, 0, 7, "Unknown Error Code (7) - Unknown Error Message\n"},
        {"orv32/libs/DDrawMgr/Ddrawmgr", 0, -450, "DDERR_SURFACELOST (65086) - No message\n"},
        {nullptr, 12, 0, "DD_OK (0) - No error\n"},
        {"f", 1, -540,
         "f, line 1: DDERR_WASTILLDRAWING (64996) - The previous Blt which is transfering information "
         "to or from this Surface is incomplete\n"},
    };
    // The text starts with "file, line N: " only when a file is given and the line is not 0,
    // followed by the name, the code's low 16 bits and the message: -587 shows as 65536 - 587 =
    // 64949, and code 7 has no entry.
    for (const auto& c : cases)
    {
        m_trace.clear();
        DDReportError(c.file, c.line, c.hr);
        ASSERT_EQ(1u, m_trace.size());
        EXPECT_EQ(c.expected, m_trace[0]);
    }
}

TEST_F(DDrawReportError, SwitchesDecideTheOutputs)
{
    struct Call
    {
        const char* file;
        int line;
        HRESULT hr;
    };
    std::vector<Call> calls;
    // With every switch off, the callback still receives the report's file, line and code.
    DDSetReportCallback([](void* user, const char* file, int line, HRESULT hr) {
        ((std::vector<Call>*)user)->push_back({file, line, hr});
    }, &calls);

    // All switches off: only the callback sees the report.
    DDReportError("x", 5, DDERR_GENERIC);
    EXPECT_TRUE(m_trace.empty());
    EXPECT_EQ(0, s_beeps);
    EXPECT_TRUE(m_boxes.boxes.empty());
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(5, calls[0].line);
    EXPECT_EQ(DDERR_GENERIC, calls[0].hr);

    // With the first and third switches on, each report beeps once and opens one box titled
    // DirectDrawMgr, with blank lines between place, name and message, and nothing is traced; -999
    // shows as 64537.
    DDSetReportSwitches(true, false, true);
    DDReportError("orv32/libs/DDrawMgr/DIRPAL", 99, DDERR_NOPALETTEHW);
    DDReportError(nullptr, 0, -999);
    EXPECT_EQ(2, s_beeps);
    EXPECT_TRUE(m_trace.empty());
    ASSERT_EQ(2u, m_boxes.boxes.size());
    EXPECT_EQ("DirectDrawMgr|orv32/libs/DDrawMgr/DIRPAL, line 99\n\nDDERR_NOPALETTEHW (64963)\n\nNo "
              "hardware support for 16 or 256 color palettes|48",
              m_boxes.boxes[0]);
    EXPECT_EQ("DirectDrawMgr|Unknown Error Code (64537)\n\nUnknown Error Message|48", m_boxes.boxes[1]);
}

TEST_F(DDrawReportError, TableNamesAndMessages)
{
    // A known code can have a name but no message text; unknown codes get fixed placeholder texts
    // for both.
    EXPECT_STREQ("DDERR_INVALIDRECT", DDErrorName(DDERR_INVALIDRECT));
    EXPECT_STREQ("No message", DDErrorMessage(DDERR_INVALIDRECT));
    EXPECT_STREQ("DDERR_SURFACENOTATTACHED", DDErrorName(-460));
    EXPECT_STREQ("The requested surface is not attached", DDErrorMessage(-460));
    EXPECT_STREQ("Unknown Error Code", DDErrorName(-2));
    EXPECT_STREQ("Unknown Error Message", DDErrorMessage(-2));
}
} // namespace
