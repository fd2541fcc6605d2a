#include "orv32/libs/DDrawMgr/CGLPresenter.h"

#include "orv32/libs/DDrawMgr/DDPixelOps.h"
#include "platform/host/CHostWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace
{
CGLPresenter::SWAPHOOK g_pfnSwapHook = nullptr;
void* g_pSwapHookUser = nullptr;
} // namespace

void CGLPresenter::SetSwapHook(SWAPHOOK pfn, void* pUser)
{
    g_pfnSwapHook = pfn;
    g_pSwapHookUser = pUser;
}

bool CGLPresenter::Init(CHostWindow* pWindow, int nWidth, int nHeight)
{
    Term();
    if (!pWindow || !pWindow->GetSDLWindow() || nWidth < 1 || nHeight < 1)
        return false;

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext ctx = SDL_GL_CreateContext(pWindow->GetSDLWindow());
    if (!ctx)
        return false;
    if (SDL_GL_MakeCurrent(pWindow->GetSDLWindow(), ctx) != 0)
    {
        SDL_GL_DeleteContext(ctx);
        return false;
    }
    m_pWindow = pWindow;
    m_pContext = ctx;
    m_nWidth = nWidth;
    m_nHeight = nHeight;

    // The frame rate is kept by the game's own frame timing, not by the swap.
    SDL_GL_SetSwapInterval(0);

    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The window is always opaque, whatever the alpha of the page.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

    glGenTextures(1, &m_uTexture);
    glBindTexture(GL_TEXTURE_2D, m_uTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unsized GL_RGBA: uploads of BGRA / 8_8_8_8_REV then need no per-pixel swizzle.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, nWidth, nHeight, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glEnable(GL_TEXTURE_2D);
    if (glGetError() != GL_NO_ERROR)
    {
        Term();
        return false;
    }

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    SDL_GL_SwapWindow(pWindow->GetSDLWindow());
    return true;
}

void CGLPresenter::Term()
{
    if (m_pContext)
    {
        // A window destroyed first took the texture's drawable with it; the context still
        // has to go.
        if (CHostWindow::FromHandle((HWND)m_pWindow) == m_pWindow)
        {
            SDL_GL_MakeCurrent(m_pWindow->GetSDLWindow(), (SDL_GLContext)m_pContext);
            if (m_uTexture)
                glDeleteTextures(1, &m_uTexture);
            SDL_GL_MakeCurrent(m_pWindow->GetSDLWindow(), nullptr);
        }
        SDL_GL_DeleteContext((SDL_GLContext)m_pContext);
    }
    m_pContext = nullptr;
    m_uTexture = 0;
    m_pWindow = nullptr;
    m_nWidth = m_nHeight = 0;
}

bool CGLPresenter::Present(const DWORD* pBits, int nPitch, const DDRect* pDirty)
{
    if (!m_pContext || !pBits || CHostWindow::FromHandle((HWND)m_pWindow) != m_pWindow)
        return false;
    SDL_Window* pSDL = m_pWindow->GetSDLWindow();
    if (SDL_GL_GetCurrentContext() != (SDL_GLContext)m_pContext)
        SDL_GL_MakeCurrent(pSDL, (SDL_GLContext)m_pContext);

    DDRect rc = {0, 0, m_nWidth, m_nHeight};
    if (pDirty)
    {
        rc = *pDirty;
        if (rc.left < 0)
            rc.left = 0;
        if (rc.top < 0)
            rc.top = 0;
        if (rc.right > m_nWidth)
            rc.right = m_nWidth;
        if (rc.bottom > m_nHeight)
            rc.bottom = m_nHeight;
    }

    glBindTexture(GL_TEXTURE_2D, m_uTexture);
    if (rc.right > rc.left && rc.bottom > rc.top)
    {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, nPitch);
        glTexSubImage2D(GL_TEXTURE_2D, 0, rc.left, rc.top, rc.Width(), rc.Height(), GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, pBits + (ptrdiff_t)rc.top * nPitch + rc.left);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(pSDL, &dw, &dh);
    HostRect v = CHostWindow::FitRect(m_nWidth, m_nHeight, dw, dh);
    bool bOneToOne = v.w == m_nWidth && v.h == m_nHeight;
    GLint filter = bOneToOne ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);

    if (v.w != dw || v.h != dh)
    {
        glViewport(0, 0, dw, dh);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // OpenGL counts viewport rows from the bottom.
    glViewport(v.x, dh - v.y - v.h, v.w, v.h);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, -1.0f);
    glEnd();

    if (g_pfnSwapHook)
        g_pfnSwapHook(g_pSwapHookUser, dw, dh);
    SDL_GL_SwapWindow(pSDL);
    return glGetError() == GL_NO_ERROR;
}

bool CGLPresenter::ReadBack(DWORD* pBits, int nPitch)
{
    if (!m_pContext || !pBits || CHostWindow::FromHandle((HWND)m_pWindow) != m_pWindow)
        return false;
    if (SDL_GL_GetCurrentContext() != (SDL_GLContext)m_pContext)
        SDL_GL_MakeCurrent(m_pWindow->GetSDLWindow(), (SDL_GLContext)m_pContext);
    glBindTexture(GL_TEXTURE_2D, m_uTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, nPitch);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pBits);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return glGetError() == GL_NO_ERROR;
}
