// The shell's test harness: starts the game headless through the game's own application,
// window and manager, with temporary data, preference and executable folders, the built
// resources (or a folder of the test's own), a scripted clock whose sleeps pass at once,
// scripted answers to platform message boxes, an injectable desktop and engine start,
// and a log of the texts drawn. It steps frames, captures the view page to
// build/test/screens/<test>.png and reads its pixels back.
#pragma once

#include "game/shell/core/CGameApp.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"
#include "game/shell/draw/GameDraw.h"
#include "orv32/COrv.h"
#include "platform/WinClock.h"
#include "platform/WinMessageBox.h"

#include "tests/TestTempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

class CImage;

// The logics the shell's own screens run ("DoNothing" and the logo's three), registered by
// the harness in place of the gameplay layer's registration.
void RegisterShellTestLogics(COrv* pOrv);

// A clock that stands still until a test moves it; a sleep passes at once by moving it.
class CShellClock : public CClockSource
{
public:
    DWORD GetMilliseconds() override { return m_dwNow; }
    void Idle(DWORD dwRemaining) override
    {
        m_dwNow += dwRemaining;
        m_dwSlept += dwRemaining;
    }
    DWORD m_dwNow = 100000;
    DWORD m_dwSlept = 0;
};

// Answers platform message boxes from a script (default: the first button) and keeps
// every box asked.
class CScriptedBoxes : public CMessageBoxAnswerer
{
public:
    struct Box
    {
        std::string strText;
        std::string strCaption;
        UINT uType;
    };
    int Answer(const MESSAGEBOXREQUEST& request) override
    {
        m_boxes.push_back({request.pszText ? request.pszText : "", request.pszTitle ? request.pszTitle : "",
                           request.uType});
        if (m_answers.empty())
            return 1;
        int n = m_answers.front();
        m_answers.pop_front();
        return n;
    }
    std::deque<int> m_answers; // 1 the default button (OK, Yes), 2 the other
    std::vector<Box> m_boxes;
};

// An engine whose Init results come from a script: each entry is the result of one call
// (-1: run the real Init). Every call's depth and flags are kept.
class CScriptedOrv : public COrv
{
public:
    int Init(HWND hWnd, int nWidth, int nHeight, int nDepth, DWORD dwFlags) override;
    std::deque<int>* m_pScript = nullptr;
    std::vector<std::pair<int, DWORD>>* m_pCalls = nullptr;
};

class CTestGameMgr : public CGameMgr
{
public:
    std::deque<int> m_engineScript; // empty: every Init is real
    std::vector<std::pair<int, DWORD>> m_engineCalls;
    bool m_bHasMouse = false;
    int m_nMouseX = 0, m_nMouseY = 0;
    int m_nKeyDowns = 0; // keys the manager was offered

    std::vector<std::pair<UINT, LPARAM>> m_commands; // every command offered, in order

    bool OnKeyDown(UINT nChar, UINT nKeyCode) override
    {
        m_nKeyDowns++;
        return CGameMgr::OnKeyDown(nChar, nKeyCode);
    }
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override
    {
        m_commands.push_back({nId, lParam});
        return CGameMgr::OnCommand(nCode, nId, lParam);
    }

    int m_nUpdates = 0;         // manager updates run
    bool m_bFailSwitch = false; // the display switch fails
    bool Update() override
    {
        m_nUpdates++;
        return CGameMgr::Update();
    }

protected:
    COrv* NewEngine() override;
    int SwitchEngineDisplay() override { return m_bFailSwitch ? 0 : CGameMgr::SwitchEngineDisplay(); }
    bool ReadMousePosition(int* pX, int* pY) override;
};

// A key press on the game's window as the host delivers it.
SDL_Event KeyEvent(SDL_Keycode key, SDL_Scancode scancode, Uint16 uMod);

// The contrast ratio of two 0xRRGGBB colours, from their relative luminance (1 to 21);
// text reads where it is at least kReadableContrast.
double ContrastRatio(DWORD dwRgbA, DWORD dwRgbB);
const double kReadableContrast = 4.5;
// The largest difference of one channel between two 0xRRGGBB colours.
int ChannelDistance(DWORD dwRgbA, DWORD dwRgbB);

struct TextDraw
{
    std::string strText;
    int nLeft, nTop, nRight, nBottom;
    std::string strFont;
    int nSize;
    DWORD dwColour;
};

