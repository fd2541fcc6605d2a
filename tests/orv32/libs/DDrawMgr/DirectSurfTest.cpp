// Drawing surfaces: state after creation and release, colour keys, the image dispatch and
// the lost-surface rule (one restore, one retry).
#include "SurfTestSupport.h"

#include "orv32/libs/DDrawMgr/CPrimarySurf.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include <cstring>
#include <functional>

namespace
{
using DirectSurf = SurfTest;

TEST_F(DirectSurf, StateAfterCreationAndRelease)
{
    CDirectSurf empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(DDERR_NOTFOUND, empty.IsLost());
    EXPECT_TRUE(empty.IsSurfaceLost());
    EXPECT_EQ(nullptr, empty.LockSysMemCopy(nullptr));

    COffscreenSurf* p = Make(7, 5);
    EXPECT_TRUE(p->IsValid());
    EXPECT_EQ(DIRSURF_TYPE_OFFSCREEN, p->GetType());
    EXPECT_EQ(32, p->GetBitsPerPixel());
    EXPECT_EQ(4, p->GetBytesPerPixel());
    EXPECT_EQ(28, p->GetPitch());
    EXPECT_EQ(7, p->GetPitchInPixels());
    EXPECT_EQ(28, p->GetRowLength());
    RECT rc = p->GetRect();
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(0, rc.top);
    EXPECT_EQ(7, rc.right);
    EXPECT_EQ(5, rc.bottom);
    EXPECT_FALSE(p->HasColorKey());
    EXPECT_EQ(0u, p->GetColorKey());
    EXPECT_FALSE(p->HasAlphaPlane());
    EXPECT_TRUE(p->IsInSystemMemory());
    EXPECT_FALSE(p->IsInVideoMemory());
    EXPECT_EQ(nullptr, p->SysMemCopy_GetSurface());
    EXPECT_EQ(DD_OK, p->IsLost());
    EXPECT_EQ(nullptr, p->GetAttachedSurface(-1));
    EXPECT_EQ(nullptr, p->GetAttachedSurface(p->GetAttachedSurfaceCount()));

    IDirectDrawSurface* pDevice = p->GetSurface();
    p->Release();
    EXPECT_TRUE(pDevice->IsReleased());
    EXPECT_FALSE(p->IsValid());
    p->Release();

    // Released objects can be made again.
    EXPECT_EQ(1, p->Create(&m_mgr, 3, 2, 0, 0, 0xFFFFFFFF));
    EXPECT_EQ(3, p->GetWidth());
}

TEST_F(DirectSurf, AttachedSurfaceKeepsItsDevice)
{
    COffscreenSurf* pOwner = Make(4, 4);
    {
        CDirectSurf wrap;
        EXPECT_EQ(1, wrap.Attach(pOwner->GetSurface()));
        EXPECT_TRUE(wrap.GetFlags() & DIRSURF_ATTACHED);
        EXPECT_EQ(4, wrap.GetWidth());
        EXPECT_FALSE(wrap.HasColorKey());
    }
    EXPECT_FALSE(pOwner->GetSurface()->IsReleased());
    EXPECT_EQ(1, pOwner->Fill(0xFF123456));

    // A former wrapper that creates a surface of its own releases it again.
    CDirectSurf reused;
    reused.Attach(pOwner->GetSurface());
    reused.Release();
    EXPECT_FALSE(pOwner->GetSurface()->IsReleased());
    ASSERT_EQ(1, reused.Init(&m_mgr, 2, 2, 0, DDSCAPS_OFFSCREENPLAIN));
    EXPECT_FALSE(reused.GetFlags() & DIRSURF_ATTACHED);
    IDirectDrawSurface* pOwn = reused.GetSurface();
    reused.Release();
    EXPECT_TRUE(pOwn->IsReleased());
}

TEST_F(DirectSurf, RecreateAndTheDeviceQueries)
{
    COffscreenSurf* p = Make(6, 4, 0xFFFF00FF);
    ASSERT_EQ(1, p->Recreate());
    EXPECT_NE(nullptr, p->GetSurface());
    EXPECT_FALSE(p->GetSurface()->IsReleased());
    EXPECT_EQ(6, p->GetWidth());
    EXPECT_EQ(4, p->GetHeight());
    EXPECT_EQ(32, p->GetBitsPerPixel());
    EXPECT_FALSE(p->HasColorKey());
    EXPECT_EQ(DD_OK, p->IsLost());
    EXPECT_EQ(DD_OK, p->WaitForFlip());

    // The device lists no attached surfaces: the list stays empty, the refusal is reported.
    m_reports.clear();
    p->RefreshAttachedSurfaces();
    EXPECT_EQ(0, p->GetAttachedSurfaceCount());
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_EQ(DDERR_GENERIC, m_reports[0]);
}

TEST_F(DirectSurf, ColorKeys)
{
    COffscreenSurf* p = Make(2, 2);
    EXPECT_EQ(DD_OK, p->SetColorKey(0xFFFFFFFF));
    EXPECT_FALSE(p->HasColorKey());
    EXPECT_EQ(0xFFFFFFFFu, p->GetColorKey());

    EXPECT_EQ(DD_OK, p->SetColorKey(0));
    EXPECT_TRUE(p->HasColorKey());
    EXPECT_EQ(0u, p->GetColorKey());
    EXPECT_EQ(0u, p->GetSurface()->GetColorKey());

    // The other setters reach the device but leave the stored key alone.
    EXPECT_EQ(DD_OK, p->SetColorKeyRange(DDCKEY_SRCBLT, 5, 9));
    EXPECT_EQ(5u, p->GetSurface()->GetColorKey());
    EXPECT_EQ(0u, p->GetColorKey());

    COffscreenSurf* pKeyed = Make(2, 2, 0xFFFF00FF);
    EXPECT_TRUE(pKeyed->HasColorKey());
    EXPECT_EQ(0xFFFF00FFu, pKeyed->GetColorKey());
    EXPECT_TRUE(pKeyed->GetSurface()->HasColorKey());
}

// Exposes the extension lookup of the dispatch.
class DispatchProbe : public COffscreenSurf
{
public:
    static int TypeOf(const char* psz) { return TypeCodeFromPath(psz); }
};

TEST_F(DirectSurf, ImageDispatch)
{
    char szSaved[5];
    memcpy(szSaved, g_szCustomImageExt, sizeof(szSaved));
    memcpy(g_szCustomImageExt, ".ZIM", 5);
    const struct
    {
        const char* pszPath;
        int nType;
    } cases[] = {
        {"a.bmp", 1},   {"a.PCX", 2},        {"x/y.pid", 4},       {"a.jpg", 5},
        {"a.png", 6},   {"A.PNG", 6},        {"a.jp2", 7},         {"a.tga", 8},
        {"a.zim", 9},   {"a.tar.PNG", 6},    {"noext", 0},         {"a.xyz", 0},
        {"a.pngx", 0},  {"dir.v2/file", 0},  {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nType, DispatchProbe::TypeOf(c.pszPath)) << c.pszPath;
    memcpy(g_szCustomImageExt, szSaved, sizeof(szSaved));
    EXPECT_EQ(0, DispatchProbe::TypeOf("a.zim")) << "no decoder registered";

    // Four bytes are no image of any kind, and the refused codes fail.
    COffscreenSurf* p = Make(2, 2);
    BYTE abData[4] = {1, 2, 3, 4};
    for (int nType : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11})
        EXPECT_EQ(0, p->LoadImageFromMemory(&m_mgr, abData, nType, sizeof(abData), 0)) << nType;
    EXPECT_EQ(0, p->LoadImageFromMemory(&m_mgr, abData, 1, 0, 0));
    // An unknown extension, or none, loads nothing and reports failure.
    for (const char* psz : {"picture", "picture.xyz", "missing.png"})
        EXPECT_EQ(0, p->LoadImageFromFile(&m_mgr, psz, 0)) << psz;
    EXPECT_TRUE(p->IsValid());

    COffscreenSurf fresh;
    EXPECT_EQ(0, fresh.CreateFromFile(&m_mgr, "picture.xyz", 0, 0xFFFFFFFF));
    EXPECT_EQ(0, fresh.CreateFromMemory(&m_mgr, abData, 3, sizeof(abData), 0, 0xFFFFFFFF));
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_EQ(0, p->SaveImageToFile("out.bmp", 2, nullptr, 0));
}

// One surface operation that meets a lost device surface.
struct LostCase
{
    const char* pszWhat;
    std::function<HRESULT(CDirectSurf* pDst, CDirectSurf* pSrc)> op;
};

std::vector<LostCase> LostCases()
{
    return {
        {"Blt", [](CDirectSurf* d, CDirectSurf* s) { return d->Blt(nullptr, s, nullptr, DDBLT_WAIT, nullptr); }},
        {"BltFast", [](CDirectSurf* d, CDirectSurf* s) { return d->BltFast(0, 0, s, nullptr, DDBLTFAST_WAIT); }},
        {"BltSurface", [](CDirectSurf* d, CDirectSurf* s) { return d->BltSurface(s); }},
    };
}

int g_nSurfaceRestores = 0;
int g_nSurfaceRestoreAnswer = 1;
int SurfaceRestore(CDirectSurf*)
{
    ++g_nSurfaceRestores;
    return g_nSurfaceRestoreAnswer;
}

int g_nHookCalls = 0;
int RestoreHook()
{
    ++g_nHookCalls;
    return 1;
}

TEST_F(DirectSurf, LostSurfaceIsRestoredAndRetriedOnce)
{
    for (const LostCase& c : LostCases())
    {
        SCOPED_TRACE(c.pszWhat);
        COffscreenSurf* pSrc = Make(2, 2);
        COffscreenSurf* pDst = Make(2, 2);
        ASSERT_EQ(1, pSrc->Fill(0xFF00FF00));
        ASSERT_EQ(1, pDst->Fill(0xFF000000));
        pDst->SetRestoreCallback(SurfaceRestore);
        g_nSurfaceRestores = 0;
        g_nSurfaceRestoreAnswer = 1;
        m_reports.clear();

        // Lost once: restored, retried, drawn, nothing reported.
        CDirectSurf::ScriptSurfaceLost(1);
        EXPECT_EQ(DD_OK, c.op(pDst, pSrc));
        EXPECT_EQ(1, g_nSurfaceRestores);
        EXPECT_EQ(0xFF00FF00u, At(pDst, 1, 1));
        EXPECT_TRUE(m_reports.empty());

        // Lost again on the retry: one retry only, and the failure is reported.
        ASSERT_EQ(1, pDst->Fill(0xFF000000));
        CDirectSurf::ScriptSurfaceLost(2);
        EXPECT_EQ(DDERR_SURFACELOST, c.op(pDst, pSrc));
        EXPECT_EQ(0, CDirectSurf::GetScriptedSurfaceLost());
        EXPECT_EQ(2, g_nSurfaceRestores);
        EXPECT_EQ(0xFF000000u, At(pDst, 1, 1));
        ASSERT_EQ(1u, m_reports.size());
        EXPECT_EQ(DDERR_SURFACELOST, m_reports[0]);
    }
}

TEST_F(DirectSurf, FailedRestoreReachesTheDeviceHookAndGivesUp)
{
    CDirectDrawMgr::SetRestoreHandler(RestoreHook);
    COffscreenSurf* pSrc = Make(2, 2);
    COffscreenSurf* pDst = Make(2, 2);
    ASSERT_EQ(1, pSrc->Fill(0xFF00FF00));
    ASSERT_EQ(1, pDst->Fill(0xFF000000));
    g_nHookCalls = 0;
    m_reports.clear();

    // Without a restore step of its own the surface is not restored, whatever the hook
    // answers: no retry, nothing drawn, nothing reported.
    CDirectSurf::ScriptSurfaceLost(1);
    EXPECT_EQ(DDERR_SURFACELOST, pDst->Blt(nullptr, pSrc, nullptr, DDBLT_WAIT, nullptr));
    EXPECT_EQ(1, g_nHookCalls);
    EXPECT_EQ(0xFF000000u, At(pDst, 0, 0));
    EXPECT_TRUE(m_reports.empty());

    // A surface whose own step fails also ends in the hook.
    pDst->SetRestoreCallback(SurfaceRestore);
    g_nSurfaceRestoreAnswer = 0;
    EXPECT_EQ(0, pDst->Restore());
    EXPECT_EQ(2, g_nHookCalls);

    // A lock retries once even after a failed restore; the loss is reported.
    m_reports.clear();
    CDirectSurf::ScriptSurfaceLost(1);
    EXPECT_NE(nullptr, pDst->Lock(nullptr));
    pDst->Unlock();
    EXPECT_EQ(3, g_nHookCalls);
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_EQ(DDERR_SURFACELOST, m_reports[0]);
}
} // namespace
