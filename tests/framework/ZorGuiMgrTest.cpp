/*
 * Tests for the control manager: how it routes presses, releases and moves to its controls, tracks
 * focus and hover hilite, deletes the controls it owns and redraws dirty ones. The fixture
 * installs QueryButton as the manager's mouse-button query, so a test can fake a held button
 * through g_bButtonDown. The manager is pointed at the recorder's window, so commands from added
 * controls are recorded. CCountingButton counts its own deletions through a shared counter and
 * counts its Draw calls, which shows which controls the manager deleted and drew.
 */
#include "CommandRecorder.h"
#include "ScriptedClock.h"
#include "framework/CZorGuiButtonCtrl.h"
#include "framework/CZorGuiMgr.h"
#include "framework/CZorGuiRadioCtrl.h"

#include <gtest/gtest.h>

using Ids = std::vector<int>;

namespace
{
// Read by the manager through QueryButton. SetUp resets it so no test starts with a held button.
bool g_bButtonDown = false;
bool QueryButton() { return g_bButtonDown; }

// A button that counts its destruction and draws.
class CCountingButton : public CZorGuiButtonCtrl
{
public:
    // With a null counter, deletion is not counted.
    explicit CCountingButton(int* pnDeleted = nullptr) : m_pnDeleted(pnDeleted) {}
    ~CCountingButton() override
    {
        if (m_pnDeleted)
            (*m_pnDeleted)++;
    }
    // Counts the call instead of drawing and reports success.
    bool Draw() override
    {
        m_nDraws++;
        return true;
    }
    int* m_pnDeleted;
    int m_nDraws = 0;
};

class GuiMgr : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_bButtonDown = false;
        CZorGuiMgr::SetMouseButtonQuery(QueryButton);
        // Init passes the manager the recorder's window. The first test shows each added control
        // ends up with this window.
        m_mgr.Init(CCommandRecorder::Wnd(), 0);
    }
    void TearDown() override
    {
        // m_nDeleted is declared after m_mgr and so is destroyed first. Owned buttons must
        // therefore be deleted here, while the counter they increment still exists.
        m_mgr.RemoveAll();
        CZorGuiMgr::SetMouseButtonQuery(nullptr);
    }

    // An owned button over the given rectangle posting nCommand.
    CCountingButton* AddButton(int nId, int l, int t, int r, int b, int nCommand,
                               DWORD dwFlags = 0)
    {
        // Added as owned, so the manager deletes it on removal and m_nDeleted goes up.
        CCountingButton* p = new CCountingButton(&m_nDeleted);
        p->Create(nId, l, t, r, b, nCommand, 0, dwFlags);
        EXPECT_TRUE(m_mgr.AddCtrl(p, true));
        return p;
    }

    CScriptedClock m_clock;
    CCommandRecorder m_commands;
    CZorGuiMgr m_mgr;
    int m_nDeleted = 0;
};
}

TEST_F(GuiMgr, PressGoesToTheFirstControlAddedAndReleasePostsIt)
{
    // The rectangles 0..99 and 50..149 overlap in 50..99. Hits in the overlap go to the control
    // added first.
    CCountingButton* pFirst = AddButton(1, 0, 0, 99, 99, 100);
    CCountingButton* pSecond = AddButton(2, 50, 50, 149, 149, 200);
    EXPECT_EQ(CCommandRecorder::Wnd(), pFirst->GetWnd()); // the manager's window
    EXPECT_EQ(pFirst, m_mgr.HitTest(99, 99)); // overlap, edges included
    EXPECT_EQ(pSecond, m_mgr.HitTest(100, 100));
    EXPECT_EQ(nullptr, m_mgr.HitTest(150, 150));

    // The press focuses the control under it, sets ZORGUI_FOCUSED and passes the press on, so the
    // button shows pressed.
    EXPECT_TRUE(m_mgr.OnLButtonDown(1, 75, 75));
    EXPECT_EQ(pFirst, m_mgr.GetFocus());
    EXPECT_TRUE(pFirst->TestFlags(ZORGUI_FOCUSED));
    EXPECT_TRUE(pFirst->IsPressed());
    // The release at 99,99 is still over the focused button, so its command 100 is posted.
    EXPECT_TRUE(m_mgr.OnLButtonUp(0, 99, 99));
    EXPECT_EQ(Ids{100}, m_commands.Drain());
    EXPECT_EQ(pFirst, m_mgr.GetFocus()); // kept until the focus release

    // A press over nothing returns false and drops the earlier focus together with its flag.
    EXPECT_FALSE(m_mgr.OnLButtonDown(1, 300, 300)); // nothing there
    EXPECT_EQ(nullptr, m_mgr.GetFocus());
    EXPECT_FALSE(pFirst->TestFlags(ZORGUI_FOCUSED));
}

