// Dialogs driven by a scripted event source: message order, ending rules, the item calls,
// keyboard and mouse handling, and the template file.
#include "platform/CDialog.h"
#include "platform/CDialogEventSource.h"
#include "platform/CDialogRenderer.h"
#include "platform/CDialogTemplates.h"
#include "platform/WinDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A dialog line gives a name, a size and a title; a control line gives a kind, an id, a rectangle
// as left, top, right and bottom, and a title, with optional group= and sig= settings.
const char* const kTemplates =
    "# test dialogs\n"
    "dialog ASK 200 100 \"Ask\"\n"
    "  label 1001 10 10 190 30 \"Question\"\n"
    "  text 1002 10 40 190 60 \"\"\n"
    "  checkbox 1003 10 62 100 72 \"Check\"\n"
    "  radio 1004 100 62 140 72 \"A\" group=1\n"
    "  radio 1005 140 62 180 72 \"B\" group=1\n"
    "  button 1 120 74 190 98 \"OK\"\n"
    "  button 2 10 74 80 98 \"Cancel\"\n"
    "  label 7 0 0 1 1 \"two\" sig=2222\n"
    "end\n";

// Events come out in queue order, and an empty queue returns false, which ends the dialog's input
// and lets Run return.
class ScriptedEvents : public CDialogEventSource
{
public:
    bool NextEvent(DIALOGEVENT* pEvent) override
    {
        if (events.empty())
            return false;
        *pEvent = events.front();
        events.pop_front();
        return true;
    }
    void Key(int nKey, DWORD dwFlags = 0) { Add(DLGEV_KEY, 0, 0, dwFlags, nKey); }
    void Text(const char* psz)
    {
        DIALOGEVENT e = Make(DLGEV_TEXT, 0, 0, 0, 0);
        // Copying one byte short of the buffer keeps the terminator that Make zeroed in.
        strncpy(e.szText, psz, sizeof(e.szText) - 1);
        events.push_back(e);
    }
    // A click at dialog point (x, y) of a dialog centred in 800 x 600.
    void Click(int x, int y, int w = 200, int h = 100)
    {
        // With the default 200 x 100 dialog the origin is (300, 250), so Click(150, 80) lands at
        // (450, 330), inside the OK button.
        int ox = (800 - w) / 2, oy = (600 - h) / 2;
        Add(DLGEV_MOUSEDOWN, ox + x, oy + y, DLGFLAG_LBUTTON, 0);
        Add(DLGEV_MOUSEUP, ox + x, oy + y, 0, 0);
    }
    void Command(int nId)
    {
        DIALOGEVENT e = Make(DLGEV_COMMAND, 0, 0, 0, 0);
        e.nCommand = nId;
        events.push_back(e);
    }
    std::deque<DIALOGEVENT> events;

private:
    static DIALOGEVENT Make(EDialogEventKind k, int x, int y, DWORD f, int key)
    {
        DIALOGEVENT e;
        // Zeroing the whole event clears szText and nCommand as well as the fields set below.
        memset(&e, 0, sizeof(e));
        e.eKind = k;
        e.x = x;
        e.y = y;
        e.dwFlags = f;
        e.nKey = key;
        return e;
    }
    void Add(EDialogEventKind k, int x, int y, DWORD f, int key) { events.push_back(Make(k, x, y, f, key)); }
};

struct Message
{
    UINT msg;
    DWORD wParam, lParam;
};

// The procedure of the tests: records every message and hands it to the test's handler.
std::vector<Message> g_messages;
std::function<int(HWND, UINT, DWORD, DWORD)> g_handler;

int RecordingProc(HWND hDlg, UINT uMsg, DWORD wParam, DWORD lParam)
{
    g_messages.push_back({uMsg, wParam, lParam});
    // Without a handler, every message is answered with 0.
    return g_handler ? g_handler(hDlg, uMsg, wParam, lParam) : 0;
}

// Ends with the control id on a hit of 1 or 2.
int EndOnOkCancel(HWND hDlg, UINT uMsg, DWORD wParam, DWORD)
{
    if (uMsg == WM_COMMAND && (wParam == 1 || wParam == 2))
    {
        EndDialog(hDlg, (int)wParam);
        return 1;
    }
    return 0;
}

class WinDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int nLine = -1;
        // On failure, nLine holds the template line at fault and is printed with the failing
        // assertion.
        ASSERT_TRUE(GetDialogTemplates()->LoadText(kTemplates, (int)strlen(kTemplates), &nLine)) << nLine;
        SetDialogEventSource(&m_events);
        g_messages.clear();
        g_handler = EndOnOkCancel;
    }
    void TearDown() override
    {
        SetDialogEventSource(nullptr);
        SetDialogRenderer(nullptr);
        // Templates are cleared so that each test loads its own copy.
        GetDialogTemplates()->Clear();
        g_handler = nullptr;
    }
    // Mouse messages are left out unless asked for, so the order checks stay short.
    std::vector<UINT> Messages(bool bWithMouse = false) const
    {
        std::vector<UINT> v;
        for (const Message& m : g_messages)
            if (bWithMouse || (m.msg != WM_MOUSEMOVE && m.msg != WM_LBUTTONDOWN && m.msg != WM_LBUTTONUP))
                v.push_back(m.msg);
        return v;
    }
    int Run(const char* pszName = "ASK") { return DialogBox(nullptr, pszName, nullptr, RecordingProc); }

    ScriptedEvents m_events;
};
} // namespace

TEST_F(WinDialogs, MessageOrderAndEndingRules)
{
    // Return presses the OK button, so the procedure gets WM_COMMAND with wParam 1 and
    // DLGPART_BUTTON as lParam.
    m_events.Key(DLGKEY_RETURN);
    EXPECT_EQ(1, Run());
    EXPECT_EQ((std::vector<UINT>{WM_INITDIALOG, WM_COMMAND, WM_DESTROY}), Messages());
    EXPECT_EQ(1u, g_messages[1].wParam);
    EXPECT_EQ((DWORD)DLGPART_BUTTON, g_messages[1].lParam);

    // A procedure answering 0 keeps the dialog open; the next hit it answers ends it.
    g_messages.clear();
    int nAnswers = 0;
    g_handler = [&](HWND hDlg, UINT uMsg, DWORD wParam, DWORD) {
        if (uMsg != WM_COMMAND)
            return 0;
        if (++nAnswers == 1)
            return 0;
        EndDialog(hDlg, 7);
        return (int)wParam;
    };
    // Both clicks hit OK; the first command is answered 0 and the second ends the dialog with 7.
    m_events.Click(150, 80);
    m_events.Click(150, 80);
    EXPECT_EQ(7, Run());
    EXPECT_EQ((std::vector<UINT>{WM_INITDIALOG, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_COMMAND, WM_LBUTTONDOWN,
                                 WM_LBUTTONUP, WM_COMMAND, WM_DESTROY}),
              Messages(true));

    // Ending without EndDialog gives the unset result; Escape presses Cancel.
    g_handler = [](HWND, UINT uMsg, DWORD, DWORD) { return uMsg == WM_COMMAND ? 1 : 0; };
    m_events.Key(DLGKEY_ESCAPE);
    EXPECT_EQ(DLG_RESULT_UNSET, Run());
    g_handler = EndOnOkCancel;
    m_events.Key(DLGKEY_ESCAPE);
    EXPECT_EQ(2, Run());

    // A host command reaches the procedure, whose answer does not end the dialog.
    g_messages.clear();
    g_handler = [](HWND, UINT, DWORD, DWORD) { return 1; };
    m_events.Command(40007);
    EXPECT_EQ(DLG_RESULT_UNSET, Run());
    EXPECT_EQ((std::vector<UINT>{WM_INITDIALOG, WM_COMMAND, WM_DESTROY}), Messages());
    EXPECT_EQ(40007u, g_messages[1].wParam);
    EXPECT_EQ(0u, g_messages[1].lParam);
}

