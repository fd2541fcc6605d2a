/*
 * Draws a CDialog as a flat panel on a page surface and serves as the dialogs' global renderer
 * once installed. Open places the dialog and saves the page pixels beneath it; Draw repaints
 * panel, title and controls and then presents; Close puts the saved pixels back and presents
 * again. m_rcPanel links them: Open sets it, Draw does nothing while it is empty, and Close clears
 * it.
 */
#include "framework/CZorDialogRenderer.h"

#include <cmath>

#include "framework/CZorText.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "platform/CDialog.h"
#include "platform/WinDialogs.h"

namespace
{
// Colours of the panel (0xAARRGGBB for fills, 0x00BBGGRR for text).
const DWORD kPanel = 0xFFE8E4DC;
const DWORD kTitleBar = 0xFF30506E;
const DWORD kBorder = 0xFF202020;
const DWORD kButton = 0xFFCCC8C0;
const DWORD kButtonPressed = 0xFF9A968E;
const DWORD kField = 0xFFFFFFFF;
const DWORD kFocus = 0xFF2F6FD0;
const DWORD kTextColour = 0x00202020;
const DWORD kTitleText = 0x00FFFFFF;
const DWORD kDisabledText = 0x00909090;
// The check box and radio button square, and the caret's width.
const int kBoxSize = 14;
const int kCaretWidth = 2;
} // namespace

CZorDialogRenderer::CZorDialogRenderer()
    : m_pMgr(nullptr), m_pPage(nullptr), m_pText(nullptr), m_pfnPresent(nullptr), m_pUser(nullptr),
      m_pSaved(nullptr)
{
    m_rcPanel = {0, 0, 0, 0};
    m_ptOrigin = {0, 0};
}

CZorDialogRenderer::~CZorDialogRenderer()
{
    delete m_pSaved;
}

void CZorDialogRenderer::Init(CDirectDrawMgr* pMgr, CDirectSurf* pPage, CZorText* pText, PresentFunc pfnPresent,
                              void* pUser)
{
    m_pMgr = pMgr;
    m_pPage = pPage;
    m_pText = pText;
    m_pfnPresent = pfnPresent;
    m_pUser = pUser;
}

void CZorDialogRenderer::Install(CDialogEventSource* pEvents)
{
    SetDialogRenderer(this);
    // Without a given source, the renderer's own m_PumpEvents feeds the dialogs.
    SetDialogEventSource(pEvents ? pEvents : &m_PumpEvents);
}

void CZorDialogRenderer::Uninstall()
{
    SetDialogRenderer(nullptr);
    SetDialogEventSource(nullptr);
}

void CZorDialogRenderer::Open(CDialog* pDialog)
{
    // A previous Open that has not yet been closed gives up its saved pixels here.
    delete m_pSaved;
    m_pSaved = nullptr;
    if (!m_pPage)
        return;
    // Centred on the page, kept inside it; the title bar sits above the dialog's area.
    int w = pDialog->GetWidth(), h = pDialog->GetHeight() + kTitleHeight;
    // Example: a 700-wide dialog on a 640-wide page gives x = (640 - 700) / 2 = -30, which is
    // moved to 0, and the panel's right edge is cut to 640.
    int x = (m_pPage->GetWidth() - w) / 2, y = (m_pPage->GetHeight() - h) / 2;
    x = x < 0 ? 0 : x;
    y = y < 0 ? 0 : y;
    // Controls are placed from this origin, so they begin below the title bar.
    pDialog->SetOrigin(x, y + kTitleHeight);
    m_rcPanel = {x, y, x + w < m_pPage->GetWidth() ? x + w : m_pPage->GetWidth(),
                 y + h < m_pPage->GetHeight() ? y + h : m_pPage->GetHeight()};
    if (m_pMgr && m_rcPanel.right > m_rcPanel.left && m_rcPanel.bottom > m_rcPanel.top)
    {
        COffscreenSurf* pSaved = new COffscreenSurf;
        // Only a surface that was both created and filled from the page is kept; otherwise
        // m_pSaved stays null and Close restores nothing.
        if (pSaved->Create(m_pMgr, m_rcPanel.right - m_rcPanel.left, m_rcPanel.bottom - m_rcPanel.top, 0, 0x800,
                           0xFFFFFFFF) &&
            pSaved->BltFast(0, 0, m_pPage, &m_rcPanel, 0) == 0)
            m_pSaved = pSaved;
        else
            delete pSaved;
    }
}

