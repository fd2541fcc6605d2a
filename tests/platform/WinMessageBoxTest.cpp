/*
 * Checks how MessageBox maps Win32 style flags onto a MESSAGEBOXREQUEST for a replaceable
 * answerer, and how it maps the answerer's item number back to a Win32 result code. The fixture
 * installs a scripted answerer before each test and removes it afterwards, so no real dialog is
 * shown. The answerer stores what it was asked and returns a preset item.
 */
#include "platform/WinMessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CScriptedAnswerer : public CMessageBoxAnswerer
{
public:
    int Answer(const MESSAGEBOXREQUEST& request) override
    {
        m_strTitle = request.pszTitle;
        m_strText = request.pszText;
        m_strDefault = request.pszDefaultButton;
        // A box without a second button may pass a null cancel label; it is stored as an empty
        // string so the table can compare it.
        m_strCancel = request.pszCancelButton ? request.pszCancelButton : "";
        m_eKind = request.eKind;
        return m_nItem;
    }
    int m_nItem = 1;
    std::string m_strTitle, m_strText, m_strDefault, m_strCancel;
    EMessageBoxKind m_eKind = MBKIND_INFORMATION;
};

class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { SetMessageBoxAnswerer(&m_answerer); }
    void TearDown() override { SetMessageBoxAnswerer(nullptr); }
    CScriptedAnswerer m_answerer;
};
}

TEST_F(MessageBoxTest, ResultsByButtonSetAndItem)
{
    struct Case
    {
        UINT uType;
        int nItem;  // what the user presses: 1 default, 2 cancel, 0 closes the box
        int nResult;
        const char* pszDefault;
        const char* pszCancel;
    };
    // Item 1 gives the set's first result and item 2 its second. Closing the box gives IDOK for
    // MB_OK and IDNO for MB_YESNO. The remaining sets here, and the bare value 7, are expected to
    // show OK and Cancel and to report IDYES or IDNO.
    const Case cases[] = {
        {MB_OK, 1, IDOK, "OK", ""},
        {MB_OK | MB_ICONEXCLAMATION, 1, IDOK, "OK", ""},
        {MB_OK, 0, IDOK, "OK", ""},
        {MB_OKCANCEL, 1, IDOK, "OK", "Cancel"},
        {MB_OKCANCEL, 2, IDCANCEL, "OK", "Cancel"},
        {MB_YESNO | MB_ICONQUESTION, 1, IDYES, "Yes", "No"},
        {MB_YESNO | MB_ICONQUESTION, 2, IDNO, "Yes", "No"},
        {MB_YESNO, 0, IDNO, "Yes", "No"},
        {MB_ABORTRETRYIGNORE, 1, IDYES, "OK", "Cancel"},
        {MB_YESNOCANCEL, 2, IDNO, "OK", "Cancel"},
        {MB_RETRYCANCEL, 1, IDYES, "OK", "Cancel"},
        {7, 2, IDNO, "OK", "Cancel"},
    };
    for (const Case& c : cases)
    {
        m_answerer.m_nItem = c.nItem;
        EXPECT_EQ(c.nResult, MessageBox(nullptr, "text", "caption", c.uType))
            << "type " << c.uType << " item " << c.nItem;
        EXPECT_EQ(c.pszDefault, m_answerer.m_strDefault) << c.uType;
        EXPECT_EQ(c.pszCancel, m_answerer.m_strCancel) << c.uType;
    }
}

TEST_F(MessageBoxTest, IconFlagsChooseTheKind)
{
    // Only MB_ICONHAND and MB_ICONEXCLAMATION change the kind; question, asterisk and no icon all
    // give information.
    const struct { UINT uType; EMessageBoxKind eKind; } cases[] = {
        {0, MBKIND_INFORMATION},
        {MB_ICONHAND, MBKIND_ERROR},
        {MB_ICONQUESTION, MBKIND_INFORMATION},
        {MB_ICONEXCLAMATION, MBKIND_WARNING},
        {MB_ICONASTERISK, MBKIND_INFORMATION},
    };
    for (const auto& c : cases)
    {
        MessageBox(nullptr, "t", "c", c.uType | MB_OK);
        EXPECT_EQ(c.eKind, m_answerer.m_eKind) << c.uType;
    }
}

TEST_F(MessageBoxTest, CaptionIsCutAndTextKeptWhole)
{
    std::string strLong(600, 'x');
    MessageBox(nullptr, strLong.c_str(), strLong.c_str(), MB_OK);
    EXPECT_EQ(strLong, m_answerer.m_strText);
    // The 600-byte caption is cut to 255 bytes, while the 600-byte text passes whole.
    EXPECT_EQ(std::string(255, 'x'), m_answerer.m_strTitle);

    // A cut never splits a UTF-8 character: 254 bytes, then a two-byte "é".
    std::string strCaption = std::string(254, 'y') + "\xC3\xA9" + "z";
    MessageBox(nullptr, nullptr, strCaption.c_str(), MB_OK);
    EXPECT_EQ(std::string(254, 'y'), m_answerer.m_strTitle);
    // A null text reaches the answerer as an empty string.
    EXPECT_EQ("", m_answerer.m_strText);
}
