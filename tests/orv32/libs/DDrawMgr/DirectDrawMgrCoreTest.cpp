// The display device core: construction, the first-error record, the restore hook.
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/DDReportError.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
int g_nHandlerCalls = 0;
int g_nHandlerResult = 0;
// Counts its calls and returns whatever g_nHandlerResult holds, so the test can check that the
// result is passed back.
int CountingHandler()
{
    ++g_nHandlerCalls;
    return g_nHandlerResult;
}

TEST(DirectDrawMgrCore, NewManagerIsEmptyAndKeepsTheFirstError)
{
    CDirectDrawMgr mgr;
    EXPECT_EQ(0u, mgr.GetBitsPerPixel());
    EXPECT_EQ(0u, mgr.GetError());
    EXPECT_EQ(nullptr, mgr.GetDirectDraw());
    EXPECT_FALSE(mgr.GetUseSysMemCopies());
    mgr.SetUseSysMemCopies(TRUE);
    EXPECT_TRUE(mgr.GetUseSysMemCopies());

    // Only the first error is kept; later SetError calls do not overwrite it.
    mgr.SetError(DDMGR_ERR_COOPERATIVELEVEL);
    mgr.SetError(DDMGR_ERR_DISPLAYMODE);
    mgr.SetError(DDMGR_ERR_PIXELFORMAT);
    EXPECT_EQ((DWORD)DDMGR_ERR_COOPERATIVELEVEL, mgr.GetError());
}

TEST(DirectDrawMgrCore, RestoreHookIsCalledAndItsResultPassedBack)
{
    std::string trace;
    // The sink appends each trace text to the string passed as user.
    DDSetTraceSink([](void* user, const char* text) { *(std::string*)user += text; }, &trace);
    // With no handler, CallRestoreHandler returns 0 and traces a warning.
    CDirectDrawMgr::SetRestoreHandler(nullptr);
    EXPECT_EQ(0, CDirectDrawMgr::CallRestoreHandler());
    EXPECT_EQ("WARNING - Surface(s) lost but no restore handler is available\n", trace);

    CDirectDrawMgr::SetRestoreHandler(CountingHandler);
    for (int result : {1, 0, 7})
    {
        g_nHandlerResult = result;
        EXPECT_EQ(result, CDirectDrawMgr::CallRestoreHandler());
    }
    EXPECT_EQ(3, g_nHandlerCalls);
    // The handler and sink are static, so they are reset to keep other tests from seeing them.
    CDirectDrawMgr::SetRestoreHandler(nullptr);
    DDSetTraceSink(nullptr, nullptr);
}

TEST(DirectDrawMgrCore, VerticalBlankWaitNeedsAnInitialisedManager)
{
    CDirectDrawMgr mgr;
    // A constructed but uninitialised manager is not current, and the vertical-blank wait then
    // returns -2.
    EXPECT_EQ(nullptr, CDirectDrawMgr::GetCurrent());
    EXPECT_EQ(-2, CDirectDrawMgr::WaitForVerticalBlank());
}
} // namespace