void CZorDialogRenderer::Close(CDialog*)
{
    if (m_pPage && m_pSaved)
    {
        // The saved copy covers exactly m_rcPanel, so it goes back at the panel's top-left; the
        // present then shows the restored area.
        m_pPage->BltFast(m_rcPanel.left, m_rcPanel.top, m_pSaved, nullptr, 0);
        if (m_pfnPresent)
            m_pfnPresent(m_pUser);
    }
    delete m_pSaved;
    m_pSaved = nullptr;
    // An empty panel makes Draw return at once until the next Open.
    m_rcPanel = {0, 0, 0, 0};
}

void CZorDialogRenderer::Fill(int l, int t, int r, int b, DWORD dwArgb)
{
    // Clipped to the page: the surface refuses rectangles that reach outside it.
    l = l < 0 ? 0 : l;
    t = t < 0 ? 0 : t;
    r = r > m_pPage->GetWidth() ? m_pPage->GetWidth() : r;
    b = b > m_pPage->GetHeight() ? m_pPage->GetHeight() : b;
    // Fill is reached only through Draw, which has checked m_pPage; a rectangle wholly off the
    // page or of zero size draws nothing.
    if (r <= l || b <= t)
        return;
    RECT rc = {l, t, r, b};
    m_pPage->FillRect(&rc, dwArgb);
}

void CZorDialogRenderer::Frame(int l, int t, int r, int b, DWORD dwArgb)
{
    // Four one-pixel strips lie just inside l..r and t..b, so a frame drawn after a fill of the
    // same rectangle covers the fill's outer pixels.
    Fill(l, t, r, t + 1, dwArgb);
    Fill(l, b - 1, r, b, dwArgb);
    Fill(l, t, l + 1, b, dwArgb);
    Fill(r - 1, t, r, b, dwArgb);
}

void CZorDialogRenderer::Disc(int l, int t, int nSize, DWORD dwArgb)
{
    // Each row spans the circle's width at the row's middle, rounded to whole pixels.
    const double dRadius = nSize / 2.0;
    for (int y = 0; y < nSize; ++y)
    {
        double dy = y + 0.5 - dRadius;
        double dHalf = std::sqrt(dRadius * dRadius - dy * dy);
        // Example for nSize 14: row 0 has dy = -6.5 and a half-width of about 2.6, so pixels 4..9
        // are filled; row 6 has dy = -0.5 and fills 0..13.
        int x0 = (int)std::lround(dRadius - dHalf), x1 = (int)std::lround(dRadius + dHalf);
        Fill(l + x0, t + y, l + x1, t + y + 1, dwArgb);
    }
}

void CZorDialogRenderer::Text(const char* pszText, int l, int t, int r, int b, DWORD dwColour, UINT nStyle, int nSize)
{
    if (!m_pText || !pszText || !*pszText)
        return;
    // Text never wraps and is clipped to l..r, t..b, whatever nStyle asks.
    m_pText->DrawToSurface(m_pPage, pszText, l, t, r, b, nullptr, 0, nSize, dwColour, 255, 0, 0, 0, 0, 0,
                           nStyle | CZorText::kStyleNoWrap | CZorText::kStyleClip, 0);
}