TEST_F(GuiMgr, ReleaseOverAnotherControlPostsNothing)
{
    CCountingButton* pFirst = AddButton(1, 0, 0, 9, 9, 100);
    AddButton(2, 20, 0, 29, 9, 200);
    EXPECT_TRUE(m_mgr.OnLButtonDown(1, 5, 5));
    // A release over a different control returns false, unpresses the button and clears the focus
    // without posting.
    EXPECT_FALSE(m_mgr.OnLButtonUp(0, 25, 5));
    EXPECT_FALSE(pFirst->IsPressed());
    EXPECT_EQ(nullptr, m_mgr.GetFocus());
    EXPECT_EQ(Ids{}, m_commands.Drain());
    // And over nothing at all.
    EXPECT_TRUE(m_mgr.OnLButtonDown(1, 5, 5));
    EXPECT_FALSE(m_mgr.OnLButtonUp(0, 50, 50));
    EXPECT_EQ(Ids{}, m_commands.Drain());

    // A radio pressed and released elsewhere keeps its state.
    CZorGuiRadioCtrl* pRadio = new CZorGuiRadioCtrl;
    // This radio has off command 300 and on command 301. It shows checked while pressed, reverts
    // when released elsewhere, and posts neither command.
    pRadio->Create(3, 40, 0, 49, 9, 300, 301, 0, 0);
    ASSERT_TRUE(m_mgr.AddCtrl(pRadio, true));
    EXPECT_TRUE(m_mgr.OnLButtonDown(1, 45, 5));
    EXPECT_EQ(1, pRadio->GetCheck());
    EXPECT_FALSE(m_mgr.OnLButtonUp(0, 5, 5));
    EXPECT_EQ(0, pRadio->GetCheck());
    EXPECT_EQ(Ids{}, m_commands.Drain());
}

TEST_F(GuiMgr, DisabledControlsSwallowInput)
{
    CCountingButton* pButton = AddButton(1, 0, 0, 9, 9, 100);
    pButton->Disable();
    // A disabled control under the pointer takes the press (true) but gets no focus and no pressed
    // state. The release then finds no focus and returns false, while a move over the control
    // still counts as handled.
    EXPECT_TRUE(m_mgr.OnLButtonDown(1, 5, 5));
    EXPECT_EQ(nullptr, m_mgr.GetFocus());
    EXPECT_FALSE(pButton->IsPressed());
    EXPECT_FALSE(m_mgr.OnLButtonUp(0, 5, 5));
    EXPECT_TRUE(m_mgr.OnMouseMove(0, 5, 5));

    // Disabled between press and release: the release is taken without a click.
    pButton->Enable();
    EXPECT_TRUE(m_mgr.OnLButtonDown(1, 5, 5));
    // Disabling after the press leaves the focus in place. The release is consumed, but no command
    // is posted.
    pButton->Disable();
    EXPECT_TRUE(m_mgr.OnLButtonUp(0, 5, 5));
    EXPECT_EQ(Ids{}, m_commands.Drain());
}

TEST_F(GuiMgr, FocusDroppedOnTheFourthUpdateWithTheButtonUp)
{
    CCountingButton* pButton = AddButton(1, 0, 0, 9, 9, 100);
    m_mgr.Update(); // no focus: the program-wide count starts from 0
    m_mgr.OnLButtonDown(1, 5, 5);
    m_mgr.OnLButtonUp(0, 5, 5);
    // Three updates with the button up are not yet enough to drop the focus.
    for (int i = 0; i < 3; i++)
        m_mgr.Update();
    g_bButtonDown = true; // a held button restarts the count
    m_mgr.Update();
    g_bButtonDown = false;
    for (int i = 0; i < 3; i++)
        m_mgr.Update();
    EXPECT_EQ(pButton, m_mgr.GetFocus());
    // The fourth button-up Update in a row returns 1, drops the focus and unpresses the button.
    EXPECT_EQ(1, m_mgr.Update());
    EXPECT_EQ(nullptr, m_mgr.GetFocus());
    EXPECT_FALSE(pButton->IsPressed());
}