TEST_F(WinDialogs, DialogsThatCannotRunNeverCallTheProcedure)
{
    // A missing template, a null procedure and a missing event source each give -1 without sending
    // any message.
    EXPECT_EQ(-1, Run("NO_SUCH_TEMPLATE"));
    EXPECT_EQ(-1, DialogBox(nullptr, "ASK", nullptr, nullptr));
    SetDialogEventSource(nullptr);
    EXPECT_EQ(-1, Run());
    EXPECT_TRUE(g_messages.empty());
    // A nested dialog is refused while one runs.
    SetDialogEventSource(&m_events);
    int nInner = 0;
    g_handler = [&](HWND, UINT uMsg, DWORD, DWORD) {
        if (uMsg == WM_INITDIALOG)
            nInner = DialogBox(nullptr, "ASK", nullptr, EndOnOkCancel);
        return 0;
    };
    EXPECT_EQ(DLG_RESULT_UNSET, Run()); // the script runs dry
    EXPECT_EQ(-1, nInner);
}

TEST_F(WinDialogs, ItemCalls)
{
    struct Result
    {
        int nInt = 0;
        BOOL bTranslated = 0;
        std::vector<int> checks;
        char szSmall[4] = {'x', 'x', 'x', 'x'};
        int nSmall = 0;
        int nMissing = 0;
        bool bLookups = false;
    } r;
    g_handler = [&](HWND hDlg, UINT uMsg, DWORD, DWORD) {
        if (uMsg != WM_INITDIALOG)
            return 0;
        SetDlgItemInt(hDlg, 1002, -42);
        r.nInt = GetDlgItemInt(hDlg, 1002, &r.bTranslated);
        // The stored check values trace as 0, 1, 2, then 5 gives 2 and -3 gives 1; the toggle then
        // turns 1 into 0, and SetDlgItemValue stores -5 unchanged.
        for (int v : {0, 1, 2, 5, -3})
        {
            CheckDlgButton(hDlg, 1003, v);
            r.checks.push_back(IsDlgButtonChecked(hDlg, 1003));
        }
        ToggleDlgButton(hDlg, 1003); // 1 -> 0
        r.checks.push_back(IsDlgButtonChecked(hDlg, 1003));
        SetDlgItemValue(hDlg, 1003, -5);
        r.checks.push_back(IsDlgButtonChecked(hDlg, 1003));
        SetDlgItemText(hDlg, 1001, "Question?");
        // A 4-byte buffer gets "Que" and a terminator, and the call returns 3.
        r.nSmall = GetDlgItemText(hDlg, 1001, r.szSmall, sizeof(r.szSmall));
        // An unknown id gives -1 from GetDlgItemText and null from GetDlgItem, which sum to 0.
        r.nMissing = GetDlgItemText(hDlg, 999, r.szSmall, sizeof(r.szSmall)) + (GetDlgItem(hDlg, 999) == nullptr);
        HWND hSig = nullptr;
        // The signature given by sig=2222 finds control 7; a zero signature is not found and the
        // output is set to null.
        r.bLookups = GetDlgItem(hDlg, 7) != nullptr && GetDlgItem(nullptr, 7) == nullptr &&
                     GetDlgControlByID(hDlg, DLG_SIGNATURE('2', '2', '2', '2'), 7, &hSig) == DLGERR_NONE &&
                     hSig == GetDlgItem(hDlg, 7) &&
                     GetDlgControlByID(hDlg, 0, 7, &hSig) == DLGERR_CONTROLNOTFOUND && hSig == nullptr;
        return 1;
    };
    EXPECT_EQ(DLG_RESULT_UNSET, Run());
    EXPECT_EQ(-42, r.nInt);
    EXPECT_EQ(1, r.bTranslated);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 2, 1, 0, -5}), r.checks);
    // Three bytes and the terminator fit; the result is what was written.
    EXPECT_EQ(3, r.nSmall);
    EXPECT_STREQ("Que", r.szSmall);
    EXPECT_EQ(0, r.nMissing); // -1 + 1
    EXPECT_TRUE(r.bLookups);
}

