/*
 * Tests ZorTranslateWndEvent, which turns a HostEvent into a ZorWndCall: a main op, a fallback op,
 * a follow-up op, flags, and two values. It also tests CZorGameWnd::RunWndCall, which runs that
 * call on a window. A table fixes the translation of each kind of event. CRecWnd logs each handler
 * it receives and returns scripted results, which shows the fallback runs only when the
 * double-click is declined, while the character always follows a key down.
 */
#include "framework/CZorGameWnd.h"
#include "framework/ZorWndEvent.h"
#include "platform/WinKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each builder starts from a value-initialised HostEvent, so fields it leaves unset are zero.
HostEvent Mouse(int nKind, int nButton, int nClicks, DWORD dwModifiers, int x, int y)
{
    HostEvent event = HostEvent();
    event.nKind = nKind;
    event.nButton = nButton;
    event.nClicks = nClicks;
    event.dwModifiers = dwModifiers;
    event.x = x;
    event.y = y;
    return event;
}

HostEvent Key(int nKind, BYTE chChar, BYTE nKeyCode)
{
    HostEvent event = HostEvent();
    event.nKind = nKind;
    event.chChar = chChar;
    event.nKeyCode = nKeyCode;
    return event;
}

HostEvent Window(int nKind, int x = 0, int y = 0)
{
    HostEvent event = HostEvent();
    event.nKind = nKind;
    event.x = x;
    event.y = y;
    return event;
}

// Records the operations a translated event runs; answers each with a scripted result.
class CRecWnd : public CZorGameWnd
{
public:
    // Each entry is "op flags a b", built by Log.
    std::vector<std::string> m_calls;
    // Scripted returns for the handlers a test can decline. OnLButtonDown always accepts.
    bool m_bDblClkResult = false;
    bool m_bKeyDownResult = false;
    bool m_bCharResult = false;

    bool OnLButtonDblClk(WORD wFlags, int x, int y) override
    {
        return Log("LDbl", wFlags, x, y, m_bDblClkResult);
    }
    bool OnLButtonDown(WORD wFlags, int x, int y) override
    {
        return Log("LDown", wFlags, x, y, true);
    }
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override
    {
        return Log("KeyDown", 0, nChar, nKeyCode, m_bKeyDownResult);
    }
    bool OnChar(UINT nChar, UINT nFlags) override
    {
        return Log("Char", 0, nChar, nFlags, m_bCharResult);
    }

private:
    bool Log(const char* pszOp, WORD wFlags, int a, int b, bool bResult)
    {
        m_calls.push_back(std::string(pszOp) + " " + std::to_string(wFlags) + " " +
                          std::to_string(a) + " " + std::to_string(b));
        return bResult;
    }
};
}

