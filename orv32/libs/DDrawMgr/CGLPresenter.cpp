/*
 * Gives a 32-bit page to the host window through OpenGL. Init makes an SDL context on the window,
 * one BGRA texture of the page's size and, where the driver and window allow, a read framebuffer
 * over that texture. Present uploads the dirty rows, fits the page into the drawable, copies it by
 * a framebuffer blit or by a textured quad, calls the swap hook and swaps. ReadBack returns the
 * texture's pixels, and Term frees the texture, framebuffer and context. Present and ReadBack need
 * a successful Init, and each first checks that the window is still known to
 * CHostWindow::FromHandle.
 */
#include "orv32/libs/DDrawMgr/CGLPresenter.h"

#include "orv32/libs/DDrawMgr/DDPixelOps.h"
#include "platform/host/CHostWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace
{
// These statics are shared by all presenters. g_bQuadOnly is read only in MakeBlitSource, so it
// affects only presenters initialised after it changes.
CGLPresenter::SWAPHOOK g_pfnSwapHook = nullptr;
void* g_pSwapHookUser = nullptr;
bool g_bQuadOnly = false;

// The framebuffer-object calls of the presenter's blit, looked up when a context is made
// (null when the driver has none of them).
struct FramebufferCalls
{
    PFNGLGENFRAMEBUFFERSPROC pfnGen = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC pfnDelete = nullptr;
    PFNGLBINDFRAMEBUFFERPROC pfnBind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC pfnTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC pfnCheckStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC pfnBlit = nullptr;

    bool Load()
    {
        pfnGen = (PFNGLGENFRAMEBUFFERSPROC)SDL_GL_GetProcAddress("glGenFramebuffers");
        pfnDelete = (PFNGLDELETEFRAMEBUFFERSPROC)SDL_GL_GetProcAddress("glDeleteFramebuffers");
        pfnBind = (PFNGLBINDFRAMEBUFFERPROC)SDL_GL_GetProcAddress("glBindFramebuffer");
        pfnTexture2D = (PFNGLFRAMEBUFFERTEXTURE2DPROC)SDL_GL_GetProcAddress("glFramebufferTexture2D");
        pfnCheckStatus = (PFNGLCHECKFRAMEBUFFERSTATUSPROC)SDL_GL_GetProcAddress("glCheckFramebufferStatus");
        pfnBlit = (PFNGLBLITFRAMEBUFFERPROC)SDL_GL_GetProcAddress("glBlitFramebuffer");
        return pfnGen && pfnDelete && pfnBind && pfnTexture2D && pfnCheckStatus && pfnBlit;
    }
};
// One set of entry points is shared by every presenter and is looked up again on each
// MakeBlitSource.
FramebufferCalls g_fbo;
} // namespace

void CGLPresenter::SetQuadOnly(bool bQuadOnly)
{
    g_bQuadOnly = bQuadOnly;
}

void CGLPresenter::SetSwapHook(SWAPHOOK pfn, void* pUser)
{
    g_pfnSwapHook = pfn;
    g_pSwapHookUser = pUser;
}

bool CGLPresenter::Init(CHostWindow* pWindow, int nWidth, int nHeight)
{
    // Calling Init on a live presenter first drops its old context, texture and framebuffer.
    Term();
    if (!pWindow || !pWindow->GetSDLWindow() || nWidth < 1 || nHeight < 1)
        return false;

    // The attribute must be set before the context is created for it to apply.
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
    // m_pContext is already set by this point, so Term also deletes the new context.
    if (glGetError() != GL_NO_ERROR)
    {
        Term();
        return false;
    }
    // Must follow the texture's creation, because the framebuffer attaches m_uTexture.
    MakeBlitSource();

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The alpha mask is opened only for this clear, so the first swap shows a fully black window.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    SDL_GL_SwapWindow(pWindow->GetSDLWindow());
    return true;
}

