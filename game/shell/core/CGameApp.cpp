// The game's application.
#include "game/shell/core/CGameApp.h"

#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"

CZorGameWnd* CGameApp::CreateWnd()
{
    // Returns the window given at construction; nothing is allocated here, which is why DeleteWnd
    // destroys only the native window.
    return m_pGameWnd;
}

CZorGameMgr* CGameApp::CreateMgr()
{
    return m_pGameMgr;
}

void CGameApp::DeleteWnd()
{
    if (m_pWindow)
        m_pWindow->Destroy();
    m_pWindow = nullptr;
}

void CGameApp::DeleteMgr()
{
    // The manager is detached from the application and from the window before its Term runs, so
    // neither holds it during shutdown; the object itself is not deleted.
    CZorGameMgr* pManager = m_pManager;
    m_pManager = nullptr;
    if (m_pWindow)
        m_pWindow->SetGameMgr(nullptr);
    if (pManager)
        pManager->Term();
}
