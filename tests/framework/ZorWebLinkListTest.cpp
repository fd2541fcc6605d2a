/*
 * Tests CZorWebLinkList against three fakes: a launcher that records its targets, an answerer that
 * records message-box texts, and a dialog with two controls. The fixture installs the fakes and
 * two cursors in SetUp and removes them in TearDown, so each test starts with no hooks left over.
 * The tests cover hit testing and the cursor it picks, the mouse messages, the link limit, address
 * truncation and which addresses may launch, and binding control links to a dialog.
 */
#include "framework/CZorWebLinkList.h"
#include "platform/WinMessageBox.h"
#include "platform/WinShell.h"
#include "platform/WinStringTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// The only handle CFakeDialog answers for; with any other handle both of its lookups fail.
HWND const kDialog = (HWND)0x3300;

class CRecordingLauncher : public CUrlLauncher
{
public:
    // Records every target, then returns m_bStarts, so a test can simulate a browser that does not
    // start.
    bool Launch(const char* pszTarget) override
    {
        m_launched.push_back(pszTarget);
        return m_bStarts;
    }
    std::vector<std::string> m_launched;
    bool m_bStarts = true;
};

class CCountingAnswerer : public CMessageBoxAnswerer
{
public:
    // Answers 1 to every request; the recorded texts let tests count alerts, and the last type
    // lets them check the icon.
    int Answer(const MESSAGEBOXREQUEST& request) override
    {
        m_texts.push_back(request.pszText);
        m_nLastType = request.uType;
        return 1;
    }
    std::vector<std::string> m_texts;
    UINT m_nLastType = 0;
};

// A dialog with controls 10 (a label "https://example.org/label") and 11.
class CFakeDialog : public CZorWebLinkDialogAccess
{
public:
    // Bounds are nId*10 to nId*10+9 in x and 0 to 9 in y, so control 10 covers x 100..109 and
    // control 11 covers x 110..119.
    bool GetControlBounds(HWND hDlg, int nId, int* l, int* t, int* r, int* b) override
    {
        if (hDlg != kDialog || (nId != 10 && nId != 11))
            return false;
        *l = nId * 10;
        *t = 0;
        *r = nId * 10 + 9;
        *b = 9;
        return true;
    }
    // Only control 10 has text, so AddLinkForControlText works only for id 10.
    bool GetControlText(HWND hDlg, int nId, char* pszText, int nSize) override
    {
        if (hDlg != kDialog || nId != 10)
            return false;
        snprintf(pszText, nSize, "https://example.org/label");
        return true;
    }
};

class WebLinks : public ::testing::Test
{
protected:
    // The hooks are installed before Init, and the two cursors differ, so a test can tell which
    // one HitTest set.
    void SetUp() override
    {
        SetUrlLauncher(&m_launcher);
        SetMessageBoxAnswerer(&m_answerer);
        CZorWebLinkList::SetDialogAccess(&m_dialog);
        m_hHover = LoadCursor(nullptr, IDC_HAND);
        m_hPressed = LoadCursor(nullptr, IDC_CROSS);
        m_links.Init(nullptr, nullptr, m_hHover, m_hPressed);
    }
    // No global hook is left pointing at fixture members, and string ids set by a test do not
    // reach the next one.
    void TearDown() override
    {
        SetUrlLauncher(nullptr);
        SetMessageBoxAnswerer(nullptr);
        CZorWebLinkList::SetDialogAccess(nullptr);
        ClearStringResources();
    }

    CRecordingLauncher m_launcher;
    CCountingAnswerer m_answerer;
    CFakeDialog m_dialog;
    HCURSOR m_hHover = nullptr;
    HCURSOR m_hPressed = nullptr;
    CZorWebLinkList m_links;
};

// Packs x into the low word and y into the high word, which is how the mouse messages below carry
// the point.
LPARAM Point(int x, int y)
{
    return (LPARAM)MAKELONG(x, y);
}
}

TEST_F(WebLinks, HitsCursorsAndLaunches)
{
    ASSERT_TRUE(m_links.AddLink(0, 0, 99, 49, "https://example.org/a", 0));
    ASSERT_TRUE(m_links.AddLink(50, 0, 149, 49, "http://example.org/b", 0));
    EXPECT_EQ(0, m_links.HitTest(99, 49, 0)); // overlap: the first added, edges included
    EXPECT_EQ(m_hHover, GetCursor());
    EXPECT_EQ(1, m_links.HitTest(100, 0, 1));
    EXPECT_EQ(m_hPressed, GetCursor());
    EXPECT_EQ(-1, m_links.HitTest(150, 0, 0));
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor()); // the default idle cursor

    // The dialog's mouse messages: a release outside every link launches nothing.
    EXPECT_TRUE(m_links.OnMessage(513, 1, Point(200, 10)));
    // 513 and then 514 at (200,10) are handled but hit no link, so nothing launches and the cursor
    // goes back to the arrow.
    EXPECT_TRUE(m_links.OnMessage(514, 0, Point(200, 10)));
    EXPECT_TRUE(m_launcher.m_launched.empty());
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor());
    // A release at (120,10), inside only the second link, launches that link's address.
    EXPECT_TRUE(m_links.OnMessage(514, 0, Point(120, 10)));
    EXPECT_EQ(std::vector<std::string>{"http://example.org/b"}, m_launcher.m_launched);
    // 515 is not one of the messages the list handles.
    EXPECT_FALSE(m_links.OnMessage(515, 0, Point(120, 10)));

    // With two links, only indexes 0 and 1 are valid.
    EXPECT_FALSE(m_links.Launch(2, "c", "m"));
    EXPECT_FALSE(m_links.Launch(-1, "c", "m"));
}

