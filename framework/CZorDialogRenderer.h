// Shows the dialogs of the portability layer as a modal panel on the game's page: the
// panel, its title and its controls drawn with surfaces and the text renderer's fonts.
// The area under the panel is saved when a dialog opens and put back when it closes.
// Install registers it (and an event source) with the dialog layer; the page, the display
// manager and the text renderer are not owned. Main thread only.
#pragma once

#include "platform/CDialogRenderer.h"
#include "platform/CPumpDialogEventSource.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/WinTypes.h"

class CDialog;
class CDialogControl;
class CDialogEventSource;
class CDirectDrawMgr;
class CDirectSurf;
class CZorText;

class CZorDialogRenderer : public CDialogRenderer
{
public:
    // Shows the page after each change (null: the page itself is what is seen).
    typedef void (*PresentFunc)(void* pUser);

    // The title bar's height in pixels and the text sizes (26.6 points).
    enum { kTitleHeight = 24, kTextSize = 13 * 64, kTitleSize = 14 * 64 };

    CZorDialogRenderer();
    ~CZorDialogRenderer();

    // The page dialogs are drawn on (32 bits), the manager that makes the saved-area
    // surface, and the fonts; any may be null (nothing is drawn without a page).
    void Init(CDirectDrawMgr* pMgr, CDirectSurf* pPage, CZorText* pText, PresentFunc pfnPresent, void* pUser);
    // Registers this renderer and an event source with the dialog layer: the given one, or
    // (null) the application loop's own input; Uninstall removes both.
    void Install(CDialogEventSource* pEvents = nullptr);
    void Uninstall();

    void Open(CDialog* pDialog) override;
    void Draw(CDialog* pDialog) override;
    void Close(CDialog* pDialog) override;

    // The panel's rectangle on the page (exclusive right and bottom) while a dialog is open.
    RECT GetPanelRect() const { return m_rcPanel; }

protected:
    // Text in the rectangle (inclusive), 0x00BBGGRR colour, alignment style bits. Every
    // text of the panel goes through here, so a derived renderer can see what is shown.
    virtual void Text(const char* pszText, int l, int t, int r, int b, DWORD dwColour, UINT nStyle, int nSize);

private:
    CZorDialogRenderer(const CZorDialogRenderer&) = delete;
    CZorDialogRenderer& operator=(const CZorDialogRenderer&) = delete;

    void Fill(int l, int t, int r, int b, DWORD dwArgb);
    void Frame(int l, int t, int r, int b, DWORD dwArgb);
    // A filled circle in the nSize x nSize square at (l, t).
    void Disc(int l, int t, int nSize, DWORD dwArgb);
    void DrawControl(CDialog* pDialog, CDialogControl* pControl);

    CDirectDrawMgr* m_pMgr;
    CDirectSurf* m_pPage;
    CZorText* m_pText;
    PresentFunc m_pfnPresent;
    void* m_pUser;
    CDirectSurf* m_pSaved; // the area under the panel
    RECT m_rcPanel;
    POINT m_ptOrigin;
    CPumpDialogEventSource m_PumpEvents;
};
