// Shows a 32-bit memory page in the host window: the page is uploaded into one texture
// and drawn as one quad over the playfield's viewport (scaled with its aspect kept in full
// screen, black bars around), then the window's buffers are swapped. Owns the window's
// OpenGL context from Init to Term. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CHostWindow;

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

    // Called after the quad is drawn and before the swap, with the context current and the
    // drawable's size: tests read the window's pixels back here.
    typedef void (*SWAPHOOK)(void* pUser, int nDrawableWidth, int nDrawableHeight);
    static void SetSwapHook(SWAPHOOK pfn, void* pUser);

private:
    CHostWindow* m_pWindow = nullptr;
    void* m_pContext = nullptr; // SDL_GLContext
    unsigned m_uTexture = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
