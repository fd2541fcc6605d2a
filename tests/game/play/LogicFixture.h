// A fixture for the game's logic functions over a real engine (memory display, pulled sound
// device), with the game's logics registered and every value they read set by the test:
// the game clock and frame delta, the frame's input flags, the play sub-state, the stored
// and the current mouse position. Commands the logics post are collected; Tick runs one
// engine logic pass after moving both clocks.
#pragma once

#include "game/play/screen/GameLogics.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"
#include "platform/CMessageTarget.h"
#include "platform/WinMessages.h"
#include "platform/WinWindow.h"
#include "platform/host/CHostEventQueue.h"

#include "tests/orv32/OrvTestSupport.h"

#include <utility>
#include <vector>

class LogicFixture : public OrvTest::EngineTest, public CMessageTarget
{
public:
    typedef std::pair<int, int> Command;
    static constexpr DWORD kStartClock = 10000;

    bool OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_commands.push_back(Command((int)LOWORD(wParam), (int)lParam));
        return true;
    }
    bool OnClose() override { return true; }

protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        InitWindowed();
        g_pOrv = m_pOrv;
        RegisterGameLogics(m_pOrv);
        g_dwGameClock = kStartClock;
        g_dwGameFrameDelta = 0;
        ClearInput();
        g_nPlaySubState = PLAYSUB_PLAY;
        g_nMouseX = g_nMouseY = 0;
        s_mouse.x = s_mouse.y = 0;
        SetMousePosOverride(CurrentMouse);
        SetApplicationMessageTarget(this);
    }
    void TearDown() override
    {
        // Deleted while the globals they read still stand.
        m_pOrv->GetDynamicMgr()->Clear();
        PumpMessages();
        SetApplicationMessageTarget(nullptr);
        CHostEventQueue::Term();
        SetMousePosOverride(nullptr);
        ClearInput();
        g_pOrv = nullptr;
        EngineTest::TearDown();
    }

    static void ClearInput() { g_bKeyThisFrame = g_bLButtonThisFrame = g_bRButtonThisFrame = false; }
    // The stored mouse position (the game's, read once a frame) and the pointer's current one.
    static void SetStoredMouse(int x, int y)
    {
        g_nMouseX = x;
        g_nMouseY = y;
    }
    static void SetCurrentMouse(int x, int y)
    {
        s_mouse.x = x;
        s_mouse.y = y;
    }

    // A sprite of the logic at (x, y), showing a frame of a set when one is named.
    CSprite* Make(const char* pszLogic, int x = 400, int y = 300, const char* pszSet = nullptr, int nFrame = 0)
    {
        CSprite* p = m_pOrv->GetDynamicMgr()->CreateByLogicName(77, x, y, 10, pszLogic, 0);
        EXPECT_TRUE(p != nullptr) << pszLogic;
        if (p && pszSet)
            p->SetImageSet(pszSet, nFrame);
        return p;
    }
    // A set of blank frames first..last, nWidth x 8 pixels (frames the set has stay).
    void MakeSet(const char* pszName, int nFirst, int nLast, int nWidth = 10)
    {
        CImageMgr* pImages = m_pOrv->GetImageMgr();
        for (int n = nFirst; n <= nLast; ++n)
        {
            CImageSet* pSet = pImages->FindImageSet(pszName);
            if (!pSet || !pSet->GetFrame(n))
            {
                ASSERT_NE(nullptr, pImages->AddBlankFrame(nWidth, 8, pszName, n, FALSE));
            }
        }
    }
    // One logic pass after dwMs of game time and real time; the input flags of the frame
    // are cleared afterwards, as the play screen does.
    void Tick(DWORD dwMs)
    {
        m_clock.Advance(dwMs);
        g_dwGameClock += dwMs;
        g_dwGameFrameDelta = dwMs;
        m_pOrv->DoLogics(TRUE);
        ClearInput();
    }
    int CountId(int nId)
    {
        int n = 0;
        CDynamicMgr* pDynamics = m_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDynamics->GetFirstObject(); p; p = pDynamics->GetNextObject())
            n += p->GetID() == nId ? 1 : 0;
        return n;
    }
    bool Alive(DWORD dwSerial) { return m_pOrv->GetDynamicMgr()->FindLive(dwSerial) != nullptr; }
    // Ticks of dwMs until the sprite is gone; the game time that took, or -1 past dwLimit.
    int MsUntilGone(DWORD dwSerial, DWORD dwMs, DWORD dwLimit)
    {
        for (DWORD t = dwMs; t <= dwLimit; t += dwMs)
        {
            Tick(dwMs);
            if (!Alive(dwSerial))
                return (int)t;
        }
        return -1;
    }
    static bool Hidden(CSprite* p) { return (p->GetDrawFlags() & 0x1) != 0; }
    static int Transparency(CSprite* p) { return (p->GetDrawFlags() & 0x10) ? p->GetAlpha() : 0; }
    // The commands posted since the last call, in order.
    std::vector<Command> Posted()
    {
        PumpMessages();
        std::vector<Command> out;
        out.swap(m_commands);
        return out;
    }

private:
    static BOOL CurrentMouse(POINT* pPoint)
    {
        *pPoint = s_mouse;
        return TRUE;
    }
    static inline POINT s_mouse;
    std::vector<Command> m_commands;
};