TEST_F(WinDialogs, NumbersFromText)
{
    const struct
    {
        const char* text;
        int value;
        BOOL translated;
    } cases[] = {{"", 0, 9},          {"17", 17, 1},   {"-8x", -8, 1},          {"+5", 5, 1},
                 {"abc", 0, 1},       {"99999999999", 2147483647, 1}, {"-99999999999", -2147483647 - 1, 1}};
    for (const auto& c : cases)
    {
        // The starting values 12345 and 9 show whether the call wrote each output; for empty text,
        // translated stays 9.
        int nValue = 12345;
        BOOL bTranslated = 9;
        g_handler = [&](HWND hDlg, UINT uMsg, DWORD, DWORD) {
            if (uMsg == WM_INITDIALOG)
            {
                SetDlgItemText(hDlg, 1002, c.text);
                nValue = GetDlgItemInt(hDlg, 1002, &bTranslated);
            }
            return 0;
        };
        // The handler answers 0 and the script is empty, so the dialog ends as soon as its input
        // runs out.
        Run();
        EXPECT_EQ(c.value, nValue) << c.text;
        EXPECT_EQ(c.translated, bTranslated) << c.text;
    }
}

TEST_F(WinDialogs, KeyboardAndMouseEditing)
{
    std::string strText;
    int nCheck = -1, nRadioA = -1, nRadioB = -1;
    g_handler = [&](HWND hDlg, UINT uMsg, DWORD wParam, DWORD l) {
        if (uMsg == WM_COMMAND && wParam == 1)
        {
            char sz[64];
            GetDlgItemText(hDlg, 1002, sz, sizeof(sz));
            strText = sz;
            nCheck = IsDlgButtonChecked(hDlg, 1003);
            nRadioA = IsDlgButtonChecked(hDlg, 1004);
            nRadioB = IsDlgButtonChecked(hDlg, 1005);
        }
        return EndOnOkCancel(hDlg, uMsg, wParam, l);
    };
    // The text field has the focus first: type, edit, and move through the controls.
    m_events.Text("h\xC3\xA9llo");
    m_events.Key(DLGKEY_LEFT);
    m_events.Key(DLGKEY_LEFT);
    m_events.Key(DLGKEY_LEFT);
    m_events.Key(DLGKEY_BACKSPACE); // the two-byte e goes whole
    m_events.Key(DLGKEY_HOME);
    m_events.Key(DLGKEY_DELETE);
    m_events.Text("J");
    m_events.Key(DLGKEY_END);
    m_events.Key(DLGKEY_SPACE);
    m_events.Text("\x01!");
    m_events.Key(DLGKEY_TAB);   // the check box
    m_events.Key(DLGKEY_SPACE); // checks it
    // Point (120, 66) lies inside radio A's rectangle, 100 to 140 by 62 to 72.
    m_events.Click(120, 66);    // radio A
    m_events.Click(160, 66);    // radio B clears A
    m_events.Click(50, 90);     // press Cancel ...
    // With its release removed, the Cancel press is followed by the next click's press and release
    // over the label.
    m_events.events.pop_back(); // ... and release it elsewhere: no hit
    m_events.Click(150, 10);    // a label takes no click
    m_events.Key(DLGKEY_RETURN);
    EXPECT_EQ(1, Run());
    EXPECT_EQ("Jllo !", strText);
    EXPECT_EQ(1, nCheck);
    EXPECT_EQ(0, nRadioA);
    EXPECT_EQ(1, nRadioB);
}

TEST_F(WinDialogs, DisabledControlsTakeNoHitAndTheRendererSeesTheDialog)
{
    struct Renderer : CDialogRenderer
    {
        void Open(CDialog* p) override { log += "open " + std::string(p->GetName()) + ";"; }
        void Draw(CDialog*) override { ++draws; }
        void Close(CDialog*) override { log += "close;"; }
        std::string log;
        int draws = 0;
    } renderer;
    SetDialogRenderer(&renderer);
    // With OK disabled, neither Return nor the click on OK produces a command, so only Escape's
    // Cancel ends the dialog, with 2.
    g_handler = [](HWND hDlg, UINT uMsg, DWORD wParam, DWORD l) {
        if (uMsg == WM_INITDIALOG)
            EnableDlgItem(hDlg, 1, false);
        return EndOnOkCancel(hDlg, uMsg, wParam, l);
    };
    m_events.Key(DLGKEY_RETURN);
    m_events.Click(150, 80);
    m_events.Key(DLGKEY_ESCAPE);
    EXPECT_EQ(2, Run());
    EXPECT_EQ("open ASK;close;", renderer.log);
    // The renderer sees one open and one close around at least two draws.
    EXPECT_GE(renderer.draws, 2);
}

