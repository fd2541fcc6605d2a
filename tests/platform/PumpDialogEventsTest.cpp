// Host events become dialog events through the application loop's step: keys, typed
// characters, the primary button; everything else stays with the window, and the end of
// the application's loop ends the dialog's input.
#include "platform/CPumpDialogEventSource.h"
#include "platform/CMessageTarget.h"
#include "platform/WinKeys.h"
#include "platform/WinMessages.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
std::deque<HostEvent> g_script;
int g_nLeftToWindow = 0;

// A stand-in for the application's loop: one scripted event a step, false when none is left.
bool ScriptedStep(HOSTEVENTFILTER pfnFilter, void* pFilterContext, void*)
{
    if (g_script.empty())
        return false;
    HostEvent e = g_script.front();
    g_script.pop_front();
    if (!pfnFilter(e, pFilterContext))
        ++g_nLeftToWindow;
    return true;
}

HostEvent Event(int nKind, int nKeyCode = 0, BYTE chChar = 0, DWORD dwMods = 0, int nButton = 0)
{
    HostEvent e = {};
    e.nKind = nKind;
    e.nKeyCode = (BYTE)nKeyCode;
    e.chChar = chChar;
    e.dwModifiers = dwMods;
    e.nButton = nButton;
    e.x = 120;
    e.y = 45;
    return e;
}
} // namespace

TEST(PumpDialogEvents, HostEventsThroughTheLoopStep)
{
    g_script = {Event(HOSTEVENT_PAINT),
                Event(HOSTEVENT_KEYDOWN, VKEY_TAB, KEYCHAR_TAB, HOSTMOD_SHIFT),
                Event(HOSTEVENT_KEYDOWN, VKEY_A, 'a'),
                Event(HOSTEVENT_KEYDOWN, VKEY_F1, KEYCHAR_FUNCTION),
                Event(HOSTEVENT_MOUSEDOWN, 0, 0, 0, HOSTBUTTON_SECONDARY),
                Event(HOSTEVENT_MOUSEDOWN, 0, 0, 0, HOSTBUTTON_PRIMARY),
                Event(HOSTEVENT_KEYDOWN, VKEY_PAD_ENTER, KEYCHAR_ENTER)};
    g_nLeftToWindow = 0;
    SetPumpStepProc(ScriptedStep, nullptr);
    CPumpDialogEventSource source;
    DIALOGEVENT ev;
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGEV_KEY, ev.eKind);
    EXPECT_EQ(DLGKEY_TAB, ev.nKey);
    EXPECT_EQ((DWORD)DLGFLAG_SHIFT, ev.dwFlags);
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGEV_TEXT, ev.eKind);
    EXPECT_STREQ("a", ev.szText);
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGEV_MOUSEDOWN, ev.eKind);
    EXPECT_EQ(120, ev.x);
    EXPECT_EQ(45, ev.y);
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGKEY_RETURN, ev.nKey);
    EXPECT_FALSE(source.NextEvent(&ev)); // the loop ended
    EXPECT_EQ(3, g_nLeftToWindow);      // paint, F1, the secondary button
    SetPumpStepProc(nullptr, nullptr);
}

namespace
{
HWND const kDialogOwner = (HWND)0x2000;

class CCommandLog : public CMessageTarget
{
public:
    bool OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(wParam);
        return true;
    }
    bool OnClose() override { return false; }
    std::deque<WPARAM> m_commands;
};

// Like the application's loop: a step first delivers the posted messages, else hands out
// one scripted event.
bool DeliveringStep(HOSTEVENTFILTER pfnFilter, void* pFilterContext, void* pContext)
{
    if (PumpMessages() > 0)
        return true;
    return ScriptedStep(pfnFilter, pFilterContext, pContext);
}
} // namespace

// Commands posted while a dialog waits for input come to the dialog, in posting order,
// and not to the window they were posted to; once the dialog stops waiting, posted
// commands go to the window again.
TEST(PumpDialogEvents, PostedCommandsComeToTheWaitingDialog)
{
    CCommandLog window;
    SetWindowMessageTarget(kDialogOwner, &window);
    ASSERT_EQ(0, PostMessage(kDialogOwner, WM_COMMAND, 40010, 25));
    ASSERT_EQ(0, PostMessage(kDialogOwner, WM_COMMAND, 2, 0));
    g_script = {Event(HOSTEVENT_KEYDOWN, VKEY_A, 'a')};
    SetPumpStepProc(DeliveringStep, nullptr);
    CPumpDialogEventSource source;
    DIALOGEVENT ev;
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGEV_COMMAND, ev.eKind);
    EXPECT_EQ(40010, ev.nCommand);
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGEV_COMMAND, ev.eKind);
    EXPECT_EQ(2, ev.nCommand);
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGEV_TEXT, ev.eKind);
    EXPECT_TRUE(window.m_commands.empty());

    ASSERT_EQ(0, PostMessage(kDialogOwner, WM_COMMAND, 7, 0));
    EXPECT_EQ(1, PumpMessages());
    EXPECT_EQ((std::deque<WPARAM>{7}), window.m_commands);
    SetPumpStepProc(nullptr, nullptr);
    SetWindowMessageTarget(kDialogOwner, nullptr);
}
