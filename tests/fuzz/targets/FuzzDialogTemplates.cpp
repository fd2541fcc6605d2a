// Dialog templates: the text replaces the game's template set as start-up loads
// "dialogs.txt", then each dialog it names (the first four) runs through the game's dialog
// renderer on a page with the DejaVu face: items are filled and read back, and a script
// types, tabs, presses Space, clicks across the panel and ends with Return or Escape.
#include "data/CZorInfo.h"
#include "framework/CZorDialogRenderer.h"
#include "framework/CZorText.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "platform/CDialogEventSource.h"
#include "platform/CDialogTemplates.h"
#include "platform/WinDialogs.h"
#include "tests/fuzz/support/FuzzTempFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Events handed out in order; the dialog ends when they run out.
class CScript : public CDialogEventSource
{
public:
    bool NextEvent(DIALOGEVENT* pEvent) override
    {
        if (m_nNext >= m_events.size())
            return false;
        *pEvent = m_events[m_nNext++];
        return true;
    }
    void Add(EDialogEventKind eKind, int nKey, int x, int y, const char* pszText)
    {
        DIALOGEVENT e = {};
        e.eKind = eKind;
        e.nKey = nKey;
        e.x = x;
        e.y = y;
        e.dwFlags = eKind == DLGEV_MOUSEDOWN ? DLGFLAG_LBUTTON : 0;
        strncpy(e.szText, pszText ? pszText : "", sizeof(e.szText) - 1);
        m_events.push_back(e);
    }
    std::vector<DIALOGEVENT> m_events;
    size_t m_nNext = 0;
};

int Procedure(HWND hDlg, UINT uMsg, DWORD wParam, DWORD)
{
    if (uMsg == WM_INITDIALOG)
    {
        for (int nId = 0; nId < 4; ++nId)
            SetDlgItemText(hDlg, 1000 + nId * 10 + 1, "\xC3\xA9t\xC3\xA9 123");
        CheckDlgButton(hDlg, 1031, 1);
        return 1;
    }
    if (uMsg == WM_COMMAND)
    {
        char szText[300];
        BOOL bNumber = FALSE;
        GetDlgItemText(hDlg, (int)wParam, szText, (int)sizeof(szText));
        GetDlgItemInt(hDlg, (short)wParam, &bNumber);
        IsDlgButtonChecked(hDlg, (int)wParam);
        if (wParam == 1 || wParam == 2)
            EndDialog(hDlg, (int)wParam);
        return 1;
    }
    return 0;
}

// The names of the "dialog NAME ..." lines, at most four.
std::vector<std::string> DialogNames(const char* pText, size_t nSize)
{
    std::vector<std::string> names;
    std::string strText(pText, nSize);
    size_t nAt = 0;
    while (nAt < strText.size() && names.size() < 4)
    {
        size_t nEnd = strText.find('\n', nAt);
        std::string strLine = strText.substr(nAt, nEnd == std::string::npos ? std::string::npos : nEnd - nAt);
        size_t nWord = strLine.find_first_not_of(" \t");
        if (nWord != std::string::npos && strLine.compare(nWord, 7, "dialog ") == 0)
        {
            size_t nName = strLine.find_first_not_of(" \t", nWord + 7);
            size_t nNameEnd = nName == std::string::npos ? nName : strLine.find_first_of(" \t\r", nName);
            if (nName != std::string::npos)
                names.push_back(strLine.substr(nName, nNameEnd == std::string::npos ? nNameEnd : nNameEnd - nName));
        }
        if (nEnd == std::string::npos)
            break;
        nAt = nEnd + 1;
    }
    return names;
}

// The fonts, the display and the page, made once: they do not depend on the input.
struct Stage
{
    CZorInfo info;
    CZorText text;
    IDirectDraw dd;
    CDirectDrawMgr mgr;
    COffscreenSurf page;
    bool bReady = false;

    Stage()
    {
        static const char kFonts[] = "[font]\nname=Sans\nfile=DejaVuSans.ttf\nsystem=true\n";
        const char* pszPath = WriteFuzzTempFile((const uint8_t*)kFonts, sizeof(kFonts) - 1, "zif");
        if (!pszPath || !info.Load(pszPath, nullptr) ||
            !text.Init(&info, nullptr, CZorText::kSystemFontFolder, true))
            return;
        mgr.UseDirectDraw(&dd);
        bReady = page.Create(&mgr, 800, 600, 0, 0, 0xFFFFFFFF) == 1;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static Stage* s_pStage = new Stage;
    if (!s_pStage->bReady)
        return 0;
    CDialogTemplates* pTemplates = GetDialogTemplates();
    int nLine = 0;
    if (nSize > (size_t)CDialogTemplates::kMaxFileSize ||
        !pTemplates->LoadText((const char*)pData, (int)nSize, &nLine))
        return 0;
    CZorDialogRenderer renderer;
    renderer.Init(&s_pStage->mgr, &s_pStage->page, &s_pStage->text, nullptr, nullptr);
    for (const std::string& strName : DialogNames((const char*)pData, nSize))
    {
        CScript script;
        script.Add(DLGEV_TEXT, 0, 0, 0, "Zo\xC3\xAB 42");
        script.Add(DLGEV_KEY, DLGKEY_BACKSPACE, 0, 0, nullptr);
        script.Add(DLGEV_KEY, DLGKEY_TAB, 0, 0, nullptr);
        script.Add(DLGEV_KEY, DLGKEY_SPACE, 0, 0, nullptr);
        script.Add(DLGEV_TEXT, 0, 0, 0, "7");
        for (int y = 150; y < 500; y += 40)
            for (int x = 250; x < 600; x += 60)
            {
                script.Add(DLGEV_MOUSEDOWN, 0, x, y, nullptr);
                script.Add(DLGEV_MOUSEUP, 0, x, y, nullptr);
            }
        script.Add(DLGEV_KEY, strName.size() % 2 ? DLGKEY_ESCAPE : DLGKEY_RETURN, 0, 0, nullptr);
        renderer.Install(&script);
        DialogBox(nullptr, strName.c_str(), nullptr, Procedure);
        renderer.Uninstall();
    }
    pTemplates->Clear();
    return 0;
}