class ShellTest : public ::testing::Test, public CTextDrawLog
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The resources folder is the test's own: the built MAIN archive and a picture
    // database of 40 pictures, changed by WriteResource and RemoveResource.
    void UseOwnResources();
    void RemoveResource(const char* pszName);
    void WriteResource(const char* pszName, const std::vector<unsigned char>& bytes);
    void WriteExeFile(const char* pszName, const std::string& strText);
    // A preference value (section, key) before start.
    void SetPreference(const char* pszSection, const char* pszKey, const char* pszValue);

    // The game shows its pages in the window through OpenGL and plays sound through the
    // host's audio device, as the program does; call before Start, in tests of what the
    // window shows or the device plays. Otherwise the game draws on a memory display of
    // the desktop's size (the view page holds the same pixels; no window is switched to
    // full screen) and its mixer renders only when a test asks.
    void UseHostDevices();
    // Creates the application; Init's result.
    bool Start();
    // One tick: the clock moves dwMs, posted messages are delivered, the manager updates.
    void Step(DWORD dwMs = 25);
    // Delivers the posted messages.
    void Pump();
    int CurrentStateId() const;
    // The log file's lines (logging must have been switched on).
    std::vector<std::string> LogLines() const;

    // Copies the view page and writes build/test/screens/<test>.png, or <test>-<shot>.png
    // for a named shot (a test that captures several screens).
    void Capture(const char* pszShot = nullptr);
    // Writes the pixels (0x00RRGGBB, rows top down) to build/test/screens/<test>.png, or
    // <test>-<shot>.png.
    void WriteScreenshot(const DWORD* pPixels, int nWidth, int nHeight, const char* pszShot = nullptr);
    // The captured pixel (0x00RRGGBB).
    DWORD Pixel(int x, int y) const { return m_capture[(size_t)y * 800 + x] & 0x00FFFFFF; }
    // Captured pixels of the box of half-size nHalf around (x, y) that differ from the colour.
    int InkAround(int x, int y, int nHalf, DWORD dwBackground) const
    {
        int n = 0;
        for (int yy = y - nHalf; yy < y + nHalf; ++yy)
            for (int xx = x - nHalf; xx < x + nHalf; ++xx)
                n += Pixel(xx, yy) != dwBackground;
        return n;
    }
    // Every pixel of the rectangle (right, bottom exclusive) has the colour.
    bool RectIs(int l, int t, int r, int b, DWORD dwColour) const;
    // The capture shows the frame's opaque pixels where the engine draws that frame of the
    // set for a sprite at (x, y): its offsets added, its hot spot taken away.
    ::testing::AssertionResult FrameDrawnAt(const char* pszSet, int nFrame, int x, int y) const;
    // FrameDrawnAt for some frame of nFirst..nLast.
    ::testing::AssertionResult SomeFrameDrawnAt(const char* pszSet, int nFirst, int nLast, int x, int y) const;
    // The screen rectangle (right and bottom exclusive) of the pixels with any opacity that
    // the engine draws of the image for a sprite at (x, y); all zero when it has none.
    static RECT PaintedRect(CImage* pImage, int x, int y);
    // The two rectangles share a pixel.
    static bool RectsMeet(const RECT& a, const RECT& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }

    void OnTextDrawn(const TextDrawRecord& record) override;
    // The last text drawn with exactly this text; null when none was.
    const TextDraw* FindDrawnText(const std::string& strText) const;
    // The text, laid out as the boxes lay theirs out (centred both ways, wrapped at
    // blanks, in its font and size), lies inside the rectangle it was drawn in; a
    // rectangle of no height (a header's centre line) must take it on one line.
    static ::testing::AssertionResult FitsItsRect(const TextDraw& text);

    // Every pixel of an image (0x00RRGGBB, rows top down), read through a 32-bit copy.
    static std::vector<DWORD> ImagePixels(CImage* pImage);
    // One pixel of the image (0x00RRGGBB).
    static DWORD ImagePixel(CImage* pImage, int x, int y);
    // Instances of the engine's sound still playing (with a device that renders only on
    // request, a sound started stays playing until stopped).
    static int PlayingCount(const char* pszName);

    // A picture database file with pictures 1..nRecords.
    static std::vector<unsigned char> PictureDb(int nRecords);

    CShellClock m_clock;
    CScriptedBoxes m_boxes;
    TestTempDir m_data{"shell-data"};
    TestTempDir m_prefs{"shell-prefs"};
    TestTempDir m_exe{"shell-exe"};
    std::unique_ptr<TestTempDir> m_pOwnResources;
    CGameWnd m_wnd;
    CTestGameMgr m_mgr;
    std::unique_ptr<CGameApp> m_pApp;
    bool m_bStarted = false;
    std::vector<DWORD> m_capture;
    std::vector<TextDraw> m_texts;
    // The host's double-click time from before the test (the harness sets it to 0).
    bool m_bHadDoubleClickTime = false;
    std::string m_strDoubleClickTime;
};