void CGLPresenter::MakeBlitSource()
{
    // A window with an alpha channel would take the page's alpha from a blit, which no
    // colour mask holds back, and a multisampled window takes no scaled blit: such windows
    // keep the quad.
    if (g_bQuadOnly)
        return;
    GLint nAlphaBits = 0, nSampleBuffers = 0;
    glGetIntegerv(GL_ALPHA_BITS, &nAlphaBits);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &nSampleBuffers);
    // Any failed query, or a missing entry point, leaves m_uFramebuffer at 0, so Present draws the
    // quad.
    if (nAlphaBits != 0 || nSampleBuffers != 0 || glGetError() != GL_NO_ERROR || !g_fbo.Load())
        return;
    g_fbo.pfnGen(1, &m_uFramebuffer);
    g_fbo.pfnBind(GL_READ_FRAMEBUFFER, m_uFramebuffer);
    g_fbo.pfnTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_uTexture, 0);
    bool bComplete = g_fbo.pfnCheckStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Rebinding 0 leaves the default read framebuffer in place between presents.
    g_fbo.pfnBind(GL_READ_FRAMEBUFFER, 0);
    if (!bComplete || glGetError() != GL_NO_ERROR)
    {
        g_fbo.pfnDelete(1, &m_uFramebuffer);
        m_uFramebuffer = 0;
    }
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
            if (m_uFramebuffer)
                g_fbo.pfnDelete(1, &m_uFramebuffer);
            if (m_uTexture)
                glDeleteTextures(1, &m_uTexture);
            SDL_GL_MakeCurrent(m_pWindow->GetSDLWindow(), nullptr);
        }
        SDL_GL_DeleteContext((SDL_GLContext)m_pContext);
    }
    m_pContext = nullptr;
    m_uTexture = 0;
    m_uFramebuffer = 0;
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

    // Without pDirty the whole page is uploaded; a given rectangle is clamped to the page.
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
    // A dirty rectangle that is empty after clamping uploads nothing, but the frame is still drawn
    // and swapped.
    if (rc.right > rc.left && rc.bottom > rc.top)
    {
        // nPitch counts pixels, which matches GL_UNPACK_ROW_LENGTH. pBits is a DWORD pointer, so
        // the offset is also in pixels.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, nPitch);
        glTexSubImage2D(GL_TEXTURE_2D, 0, rc.left, rc.top, rc.Width(), rc.Height(), GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, pBits + (ptrdiff_t)rc.top * nPitch + rc.left);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(pSDL, &dw, &dh);
    HostRect v = CHostWindow::FitRect(m_nWidth, m_nHeight, dw, dh);
    bool bOneToOne = v.w == m_nWidth && v.h == m_nHeight;
    // Nearest filtering applies only when the fitted viewport is exactly the page's size; any
    // scaling filters linearly.
    GLint filter = bOneToOne ? GL_NEAREST : GL_LINEAR;

    // The whole drawable is cleared only when the viewport leaves bars to blank.
    if (v.w != dw || v.h != dh)
    {
        glViewport(0, 0, dw, dh);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (m_uFramebuffer)
        Blit(v, dh, filter);
    else
        DrawQuad(v, dh, filter);

    if (g_pfnSwapHook)
        g_pfnSwapHook(g_pSwapHookUser, dw, dh);
    SDL_GL_SwapWindow(pSDL);
    return glGetError() == GL_NO_ERROR;
}

void CGLPresenter::Blit(const HostRect& v, int nDrawableHeight, int nFilter)
{
    // The texture's first row is the page's top row and the framebuffer object's row 0;
    // the window counts rows from the bottom, so the blit turns the page upright. Drivers
    // that keep the window's rows top down then copy the rows as they are.
    g_fbo.pfnBind(GL_READ_FRAMEBUFFER, m_uFramebuffer);
    // Example: with a drawable 1080 rows high and v.y = 0, v.h = 1080, the target runs from row
    // 1080 down to 0.
    g_fbo.pfnBlit(0, 0, m_nWidth, m_nHeight, v.x, nDrawableHeight - v.y, v.x + v.w, nDrawableHeight - v.y - v.h,
                  GL_COLOR_BUFFER_BIT, (GLenum)nFilter);
    g_fbo.pfnBind(GL_READ_FRAMEBUFFER, 0);
}

void CGLPresenter::DrawQuad(const HostRect& v, int nDrawableHeight, int nFilter)
{
    // The quad is filtered by the texture's own parameters, so they are set on each draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nFilter);
    // OpenGL counts viewport rows from the bottom.
    glViewport(v.x, nDrawableHeight - v.y - v.h, v.w, v.h);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    // Texture row 0, the page's top row, goes to the quad's upper edge.
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, -1.0f);
    glEnd();
}

bool CGLPresenter::ReadBack(DWORD* pBits, int nPitch)
{
    if (!m_pContext || !pBits || CHostWindow::FromHandle((HWND)m_pWindow) != m_pWindow)
        return false;
    if (SDL_GL_GetCurrentContext() != (SDL_GLContext)m_pContext)
        SDL_GL_MakeCurrent(m_pWindow->GetSDLWindow(), (SDL_GLContext)m_pContext);
    glBindTexture(GL_TEXTURE_2D, m_uTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Rows are written nPitch pixels apart; the length is reset to 0 so that later packs use tight
    // rows.
    glPixelStorei(GL_PACK_ROW_LENGTH, nPitch);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pBits);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return glGetError() == GL_NO_ERROR;
}