// Fills the list with one-pixel links, then checks that both ways of adding a link are refused and
// the count stays the same.
TEST_F(WebLinks, ThirtyThirdLinkRefused)
{
    for (int i = 0; i < CZorWebLinkList::kMaxLinks; i++)
        ASSERT_TRUE(m_links.AddLink(i, 0, i, 0, "https://example.org", 0));
    EXPECT_FALSE(m_links.AddLink(0, 0, 1, 1, "https://example.org", 0));
    EXPECT_FALSE(m_links.AddLinkForControl(10, "https://example.org"));
    EXPECT_EQ(CZorWebLinkList::kMaxLinks, m_links.GetCount());
}

TEST_F(WebLinks, LongAddressesAreCutAndOnlyWebAddressesLaunch)
{
    std::string strLong = "https://example.org/" + std::string(300, 'x');
    ASSERT_TRUE(m_links.AddLink(0, 0, 9, 9, strLong.c_str(), 0));
    ASSERT_TRUE(m_links.AddLink(10, 0, 19, 9, "mailto:someone@example.org", 0));
    ASSERT_TRUE(m_links.AddLink(20, 0, 29, 9, "file:///etc/passwd", 0));
    ASSERT_TRUE(m_links.AddLink(30, 0, 39, 9, nullptr, 0));

    EXPECT_TRUE(m_links.Launch(0, "", ""));
    ASSERT_EQ(1u, m_launcher.m_launched.size());
    // 320 characters are cut to kAddressSize-1, which leaves room for the terminator.
    EXPECT_EQ(strLong.substr(0, CZorWebLinkItem::kAddressSize - 1), m_launcher.m_launched[0]);

    // Links 1..3 hold mailto, file and null addresses. Each is refused without reaching the
    // launcher and raises one exclamation alert, giving 3 texts.
    for (int i = 1; i <= 3; i++)
        EXPECT_FALSE(m_links.Launch(i, "Caption", "No browser")) << i;
    EXPECT_EQ(1u, m_launcher.m_launched.size());
    EXPECT_EQ(3u, m_answerer.m_texts.size());
    EXPECT_EQ((UINT)MB_ICONEXCLAMATION, m_answerer.m_nLastType);

    // A browser that does not start is reported, with the alert from the string table.
    SetStringResource(7, "Caption");
    SetStringResource(8, "The browser could not be started.");
    m_launcher.m_bStarts = false;
    // The browser fails to start, so the alert uses string 8.
    EXPECT_FALSE(m_links.LaunchByStringIds(0, 7, 8));
    EXPECT_EQ("The browser could not be started.", m_answerer.m_texts.back());
    // Without a message there is no empty alert.
    EXPECT_FALSE(m_links.LaunchByStringIds(0, 0, 0));
    // 3 earlier alerts plus 1 gives 4; string id 0 added no alert.
    EXPECT_EQ(4u, m_answerer.m_texts.size());
}

TEST_F(WebLinks, ControlLinksBindWithTheDialog)
{
    SetStringResource(5, "https://example.org/five");
    ASSERT_TRUE(m_links.AddLinkForControl(11, "https://example.org/eleven"));
    ASSERT_TRUE(m_links.AddLinkForControlText(10));
    ASSERT_TRUE(m_links.AddLinkByStringId(300, 0, 309, 9, 5, 0));
    // Control links have no rectangle until they are bound, so (115,5) hits nothing.
    EXPECT_FALSE(m_links.GetItem(0)->HasRect());
    EXPECT_EQ(-1, m_links.HitTest(115, 5, 0)); // not bound yet: never hit

    ASSERT_TRUE(m_links.BindToDialog(kDialog));
    // After binding, (115,5) lies in control 11, which is link 0. (100,9) is the bottom-left
    // corner of control 10, which is link 1.
    EXPECT_EQ(0, m_links.HitTest(115, 5, 0));
    EXPECT_EQ(1, m_links.HitTest(100, 9, 0));
    EXPECT_STREQ("https://example.org/label", m_links.GetItem(1)->m_szAddress);
    EXPECT_STREQ("https://example.org/five", m_links.GetItem(2)->m_szAddress);

    // Once bound, controls are read at once; a missing one fails.
    EXPECT_FALSE(m_links.AddLinkForControl(12, "https://example.org"));
    ASSERT_TRUE(m_links.AddLinkForControlByStringId(10, 5));
    // Control 10's right edge: 10*10+9 = 109.
    EXPECT_EQ(109, m_links.GetItem(3)->m_nRight);
    EXPECT_STREQ("https://example.org/five", m_links.GetItem(3)->m_szAddress);

    // A link for a control the dialog lacks stops the binding there.
    CZorWebLinkList other;
    other.Init(nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other.AddLinkForControl(12, "https://example.org"));
    ASSERT_TRUE(other.AddLinkForControl(10, "https://example.org"));
    EXPECT_FALSE(other.BindToDialog(kDialog));
    EXPECT_FALSE(other.GetItem(1)->HasRect());
}