TEST_F(GuiMgr, CapacityIterationAndRemoval)
{
    CZorGuiButtonCtrl invalid;
    EXPECT_FALSE(m_mgr.AddCtrl(&invalid, false)); // id -1
    EXPECT_FALSE(m_mgr.AddCtrl(nullptr, true));
    // Fills every slot. Button i covers x from i*10 to i*10+9 and posts command i.
    for (int i = 0; i < CZorGuiMgr::kMaxCtrls; i++)
        AddButton(i, i * 10, 0, i * 10 + 9, 9, i);
    CZorGuiButtonCtrl extra;
    extra.Create(99, 0, 0, 1, 1, 0, 0, 0);
    EXPECT_FALSE(m_mgr.AddCtrl(&extra, true));
    EXPECT_FALSE(extra.TestFlags(ZORGUI_OWNED)); // still the caller's
    int nSeen = 0;
    // GetFirst and GetNext walk the slots in add order, so the ids come back as 0, 1, 2 and so on.
    for (CZorGuiCtrl* p = m_mgr.GetFirst(); p; p = m_mgr.GetNext())
        EXPECT_EQ(nSeen++, p->GetID());
    EXPECT_EQ(CZorGuiMgr::kMaxCtrls, nSeen);

    // Removing the focused control leaves no focus and deletes it.
    m_mgr.OnLButtonDown(1, 55, 5);
    CZorGuiCtrl* pFocus = m_mgr.GetFocus();
    ASSERT_EQ(5, pFocus->GetID());
    EXPECT_TRUE(m_mgr.RemoveCtrl(pFocus));
    EXPECT_EQ(nullptr, m_mgr.GetFocus());
    EXPECT_EQ(1, m_nDeleted);
    EXPECT_EQ(6, m_mgr.HitTest(65, 5)->GetID()); // later slots moved down
    // extra was refused when added, so removing it fails.
    EXPECT_FALSE(m_mgr.RemoveCtrl(&extra));
    // Removing owned control 63 by id deletes it too, which makes two deletions so far.
    EXPECT_TRUE(m_mgr.RemoveCtrlById(63));
    EXPECT_EQ(nullptr, m_mgr.FindCtrl(63));
    EXPECT_EQ(CZorGuiMgr::kMaxCtrls - 2, m_mgr.GetCount());

    // Not owned: forgotten, not deleted.
    CCountingButton* pKept = new CCountingButton(&m_nDeleted);
    pKept->Create(70, 0, 100, 9, 109, 0, 0, 0);
    ASSERT_TRUE(m_mgr.AddCtrl(pKept, false));
    // RemoveAll deletes the remaining kMaxCtrls - 2 owned buttons, so 2 + (kMaxCtrls - 2) =
    // kMaxCtrls. pKept is only dropped, so the test deletes it itself.
    m_mgr.RemoveAll();
    EXPECT_EQ(CZorGuiMgr::kMaxCtrls, m_nDeleted);
    EXPECT_EQ(0, m_mgr.GetCount());
    delete pKept;
}

TEST_F(GuiMgr, HoverHilite)
{
    CCountingButton* pButton = AddButton(1, 0, 0, 9, 9, 100, ZORGUI_HILITE_ON_HOVER);
    CCountingButton* pPlain = AddButton(2, 20, 0, 29, 9, 200);
    // Only a control with ZORGUI_HILITE_ON_HOVER is hilited. The move returns true because it is
    // over a control.
    EXPECT_TRUE(m_mgr.OnMouseMove(0, 5, 5));
    EXPECT_TRUE(pButton->IsHilited());
    EXPECT_EQ(pButton, m_mgr.GetHilite());
    EXPECT_FALSE(m_mgr.OnMouseMove(0, 50, 50)); // empty space clears it
    EXPECT_FALSE(pButton->IsHilited());
    EXPECT_EQ(nullptr, m_mgr.GetHilite());
    EXPECT_TRUE(m_mgr.OnMouseMove(0, 25, 5)); // a plain control takes no hilite
    EXPECT_FALSE(pPlain->IsHilited());

    // A click on the hilited button clears its hilite.
    m_mgr.OnMouseMove(0, 5, 5);
    m_mgr.OnLButtonDown(1, 5, 5);
    // Clicking the button posts its command and clears both its hilite and the manager's hilite
    // pointer.
    EXPECT_TRUE(m_mgr.OnLButtonUp(0, 5, 5));
    EXPECT_FALSE(pButton->IsHilited());
    EXPECT_EQ(nullptr, m_mgr.GetHilite());
}

TEST_F(GuiMgr, DrawsDirtyControlsOnce)
{
    CCountingButton* pA = AddButton(1, 0, 0, 9, 9, 100);
    CCountingButton* pB = AddButton(2, 20, 0, 29, 9, 200);
    EXPECT_EQ(2, m_mgr.Draw(false)); // both new, so dirty
    EXPECT_EQ(0, m_mgr.Draw(false));
    pB->SetDirty();
    // Only the dirty B is drawn this time.
    EXPECT_EQ(1, m_mgr.Draw(false));
    // Draw(true) draws every control whether dirty or not. A totals 2 draws (the first and the
    // forced one) and B totals 3, and drawing clears B's dirty flag.
    EXPECT_EQ(2, m_mgr.Draw(true));
    EXPECT_EQ(2, pA->m_nDraws);
    EXPECT_EQ(3, pB->m_nDraws);
    EXPECT_FALSE(pB->IsDirty());
}
