/*
 * Sets up and drives the shell tests. SetUp points every outside dependency of the game at
 * something the test controls: the clock, HTTP, an in-memory 1920x1080 display, pulled sound, the
 * message-box answerer, the text-draw log, temporary folders and its own resources. It then builds
 * the CGameApp, and TearDown undoes all of it. Tests call Start, then Step to move the shared
 * clock and run one update, and Capture to copy the 800x600 view page into m_capture and a PNG.
 * FrameDrawnAt and PaintedRect compare image frames with that capture, and the text log lets tests
 * find drawn strings and lay them out again. A process-wide decode memo hands decoded pictures
 * from one test's start to the next.
 */
#include "ShellHarness.h"

#include "framework/CZorText.h"
#include "game/puzzles/CPictureMgr.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/screens/LogoLogics.h"
#include "lib/ImageKit/CKitDecodeMemo.h"
#include "lib/ImageKit/CKitImage.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "platform/CHttpRequest.h"
#include "platform/WinMessages.h"
#include "platform/WinProfile.h"
#include "platform/host/CHostFolders.h"
#include "platform/host/CHostWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace
{
// Standard sRGB relative luminance. Each 8-bit channel is linearised with the piecewise curve and
// weighted 0.2126, 0.7152 and 0.0722 for red, green and blue, which are taken from bits 16, 8 and
// 0. The alpha byte is ignored.
double RelativeLuminance(DWORD dwRgb)
{
    auto linear = [](DWORD dwChannel) {
        const double c = (double)(dwChannel & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(dwRgb >> 16) + 0.7152 * linear(dwRgb >> 8) + 0.0722 * linear(dwRgb);
}

// The desktop every test's game sees, and the rate of its mixer when a test renders it.
const int kDesktopWidth = 1920;
const int kDesktopHeight = 1080;
const DWORD kPulledSoundRate = 44100;

// Logic registered as "DoNothing". It leaves the object untouched and always returns 1.
int ShellTestDoNothing(CDynamic*)
{
    return 1;
}

// The pictures of the archive as the first game start of the process decoded them: later
// starts (every test starts the game anew) copy them instead of decoding the same bytes
// again. Keyed by format and the encoded bytes themselves, so that only the very same bytes
// find a picture; a failed decode is never kept.
class CHarnessDecodeMemo : public CKitDecodeMemo
{
public:
    // Copies the kept picture into image. It answers false when the exact bytes were never kept or
    // the copy fails, and the caller then decodes them itself.
    bool Recall(const BYTE* pData, DWORD dwSize, DWORD dwFormat, CKitImage& image) override
    {
        auto it = m_pictures.find(Key(pData, dwSize, dwFormat));
        return it != m_pictures.end() && image.Copy(*it->second);
    }
    // The first picture kept for a key stays; later ones for the same bytes are dropped. A copy
    // that fails is not stored, so only complete pictures are ever recalled.
    void Keep(const BYTE* pData, DWORD dwSize, DWORD dwFormat, const CKitImage& image) override
    {
        std::string strKey = Key(pData, dwSize, dwFormat);
        if (m_pictures.count(strKey))
            return;
        std::unique_ptr<CKitImage> pCopy(new CKitImage);
        if (pCopy->Copy(image))
            m_pictures.emplace(std::move(strKey), std::move(pCopy));
    }

private:
    // The key is one byte of the format (its low 8 bits) followed by every encoded byte, so its
    // length is dwSize + 1. Two inputs share a key only when format byte and contents both match.
    static std::string Key(const BYTE* pData, DWORD dwSize, DWORD dwFormat)
    {
        std::string strKey(1, (char)dwFormat);
        strKey.append((const char*)pData, dwSize);
        return strKey;
    }
    std::unordered_map<std::string, std::unique_ptr<CKitImage>> m_pictures;
};

CHarnessDecodeMemo& HarnessDecodeMemo()
{
    // Allocated once and never deleted, so it stays valid across every test and while the process
    // ends. Function-local static initialisation runs only once.
    static CHarnessDecodeMemo* s_pMemo = new CHarnessDecodeMemo; // lives as long as the process
    return *s_pMemo;
}
} // namespace

// (brighter + 0.05) / (darker + 0.05), so argument order does not matter and the result lies
// between 1 and 21. Black against white gives 1.05 / 0.05 = 21.
double ContrastRatio(DWORD dwRgbA, DWORD dwRgbB)
{
    const double a = RelativeLuminance(dwRgbA), b = RelativeLuminance(dwRgbB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Largest absolute difference over blue, green and red (shifts 0, 8, 16). The top byte is never
// looked at. For example, 0x102030 against 0x152010 gives blue 32, green 0, red 5, so the result
// is 32.
int ChannelDistance(DWORD dwRgbA, DWORD dwRgbB)
{
    int nMost = 0;
    for (int nShift = 0; nShift < 24; nShift += 8)
        nMost = std::max(nMost, std::abs((int)(dwRgbA >> nShift & 0xFF) - (int)(dwRgbB >> nShift & 0xFF)));
    return nMost;
}

// With no engine or no logic manager it registers nothing. Otherwise it adds the do-nothing logic
// and the three logo logics under the names given.
void RegisterShellTestLogics(COrv* pOrv)
{
    CLogicMgr* pLogics = pOrv ? pOrv->GetLogicMgr() : nullptr;
    if (!pLogics)
        return;
    pLogics->AddLogic(ShellTestDoNothing, "DoNothing", 0);
    pLogics->AddLogic(LogoBallLogic, "LogoBallLogic", 0);
    pLogics->AddLogic(LogoStarLogic, "LogoStarLogic", 0);
    pLogics->AddLogic(LogoUrlLogic, "LogoUrlLogic", 0);
}

// The event is zeroed first so fields not set here are 0. Its window id is the main host window's,
// so the main window must already exist.
SDL_Event KeyEvent(SDL_Keycode key, SDL_Scancode scancode, Uint16 uMod)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(CHostWindow::GetMain()->GetSDLWindow());
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = uMod;
    return event;
}

// Each call is logged as (depth, flags) when a log is attached. A scripted answer is consumed per
// call: a value of 0 or more is returned without the real initialisation, while a negative value
// or an empty script falls through to COrv::Init.
int CScriptedOrv::Init(HWND hWnd, int nWidth, int nHeight, int nDepth, DWORD dwFlags)
{
    if (m_pCalls)
        m_pCalls->push_back({nDepth, dwFlags});
    if (m_pScript && !m_pScript->empty())
    {
        int nResult = m_pScript->front();
        m_pScript->pop_front();
        if (nResult >= 0)
            return nResult;
    }
    return COrv::Init(hWnd, nWidth, nHeight, nDepth, dwFlags);
}

// The script and call log belong to the manager, not the engine, so they outlast an engine that is
// deleted and made again.
COrv* CTestGameMgr::NewEngine()
{
    CScriptedOrv* pOrv = new CScriptedOrv;
    pOrv->m_pScript = &m_engineScript;
    pOrv->m_pCalls = &m_engineCalls;
    return pOrv;
}

// Without a mouse it returns false and leaves *pX and *pY as they were.
bool CTestGameMgr::ReadMousePosition(int* pX, int* pY)
{
    if (!m_bHasMouse)
        return false;
    *pX = m_nMouseX;
    *pY = m_nMouseY;
    return true;
}

// Order matters: folders, resources, preferences and shell options must all be in place before the
// CGameApp is built in the last line.
void ShellTest::SetUp()
{
    // Each test's game starts as the first start of the process does.
    CStartValues::RestoreAll();
    // Whatever the game fetches or posts goes nowhere but to a closed port on this machine.
    HttpSetTestRouting("::127.0.0.1:9", nullptr);
    // Every start in this process uses the shared memo, so pictures decoded by one test are copied
    // in later tests rather than decoded again.
    KitSetDecodeMemo(&HarnessDecodeMemo());
    DDHostMode display = {kDesktopWidth, kDesktopHeight, 60};
    IDirectDraw::SetMemoryDisplay(&display);
    IDirectSound::SetPulledOutput(kPulledSoundRate);
    SetClockSource(&m_clock);
    // Each press a test makes is a click of its own, however soon it follows a box's
    // opening: no double-click time, unless a test of the double click sets one.
    const char* pszDoubleClick = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
    m_bHadDoubleClickTime = pszDoubleClick != nullptr;
    m_strDoubleClickTime = pszDoubleClick ? pszDoubleClick : "";
    // The previous value is saved above so TearDown can put it back.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "0");
    SetMessageBoxAnswerer(&m_boxes);
    SetGameLogicsRegistrar(RegisterShellTestLogics);
    SetTextDrawLog(this);
    CHostFolders::SetDataFolder(m_data.Path().c_str());
    CHostFolders::SetExecutableFolder(m_exe.Path().c_str());
    // The built archive beside a small picture database of the test's own.
    UseOwnResources();
    // The links need the resources folder, which UseOwnResources has just created. The built
    // archive and dialog text are then used in place rather than copied.
    std::filesystem::create_symlink(std::string(QUORVEL_BUILT_RESOURCES) + "/MAIN.REZ",
                                    m_pOwnResources->Path() + "/MAIN.REZ");
    std::filesystem::create_symlink(std::string(QUORVEL_BUILT_RESOURCES) + "/dialogs.txt",
                                    m_pOwnResources->Path() + "/dialogs.txt");
    // A generated database of 40 pictures stands in for the real one.
    WriteResource("Quorvel.dat", PictureDb(40));
    // The picture databases, as the program entry registers them.
    RegisterPictureDatabases(&g_PictureDatabases);
    SetPreferencesPath((m_prefs.Path() + "/preferences").c_str());
    ResetShellOptions();
    g_dwGameClock = 0;
    // Most tests run in a window on a large desktop, with a log to read.
    SetPreference("Display", "FullScreen", "0");
    SetPreference("Internal", "EnableLogging", "1");
    // Matches the in-memory display set above, so the game sees the same desktop size both ways.
    m_mgr.SetDesktopOverride(kDesktopWidth, kDesktopHeight);
    m_pApp.reset(new CGameApp(&m_wnd, &m_mgr));
}

// Mostly the reverse of SetUp. The app is shut down before the hooks it may call, such as the text
// log and box answerer, are taken away.
void ShellTest::TearDown()
{
    if (m_pApp)
    {
        m_pApp->Term();
        m_pApp.reset();
    }
    // A failed start leaves Term to the test's own end.
    m_mgr.Term();
    // Drains messages the shutdown may have posted while the hooks are still in place.
    PumpMessages();
    SetTextDrawLog(nullptr);
    SetGameLogicsRegistrar(nullptr);
    SetMessageBoxAnswerer(nullptr);
    SetClockSource(nullptr);
    // The hint goes back to its default, then to the saved value only if one existed before SetUp.
    SDL_ResetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
    if (m_bHadDoubleClickTime)
        SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, m_strDoubleClickTime.c_str());
    SetPreferencesPath(nullptr);
    CHostFolders::SetDataFolder(nullptr);
    CHostFolders::SetExecutableFolder(nullptr);
    CHostFolders::SetResourcesFolder(nullptr);
    HttpSetTestRouting(nullptr, nullptr);
    KitSetDecodeMemo(nullptr);
    IDirectDraw::SetMemoryDisplay(nullptr);
    IDirectSound::SetPulledOutput(0);
    CStartValues::RestoreAll();
}

void ShellTest::UseHostDevices()
{
    IDirectDraw::SetMemoryDisplay(nullptr);
    IDirectSound::SetPulledOutput(0);
}

// Replaces any earlier temporary resources folder and points the host's resources folder at the
// new one.
void ShellTest::UseOwnResources()
{
    m_pOwnResources.reset(new TestTempDir("shell-res"));
    CHostFolders::SetResourcesFolder(m_pOwnResources->Path().c_str());
}

// Works only after UseOwnResources, which SetUp calls, since the path comes from m_pOwnResources.
void ShellTest::RemoveResource(const char* pszName)
{
    std::filesystem::remove(m_pOwnResources->Path() + "/" + pszName);
}

// Overwrites any file of that name; the bytes are written unchanged in binary mode.
void ShellTest::WriteResource(const char* pszName, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(m_pOwnResources->Path() + "/" + pszName, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

void ShellTest::WriteExeFile(const char* pszName, const std::string& strText)
{
    std::ofstream out(m_exe.Path() + "/" + pszName, std::ios::binary);
    out << strText;
}

void ShellTest::SetPreference(const char* pszSection, const char* pszKey, const char* pszValue)
{
    WritePrivateProfileString(pszSection, pszKey, pszValue, "Quorvel.ini");
}

// Creates the 800x600 game. m_bStarted records the result so helpers such as OpenScores start the
// game only once per test.
bool ShellTest::Start()
{
    m_bStarted = m_pApp->Create(0, "Quorvel", "QUORVEL", nullptr, 277, 800, 600);
    // The frame-rate limit spins on the clock, which stands still between steps here.
    m_mgr.ClearFpsLimit();
    return m_bStarted;
}

void ShellTest::Pump()
{
    PumpMessages();
}

// The clock moves before the update, so timers in this update see the new time. Messages are
// pumped first so posted commands run before Update.
void ShellTest::Step(DWORD dwMs)
{
    m_clock.m_dwNow += dwMs;
    PumpMessages();
    m_mgr.Update();
}

int ShellTest::CurrentStateId() const
{
    return g_StateMgr.GetCurrentStateId();
}

// Reads the game's log from the data folder line by line. A missing log gives an empty vector.
std::vector<std::string> ShellTest::LogLines() const
{
    std::vector<std::string> lines;
    std::ifstream in(m_data.Path() + "/QUORVEL.log");
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The buffer is zeroed first, so a capture that fails leaves black pixels and not the previous
// shot.
void ShellTest::Capture(const char* pszShot)
{
    m_capture.assign((size_t)800 * 600, 0);
    if (!g_pOrv || !g_pOrv->GetPageMgr() || !g_pOrv->GetPageMgr()->GetViewPage())
    {
        ADD_FAILURE() << "no view page to capture";
        return;
    }
    CDirectSurf* pView = g_pOrv->GetPageMgr()->GetViewPage()->GetSurface();
    // The view is copied into a 32-bit scratch surface so the capture has one pixel layout
    // whatever the view's depth is.
    COffscreenSurf* pScratch = g_pOrv->GetDirectDrawMgr()->CreateOffscreenSurface(800, 600, 32, 0, 0xFFFFFFFF);
    ASSERT_NE(nullptr, pScratch);
    RECT rc = {0, 0, 800, 600};
    EXPECT_EQ(0, pScratch->BltFast(0, 0, pView, &rc, 0x10));
    BYTE* pBits = (BYTE*)pScratch->Lock(nullptr);
    ASSERT_NE(nullptr, pBits);
    // Copies row by row because the surface pitch can be wider than 800 * 4 bytes.
    for (int y = 0; y < 600; ++y)
        memcpy(&m_capture[(size_t)y * 800], pBits + (size_t)y * pScratch->GetPitch(), 800 * 4);
    pScratch->Unlock();
    g_pOrv->GetDirectDrawMgr()->DeleteSurface(pScratch);

    // The picture for people to look at.
    WriteScreenshot(m_capture.data(), 800, 600, pszShot);
}

// Rows are written bottom-up (row y goes to image row nHeight - 1 - y) and bytes in blue, green,
// red order, as the image's bit rows are read here. Nothing is written if creation or PNG encoding
// fails.
void ShellTest::WriteScreenshot(const DWORD* pPixels, int nWidth, int nHeight, const char* pszShot)
{
    CKitImage image;
    if (image.Create(nWidth, nHeight, 24))
    {
        for (int y = 0; y < nHeight; ++y)
        {
            BYTE* pRow = image.GetBits(nHeight - 1 - y);
            for (int x = 0; x < nWidth; ++x)
            {
                DWORD c = pPixels[(size_t)y * nWidth + x];
                pRow[x * 3] = (BYTE)c;
                pRow[x * 3 + 1] = (BYTE)(c >> 8);
                pRow[x * 3 + 2] = (BYTE)(c >> 16);
            }
        }
        CArray<BYTE> png;
        if (image.EncodePng(png))
        {
            std::filesystem::create_directories(QUORVEL_SCREENS_DIR);
            const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
            // The file is named suite.test, plus "-shot" when one is given. Any '/' becomes '_' so
            // the name stays a single file in the screens folder.
            std::string strName = std::string(pInfo->test_suite_name()) + "." + pInfo->name();
            if (pszShot)
                strName += std::string("-") + pszShot;
            for (char& c : strName)
                if (c == '/')
                    c = '_';
            std::ofstream out(std::string(QUORVEL_SCREENS_DIR) + "/" + strName + ".png", std::ios::binary);
            if (png.GetSize() > 0)
                out.write((const char*)&png.ElementAt(0), png.GetSize());
        }
    }
}

// Checks the half-open area [l, r) x [t, b). An empty area has no pixel to differ, so it returns
// true.
bool ShellTest::RectIs(int l, int t, int r, int b, DWORD dwColour) const
{
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            if (Pixel(x, y) != dwColour)
                return false;
    return true;
}

::testing::AssertionResult ShellTest::FrameDrawnAt(const char* pszSet, int nFrame, int x, int y) const
{
    CImage* pImage = g_pOrv ? g_pOrv->GetImageMgr()->GetImage(pszSet, nFrame) : nullptr;
    if (!pImage || !pImage->GetSurface() || m_capture.empty())
        return ::testing::AssertionFailure() << "no frame " << nFrame << " of " << pszSet << " or no capture";
    CDirectSurf* pSource = pImage->GetSurface();
    const int nWidth = pImage->GetWidth(), nHeight = pImage->GetHeight();
    const int nLeft = x + pImage->GetOffsetX() - pImage->GetHotspotX();
    const int nTop = y + pImage->GetOffsetY() - pImage->GetHotspotY();

    // The frame's colours through the same 32-bit copy as the capture's.
    CDirectDrawMgr* pDisplay = g_pOrv->GetDirectDrawMgr();
    COffscreenSurf* pScratch = pDisplay->CreateOffscreenSurface(nWidth, nHeight, 32, 0, 0xFFFFFFFF);
    if (!pScratch)
        return ::testing::AssertionFailure() << "no scratch surface";
    RECT rc = {0, 0, nWidth, nHeight};
    pScratch->BltFast(0, 0, pSource, &rc, 0x10);
    BYTE* pBits = (BYTE*)pScratch->Lock(nullptr);
    if (!pBits)
    {
        pDisplay->DeleteSurface(pScratch);
        return ::testing::AssertionFailure() << "scratch surface not locked";
    }
    // Opaque: full alpha in the alpha plane, or else in the top byte of a 32-bit pixel,
    // and never the colour key's pixel.
    const BYTE* pAlpha = pSource->GetAlphaPlane();
    // The raw source is read as well because the colour key and a 32-bit alpha byte show only in
    // the stored pixels, not in the converted copy.
    BYTE* pRaw = (BYTE*)pSource->Lock(nullptr);
    if (!pRaw)
    {
        pScratch->Unlock();
        pDisplay->DeleteSurface(pScratch);
        return ::testing::AssertionFailure() << "frame surface not locked";
    }
    const int nBits = pSource->GetBitsPerPixel();
    int nOpaque = 0, nWrong = 0;
    std::ostringstream first;
    for (int yy = 0; yy < nHeight; ++yy)
        for (int xx = 0; xx < nWidth; ++xx)
        {
            bool bOpaque = true;
            if (nBits == 16 || nBits == 32)
            {
                const BYTE* pAt = pRaw + (size_t)yy * pSource->GetPitch();
                DWORD dwRaw = nBits == 16 ? ((const WORD*)pAt)[xx] : ((const DWORD*)pAt)[xx];
                if (pSource->HasColorKey() && dwRaw == pSource->GetColorKey())
                    bOpaque = false;
                if (!pAlpha && nBits == 32 && (dwRaw >> 24) != 0xFF)
                    bOpaque = false;
            }
            if (pAlpha && pAlpha[(size_t)yy * nWidth + xx] != 255)
                bOpaque = false;
            int nX = nLeft + xx, nY = nTop + yy;
            if (!bOpaque || nX < 0 || nY < 0 || nX >= 800 || nY >= 600)
                continue;
            nOpaque++;
            DWORD dwWant = ((const DWORD*)(pBits + (size_t)yy * pScratch->GetPitch()))[xx] & 0xFFFFFF;
            // The post-increment makes only the first differing pixel write its position and
            // colours into the message.
            if (Pixel(nX, nY) != dwWant && nWrong++ == 0)
                first << " first at (" << nX << ", " << nY << "): 0x" << std::hex << Pixel(nX, nY) << " for 0x"
                      << dwWant;
        }
    pSource->Unlock();
    pScratch->Unlock();
    pDisplay->DeleteSurface(pScratch);
    if (nOpaque == 0)
        return ::testing::AssertionFailure() << "frame " << nFrame << " of " << pszSet << " has no opaque pixel on screen";
    if (nWrong > 0)
        return ::testing::AssertionFailure() << nWrong << " of " << nOpaque << " opaque pixels of frame " << nFrame
                                             << " of " << pszSet << " differ;" << first.str();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShellTest::SomeFrameDrawnAt(const char* pszSet, int nFirst, int nLast, int x, int y) const
{
    std::ostringstream why;
    for (int nFrame = nFirst; nFrame <= nLast; ++nFrame)
    {
        ::testing::AssertionResult result = FrameDrawnAt(pszSet, nFrame, x, y);
        if (result)
            return result;
        why << "\n" << result.message();
    }
    return ::testing::AssertionFailure() << why.str();
}

// Gives the half-open bounding box of the pixels the frame paints when drawn at (x, y), using the
// same placement as FrameDrawnAt. Any alpha above zero counts as painted here, where FrameDrawnAt
// needs full alpha. The box is not clipped to the screen, and it stays {0, 0, 0, 0} when there is
// no surface, the lock fails or nothing is painted.
RECT ShellTest::PaintedRect(CImage* pImage, int x, int y)
{
    RECT rc = {0, 0, 0, 0};
    CDirectSurf* pSource = pImage ? pImage->GetSurface() : nullptr;
    if (!pSource)
        return rc;
    const int nWidth = pImage->GetWidth(), nHeight = pImage->GetHeight();
    const int nLeft = x + pImage->GetOffsetX() - pImage->GetHotspotX();
    const int nTop = y + pImage->GetOffsetY() - pImage->GetHotspotY();
    const BYTE* pAlpha = pSource->GetAlphaPlane();
    const BYTE* pRaw = (const BYTE*)pSource->Lock(nullptr);
    if (!pRaw)
        return rc;
    const int nBits = pSource->GetBitsPerPixel();
    bool bAny = false;
    for (int yy = 0; yy < nHeight; ++yy)
        for (int xx = 0; xx < nWidth; ++xx)
        {
            bool bPainted = true;
            if (nBits == 16 || nBits == 32)
            {
                const BYTE* pAt = pRaw + (size_t)yy * pSource->GetPitch();
                const DWORD dwRaw = nBits == 16 ? ((const WORD*)pAt)[xx] : ((const DWORD*)pAt)[xx];
                if (pSource->HasColorKey() && dwRaw == pSource->GetColorKey())
                    bPainted = false;
                if (!pAlpha && nBits == 32 && (dwRaw >> 24) == 0)
                    bPainted = false;
            }
            if (pAlpha && pAlpha[(size_t)yy * nWidth + xx] == 0)
                bPainted = false;
            if (!bPainted)
                continue;
            const int nX = nLeft + xx, nY = nTop + yy;
            if (!bAny)
                rc = {nX, nY, nX + 1, nY + 1};
            bAny = true;
            rc.left = std::min<LONG>(rc.left, nX);
            rc.top = std::min<LONG>(rc.top, nY);
            rc.right = std::max<LONG>(rc.right, nX + 1);
            rc.bottom = std::max<LONG>(rc.bottom, nY + 1);
        }
    pSource->Unlock();
    return rc;
}

// Returns the frame as row-major 0xRRGGBB values with the top byte cleared, through the same
// 32-bit copy as Capture, so the values can be compared with Pixel.
std::vector<DWORD> ShellTest::ImagePixels(CImage* pImage)
{
    CDirectDrawMgr* pDisplay = g_pOrv->GetDirectDrawMgr();
    const int w = pImage->GetWidth(), h = pImage->GetHeight();
    COffscreenSurf* pScratch = pDisplay->CreateOffscreenSurface(w, h, 32, 0, 0xFFFFFFFF);
    RECT rc = {0, 0, w, h};
    pScratch->BltFast(0, 0, pImage->GetSurface(), &rc, 0x10);
    const BYTE* pBits = (const BYTE*)pScratch->Lock(nullptr);
    std::vector<DWORD> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(((const DWORD*)(pBits + (size_t)y * pScratch->GetPitch()))[x] & 0x00FFFFFF);
    pScratch->Unlock();
    pDisplay->DeleteSurface(pScratch);
    return pixels;
}

// Converts the whole image on each call, then indexes row y, column x.
DWORD ShellTest::ImagePixel(CImage* pImage, int x, int y)
{
    return ImagePixels(pImage)[(size_t)y * pImage->GetWidth() + x];
}

// Counts the instances of the named sound that are playing now, through the buffer's instance
// links. An unknown name gives 0.
int ShellTest::PlayingCount(const char* pszName)
{
    CSound* pSound = g_pOrv->GetSoundMgr()->FindSound(pszName);
    int n = 0;
    if (pSound)
        for (auto* pLink = (CDirectSoundInstLink*)pSound->GetBuffer()->GetFirstInstanceLink(); pLink;
             pLink = (CDirectSoundInstLink*)pLink->GetNext())
            n += pLink->m_pInstance->IsPlaying() ? 1 : 0;
    return n;
}

// Null text or font pointers are stored as empty strings, so later string comparisons never meet a
// null.
void ShellTest::OnTextDrawn(const TextDrawRecord& record)
{
    m_texts.push_back({record.pszText ? record.pszText : "", record.nLeft, record.nTop, record.nRight, record.nBottom,
                       record.pszFont ? record.pszFont : "", record.nSize, record.dwColour});
}

// Searches newest first, so when a string was drawn more than once the latest draw is returned.
const TextDraw* ShellTest::FindDrawnText(const std::string& strText) const
{
    for (auto it = m_texts.rbegin(); it != m_texts.rend(); ++it)
        if (it->strText == strText)
            return &*it;
    return nullptr;
}

::testing::AssertionResult ShellTest::FitsItsRect(const TextDraw& text)
{
    const bool bLine = text.nTop == text.nBottom;
    int l = text.nLeft, t = text.nTop, r = text.nRight, b = text.nBottom;
    const UINT nStyle = CZorText::kStyleBounds | (bLine ? (UINT)CZorText::kStyleNoWrap : 0u);
    if (!g_ZorText.DrawCommon(nullptr, nullptr, nullptr, text.strText.c_str(), l, t, r, b, text.strFont.c_str(), 0,
                              text.nSize, 0xFFFFFF, 255, 0, 0, 0, 0, 0, nStyle, 0))
        return ::testing::AssertionFailure() << "\"" << text.strText << "\" was not laid out";
    const bool bFits = l >= text.nLeft && r <= text.nRight && (bLine || (t >= text.nTop && b <= text.nBottom));
    if (bFits)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text.strText << "\" in " << text.strFont << " " << text.nSize / 64
                                         << " takes (" << l << ", " << t << ")-(" << r << ", " << b << "), its box ("
                                         << text.nLeft << ", " << text.nTop << ")-(" << text.nRight << ", "
                                         << text.nBottom << ")";
}

// All kMaxPictures records are written. Those from nRecords on keep a default CPicture, and ids
// start at 1.
std::vector<unsigned char> ShellTest::PictureDb(int nRecords)
{
    // Pictures 1..nRecords, each with one pre-filled cell, in the database's own file layout.
    std::vector<unsigned char> bytes(kPictureDbFileSize, 0);
    PutPictureDbHeader(bytes.data(), (DWORD)nRecords);
    for (int i = 0; i < kMaxPictures; ++i)
    {
        CPicture picture;
        BYTE mask[kPictureMaskSize] = {1};
        if (i < nRecords)
            picture.Set(i + 1, "Quorvel", mask, 0);
        PutPictureRecord(bytes.data() + kPictureDbHeaderSize + (size_t)i * kPictureRecordSize, picture);
    }
    return bytes;
}