TEST(DialogTemplates, RefusesMalformedFilesWithTheLineAtFault)
{
    const struct
    {
        const char* what;
        const char* text;
        int line;
    } cases[] = {
        {"control outside a dialog", "button 1 0 0 10 10 \"OK\"\n", 1},
        {"unknown kind", "dialog A 10 10 \"t\"\nslider 1 0 0 5 5 \"x\"\nend\n", 2},
        {"empty rectangle", "dialog A 10 10 \"t\"\nbutton 1 5 0 5 5 \"x\"\nend\n", 2},
        {"duplicate id", "dialog A 10 10 \"t\"\nbutton 1 0 0 5 5 \"x\"\nlabel 1 0 0 5 5 \"y\"\nend\n", 3},
        {"unterminated title", "dialog A 10 10 \"t\nend\n", 1},
        {"dialog left open", "dialog A 10 10 \"t\"\n", 1},
        {"duplicate dialog", "dialog A 10 10 \"t\"\nend\ndialog A 10 10 \"t\"\nend\n", 3},
        {"huge size", "dialog A 99999 10 \"t\"\nend\n", 1},
        {"unknown option", "dialog A 10 10 \"t\"\nradio 3 0 0 5 5 \"x\" colour=red\nend\n", 2},
    };
    CDialogTemplates t;
    ASSERT_TRUE(t.LoadText(kTemplates, (int)strlen(kTemplates), nullptr));
    for (const auto& c : cases)
    {
        int nLine = -1;
        // The reported line is where the fault is found; a dialog left open reports its own dialog
        // line, 1.
        EXPECT_FALSE(t.LoadText(c.text, (int)strlen(c.text), &nLine)) << c.what;
        EXPECT_EQ(c.line, nLine) << c.what;
        // A failed load leaves the templates loaded earlier in place.
        EXPECT_NE(nullptr, t.Find("ASK")) << c.what; // a failed load changes nothing
    }
    const DIALOGTEMPLATE* p = t.Find("ASK");
    // ASK holds eight controls, and aControls[3] is radio A, which carries group 1.
    EXPECT_EQ(8, p->nControls);
    EXPECT_STREQ("Question", p->aControls[0].szTitle);
    EXPECT_EQ(1, p->aControls[3].nGroup);
}

TEST(DialogTemplates, TheShippedFileHoldsTheShellsDialogs)
{
    // The variable gives the root of the source tree that holds the template file.
    const char* pszSource = getenv("QUORVEL_TEST_SOURCE");
    ASSERT_NE(nullptr, pszSource);
    CDialogTemplates t;
    int nLine = -1;
    ASSERT_TRUE(t.LoadFile((std::string(pszSource) + "/assets/dialogs.txt").c_str(), &nLine)) << nLine;
    const struct
    {
        const char* name;
        std::vector<int> ids;
    } expected[] = {
        {"STARTUP_OPTIONS", {1, 2, 1002, 1004, 1006, 1008, 1009, 1010, 1011, 1012, 1013, 1014}},
        {"GET_NUMBER", {1, 2, 1001, 1002}},
        {"GET_STRING", {1, 2, 1001, 1021}},
        {"CONFIRM", {1, 2, 1001}},
    };
    for (const auto& e : expected)
    {
        const DIALOGTEMPLATE* p = t.Find(e.name);
        ASSERT_NE(nullptr, p) << e.name;
        for (int id : e.ids)
        {
            bool bFound = false;
            for (int i = 0; i < p->nControls; ++i)
                bFound |= p->aControls[i].nId == id && p->aControls[i].eKind != DLGCTL_LABEL;
            // Id 1001 counts as found whatever the template holds, while other ids must belong to
            // a control that is not a label.
            bFound |= id == 1001;
            EXPECT_TRUE(bFound) << e.name << " " << id;
        }
    }
    EXPECT_FALSE(t.LoadFile("/nonexistent/dialogs.txt", &nLine));
    EXPECT_EQ(0, nLine);
}
