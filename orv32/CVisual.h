// A positioned engine object with the state its image draw routines need: draw offset,
// draw record, draw flags, blinking, PID draw mode, blit effects, alpha, clip rectangle.
// Owned by whoever made it (the dynamic-object manager for dynamic objects). Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/CRect.h"

class CWorldMgr;

// Draw flags.
#define DRAWF_HIDDEN 0x1
#define DRAWF_MIRRORX 0x2
#define DRAWF_MIRRORY 0x4
#define DRAWF_BLINK 0x8
#define DRAWF_TRANSLUCENT 0x10
#define DRAWF_BLITFX 0x20
#define DRAWF_BLINKVISIBLE 0x10000000
#define DRAWF_BLINKSHORTHIDDEN 0x20000000

// The blink phase's length after Init, in ms.
#define VISUAL_BLINK_PERIOD 50
// The alpha of a new visual.
#define VISUAL_DEFAULT_ALPHA 128

// What the last draw put on the page; state 0 drawn, -1 nothing drawn. The rectangle's
// edges are inclusive; left ORV_UNSET when reset.
struct COrvDrawRecord
{
    int nX, nY;
    int nLeft, nTop, nRight, nBottom;
    int nWidth, nHeight;
    int nState;

    void Reset()
    {
        nX = nY = 0;
        nLeft = ORV_UNSET;
        nTop = nRight = nBottom = 0;
        nWidth = nHeight = 0;
        nState = -1;
    }
};

class CVisual : public COrvObj
{
public:
    CVisual();
    CVisual(COrv* pRoot, int nID, DWORD dwFlags);
    ~CVisual() override;

    // x back to unset, the draw record reset.
    void Term() override;
    using COrvObj::Init;
    // Position, draw offsets 0, draw flags 0, blinking off, PID draw mode 1 with parameter
    // 0, the root's world. Always 1.
    virtual int Init(int nX, int nY);
    // Sets root, id and flags, then Init(x, y), then the draw flags.
    void Setup(COrv* pRoot, int nID, int nX, int nY, DWORD dwDrawFlags, DWORD dwFlags);

    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    void SetX(int nX) { m_nX = nX; }
    void SetY(int nY) { m_nY = nY; }
    void MoveBy(int nDX, int nDY)
    {
        m_nX += nDX;
        m_nY += nDY;
    }

    DWORD GetDrawFlags() const { return m_dwDrawFlags; }
    void SetDrawFlags(DWORD dw) { m_dwDrawFlags = dw; }
    void AddDrawFlags(DWORD dw) { m_dwDrawFlags |= dw; }
    void RemoveDrawFlags(DWORD dw) { m_dwDrawFlags &= ~dw; }
    DWORD TestDrawFlags(DWORD dw) const { return m_dwDrawFlags & dw; }
    // The new word.
    DWORD ToggleDrawFlags(DWORD dw) { return m_dwDrawFlags ^= dw; }

    // Inclusive edges; a left of ORV_UNSET clips to the page.
    void SetClipRect(int nLeft, int nTop, int nRight, int nBottom);
    void SetClipRect(const RECT& rc) { SetClipRect(rc.left, rc.top, rc.right, rc.bottom); }
    const RECT& GetClipRect() const { return m_rcClip; }

    void SetDrawOffset(int nX, int nY)
    {
        m_nDrawOffsetX = nX;
        m_nDrawOffsetY = nY;
    }
    void ClearDrawOffset() { SetDrawOffset(0, 0); }
    int GetDrawOffsetX() const { return m_nDrawOffsetX; }
    int GetDrawOffsetY() const { return m_nDrawOffsetY; }

    COrvDrawRecord& GetDrawRecord() { return m_draw; }
    BOOL WasDrawn() const { return m_draw.nState != -1; }

    int GetDrawModeParam() const { return m_nDrawModeParam; }
    int GetDrawMode() const { return m_nDrawMode; }
    int GetTint() const { return m_nTint; }
    int GetUseDrawMode() const { return m_nUseDrawMode; }
    void SetDrawMode(int nMode, int nParam, int nTint)
    {
        m_nDrawMode = nMode;
        m_nDrawModeParam = nParam;
        m_nTint = nTint;
    }
    void SetUseDrawMode(int nUse) { m_nUseDrawMode = nUse; }
    DWORD GetBlitFlags() const { return m_dwBlitFlags; }
    void SetBlitFlags(DWORD dw) { m_dwBlitFlags = dw; }
    DDBLTFX* GetBlitFx() { return &m_fx; }
    BYTE GetAlpha() const { return m_nAlpha; }
    void SetAlphaLevel(BYTE n) { m_nAlpha = n; }
    int GetBlinkCountdown() const { return m_nBlinkCountdown; }
    void SetBlinkCountdown(int n) { m_nBlinkCountdown = n; }
    int GetBlinkPeriod() const { return m_nBlinkPeriod; }
    void SetBlinkPeriod(int n) { m_nBlinkPeriod = n; }
    CWorldMgr* GetWorld() const { return m_pWorld; }

private:
    void Construct();

protected:
    int m_nDrawOffsetX;
    int m_nDrawOffsetY;
    COrvDrawRecord m_draw;
    CWorldMgr* m_pWorld;
    DWORD m_dwDrawFlags;
    int m_nBlinkCountdown;
    int m_nBlinkPeriod;
    int m_nDrawModeParam;
    int m_nDrawMode;
    int m_nTint;
    int m_nUseDrawMode;
    DDBLTFX m_fx;
    DWORD m_dwBlitFlags;
    BYTE m_nAlpha;
    int m_nX;
    int m_nY;
    RECT m_rcClip;
};