void CZorDialogRenderer::DrawControl(CDialog* pDialog, CDialogControl* c)
{
    // Control rectangles count from the dialog's origin, which Draw copied into m_ptOrigin.
    const int l = m_ptOrigin.x + c->m_rc.left, t = m_ptOrigin.y + c->m_rc.top;
    const int r = m_ptOrigin.x + c->m_rc.right, b = m_ptOrigin.y + c->m_rc.bottom;
    const bool bFocus = pDialog->GetFocus() == c;
    const DWORD dwText = c->m_bEnabled ? kTextColour : kDisabledText;
    const int nMid = (t + b) / 2;
    switch (c->m_eKind)
    {
    case DLGCTL_BUTTON:
        Fill(l, t, r, b, pDialog->GetPressed() == c ? kButtonPressed : kButton);
        Frame(l, t, r, b, bFocus ? kFocus : kBorder);
        Text(c->m_strText, l, t, r - 1, b - 1, dwText, 0, kTextSize);
        break;
    case DLGCTL_RADIO:
    {
        // Round, as a choice of one among several is drawn everywhere.
        int bt = nMid - kBoxSize / 2;
        Disc(l, bt, kBoxSize, bFocus ? kFocus : kBorder);
        // A 12-pixel disc in field colour inside the 14-pixel one leaves a one-pixel ring; a set
        // button adds a 6-pixel dot 4 pixels in.
        Disc(l + 1, bt + 1, kBoxSize - 2, kField);
        if (c->m_nValue != 0)
            Disc(l + 4, bt + 4, kBoxSize - 8, kBorder);
        Text(c->m_strText, l + kBoxSize + 6, t, r - 1, b - 1, dwText, CZorText::kStyleLeft, kTextSize);
        break;
    }
    case DLGCTL_CHECKBOX:
    {
        int bt = nMid - kBoxSize / 2;
        Fill(l, bt, l + kBoxSize, bt + kBoxSize, kField);
        Frame(l, bt, l + kBoxSize, bt + kBoxSize, bFocus ? kFocus : kBorder);
        // Value 2 draws a two-pixel bar across the middle; any other non-zero value fills a
        // 6-pixel square 4 pixels inside the box.
        if (c->m_nValue == 2)
            Fill(l + 3, nMid - 1, l + kBoxSize - 3, nMid + 1, kBorder); // mixed
        else if (c->m_nValue != 0)
            Fill(l + 4, bt + 4, l + kBoxSize - 4, bt + kBoxSize - 4, kBorder);
        Text(c->m_strText, l + kBoxSize + 6, t, r - 1, b - 1, dwText, CZorText::kStyleLeft, kTextSize);
        break;
    }
    case DLGCTL_TEXT:
    {
        Fill(l, t, r, b, kField);
        Frame(l, t, r, b, bFocus ? kFocus : kBorder);
        Text(c->m_strText, l + 4, t, r - 4, b - 1, dwText, CZorText::kStyleLeft, kTextSize);
        if (bFocus && m_pText && m_pText->GetDefaultFont())
        {
            // The caret after the text before it.
            CString strBefore = c->m_strText.Left(c->m_nCaret);
            int cl = l + 4, ct = t, cr = r - 4, cb = b - 1;
            int x = l + 4;
            // The prefix is measured without drawing (null surface, kStyleBounds). On success the
            // caret goes one pixel right of cr as the call leaves it; otherwise, and for an empty
            // prefix, it sits at the text's left edge l + 4.
            if (!strBefore.IsEmpty() &&
                m_pText->DrawCommon(nullptr, nullptr, nullptr, strBefore, cl, ct, cr, cb, nullptr, 0, kTextSize, 0,
                                    255, 0, 0, 0, 0, 0,
                                    CZorText::kStyleLeft | CZorText::kStyleNoWrap | CZorText::kStyleBounds, 0))
                x = cr + 1;
            Fill(x, t + 3, x + kCaretWidth, b - 3, kBorder);
        }
        break;
    }
    case DLGCTL_LABEL:
        Text(c->m_strText, l, t, r - 1, b - 1, dwText, CZorText::kStyleLeft | CZorText::kStyleTop, kTextSize);
        break;
    }
}

void CZorDialogRenderer::Draw(CDialog* pDialog)
{
    // Does nothing without a page or before Open has set a non-empty panel.
    if (!m_pPage || m_rcPanel.right <= m_rcPanel.left)
        return;
    m_ptOrigin = pDialog->GetOrigin();
    const RECT& p = m_rcPanel;
    Fill(p.left, p.top, p.right, p.bottom, kPanel);
    Fill(p.left, p.top, p.right, p.top + kTitleHeight, kTitleBar);
    // The frame goes on after both fills so that neither covers the border.
    Frame(p.left, p.top, p.right, p.bottom, kBorder);
    Text(pDialog->GetTitle(), p.left + 8, p.top, p.right - 9, p.top + kTitleHeight - 1, kTitleText,
         CZorText::kStyleLeft, kTitleSize);
    // Controls are drawn in index order, so a later one paints over an earlier one where they
    // overlap; the present follows only once all are drawn.
    for (int i = 0; i < pDialog->GetControlCount(); ++i)
        DrawControl(pDialog, pDialog->GetControl(i));
    if (m_pfnPresent)
        m_pfnPresent(m_pUser);
}