TEST(ZorWndEvent, TranslationTable)
{
    // In the table, control with the primary button and the middle button both become right
    // presses. Two or more clicks become a double-click with a single press as fallback. A
    // negative y is never routed.
    const DWORD kCtrl = HOSTMOD_CONTROL, kShift = HOSTMOD_SHIFT;
    struct Case
    {
        const char* pszName;
        HostEvent event;
        bool bRoutes;
        int nOp, nFallback, nThen;
        WORD wFlags;
        int a, b;
    } cases[] = {
        {"left press", Mouse(HOSTEVENT_MOUSEDOWN, HOSTBUTTON_PRIMARY, 1, 0, 10, 20), true,
         ZWOP_LBUTTONDOWN, ZWOP_NONE, ZWOP_NONE, ZMK_LBUTTON, 10, 20},
        {"control-click is a right press",
         Mouse(HOSTEVENT_MOUSEDOWN, HOSTBUTTON_PRIMARY, 1, kCtrl, 5, 6), true, ZWOP_RBUTTONDOWN,
         ZWOP_NONE, ZWOP_NONE, ZMK_RBUTTON | ZMK_CONTROL, 5, 6},
        {"middle button is a right press",
         Mouse(HOSTEVENT_MOUSEDOWN, HOSTBUTTON_MIDDLE, 1, kShift, 5, 6), true, ZWOP_RBUTTONDOWN,
         ZWOP_NONE, ZWOP_NONE, ZMK_RBUTTON | ZMK_SHIFT, 5, 6},
        {"double click offers the double-click first",
         Mouse(HOSTEVENT_MOUSEDOWN, HOSTBUTTON_PRIMARY, 2, 0, 7, 8), true, ZWOP_LBUTTONDBLCLK,
         ZWOP_LBUTTONDOWN, ZWOP_NONE, ZMK_LBUTTON, 7, 8},
        {"right double click", Mouse(HOSTEVENT_MOUSEDOWN, HOSTBUTTON_SECONDARY, 3, 0, 7, 8),
         true, ZWOP_RBUTTONDBLCLK, ZWOP_RBUTTONDOWN, ZWOP_NONE, ZMK_RBUTTON, 7, 8},
        {"release carries no button bit",
         Mouse(HOSTEVENT_MOUSEUP, HOSTBUTTON_PRIMARY, 1, 0, 1, 2), true, ZWOP_LBUTTONUP,
         ZWOP_NONE, ZWOP_NONE, 0, 1, 2},
        {"right release with shift",
         Mouse(HOSTEVENT_MOUSEUP, HOSTBUTTON_SECONDARY, 1, kShift, 1, 2), true, ZWOP_RBUTTONUP,
         ZWOP_NONE, ZWOP_NONE, ZMK_SHIFT, 1, 2},
        {"move with control", Mouse(HOSTEVENT_MOUSEMOVE, 0, 0, kCtrl, 3, 0), true,
         ZWOP_MOUSEMOVE, ZWOP_NONE, ZWOP_NONE, ZMK_CONTROL, 3, 0},
        {"press above the playfield", Mouse(HOSTEVENT_MOUSEDOWN, HOSTBUTTON_PRIMARY, 1, 0, 5, -1),
         false, ZWOP_NONE, ZWOP_NONE, ZWOP_NONE, 0, 0, 0},
        {"move above the playfield", Mouse(HOSTEVENT_MOUSEMOVE, 0, 0, 0, 5, -20), false,
         ZWOP_NONE, ZWOP_NONE, ZWOP_NONE, 0, 0, 0},
        {"key down is also a character", Key(HOSTEVENT_KEYDOWN, KEYCHAR_ESCAPE, VKEY_ESCAPE),
         true, ZWOP_KEYDOWN, ZWOP_NONE, ZWOP_CHAR, 0, KEYCHAR_ESCAPE, VKEY_ESCAPE},
        {"key up", Key(HOSTEVENT_KEYUP, 'a', VKEY_A), true, ZWOP_KEYUP, ZWOP_NONE, ZWOP_NONE, 0,
         'a', 0},
        {"paint", Window(HOSTEVENT_PAINT), true, ZWOP_PAINT, ZWOP_NONE, ZWOP_NONE, 0, 0, 0},
        {"moved", Window(HOSTEVENT_MOVED, 30, 40), true, ZWOP_MOVE, ZWOP_NONE, ZWOP_NONE, 0, 30,
         40},
        {"resized", Window(HOSTEVENT_RESIZED, 800, 600), true, ZWOP_SIZE, ZWOP_NONE, ZWOP_NONE,
         0, 800, 600},
        {"zoom", Window(HOSTEVENT_ZOOM), true, ZWOP_ZOOM, ZWOP_NONE, ZWOP_NONE, 0, 0, 0},
        {"nothing", Window(HOSTEVENT_NONE), false, ZWOP_NONE, ZWOP_NONE, ZWOP_NONE, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Fields are checked for unrouted events too, so a false result must still leave every
        // field at ZWOP_NONE or zero.
        ZorWndCall call;
        EXPECT_EQ(c.bRoutes, ZorTranslateWndEvent(c.event, &call)) << c.pszName;
        EXPECT_EQ(c.nOp, call.nOp) << c.pszName;
        EXPECT_EQ(c.nFallback, call.nFallback) << c.pszName;
        EXPECT_EQ(c.nThen, call.nThen) << c.pszName;
        EXPECT_EQ(c.wFlags, call.wFlags) << c.pszName;
        EXPECT_EQ(c.a, call.a) << c.pszName;
        EXPECT_EQ(c.b, call.b) << c.pszName;
    }
}

TEST(ZorWndEvent, DeclinedDoubleClickArrivesAsAPress)
{
    CRecWnd wnd;
    ZorWndCall call;
    ASSERT_TRUE(ZorTranslateWndEvent(Mouse(HOSTEVENT_MOUSEDOWN, HOSTBUTTON_PRIMARY, 2, 0, 7, 8), &call));
    EXPECT_TRUE(wnd.RunWndCall(call));
    // The declined double-click is retried as a press with the same flags and point.
    EXPECT_EQ((std::vector<std::string>{"LDbl 1 7 8", "LDown 1 7 8"}), wnd.m_calls);

    wnd.m_calls.clear();
    wnd.m_bDblClkResult = true;
    EXPECT_TRUE(wnd.RunWndCall(call));
    // An accepted double-click runs no fallback.
    EXPECT_EQ((std::vector<std::string>{"LDbl 1 7 8"}), wnd.m_calls);
}

TEST(ZorWndEvent, KeyDownAlwaysOffersTheCharacter)
{
    ZorWndCall call;
    ASSERT_TRUE(ZorTranslateWndEvent(Key(HOSTEVENT_KEYDOWN, 'S', VKEY_S), &call));
    // Both handlers run in every case. The call counts as handled when either of them returns
    // true.
    const std::vector<std::string> both = {"KeyDown 0 83 1", "Char 0 83 0"};
    struct Case
    {
        bool bKeyDown, bChar, bHandled;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases)
    {
        // Each case gets a fresh window, so m_calls starts empty.
        CRecWnd wnd;
        wnd.m_bKeyDownResult = c.bKeyDown;
        wnd.m_bCharResult = c.bChar;
        EXPECT_EQ(c.bHandled, wnd.RunWndCall(call));
        EXPECT_EQ(both, wnd.m_calls);
    }
}
