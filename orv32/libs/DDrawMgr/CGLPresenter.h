// Shows a 32-bit memory page in the host window: the page is uploaded into one texture,
// which is blitted through a framebuffer object onto the playfield's viewport (scaled with
// its aspect kept in full screen, black bars around), then the window's buffers are
// swapped. Drivers without framebuffer objects, and windows with an alpha channel or
// multisampling, get the texture drawn as one quad instead. Owns the window's OpenGL
// context from Init to Term. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CHostWindow;
struct HostRect;

class CGLPresenter
{
public:
    CGLPresenter() {}
    ~CGLPresenter() { Term(); }

    CGLPresenter(const CGLPresenter&) = delete;
    CGLPresenter& operator=(const CGLPresenter&) = delete;

    // Builds the context on the window and a texture of nWidth x nHeight. false when the
    // context cannot be made (everything made so far is undone).
    bool Init(CHostWindow* pWindow, int nWidth, int nHeight);
    void Term();
    bool IsReady() const { return m_pContext != nullptr; }

    // Uploads the rows of the page inside pDirty (the whole page when null), draws the
    // quad and swaps. pBits holds nWidth x nHeight pixels with a pitch of nPitch pixels.
    bool Present(const DWORD* pBits, int nPitch, const struct DDRect* pDirty);

    // Reads the texture (the last frame uploaded, nWidth x nHeight) into pBits, whose rows
    // are nPitch pixels apart. false when there is no context.
    bool ReadBack(DWORD* pBits, int nPitch);

    CHostWindow* GetWindow() const { return m_pWindow; }
    // Whether the page reaches the window by the blit (false: by the quad).
    bool BlitsPage() const { return m_uFramebuffer != 0; }
    // Presenters made from now on draw the quad even where they could blit (tests of the
    // quad); false gives the blit back.
    static void SetQuadOnly(bool bQuadOnly);

    // Called after the page is drawn and before the swap, with the context current and the
    // drawable's size: tests read the window's pixels back here.
    typedef void (*SWAPHOOK)(void* pUser, int nDrawableWidth, int nDrawableHeight);
    static void SetSwapHook(SWAPHOOK pfn, void* pUser);

private:
    // The framebuffer object over the texture, when the driver has them and the window
    // takes a blit; left at 0 otherwise.
    void MakeBlitSource();
    // The page onto the viewport v of a drawable nDrawableHeight rows high.
    void Blit(const HostRect& v, int nDrawableHeight, int nFilter);
    void DrawQuad(const HostRect& v, int nDrawableHeight, int nFilter);

    CHostWindow* m_pWindow = nullptr;
    void* m_pContext = nullptr; // SDL_GLContext
    unsigned m_uTexture = 0;
    unsigned m_uFramebuffer = 0; // reads the texture for the blit; 0 without
    int m_nWidth = 0;
    int m_nHeight = 0;
};
