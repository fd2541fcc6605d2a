// The game's application: the framework application made to use the game's own window
// and manager objects, which it never deletes. Main thread only.
#pragma once

#include "framework/CZorGameApp.h"

class CGameMgr;
class CGameWnd;

class CGameApp : public CZorGameApp
{
public:
    // The window and manager this application hands to the framework (not owned).
    CGameApp(CGameWnd* pWindow, CGameMgr* pManager) : m_pGameWnd(pWindow), m_pGameMgr(pManager) {}

    CZorGameWnd* CreateWnd() override;
    CZorGameMgr* CreateMgr() override;
    // Only the native window goes.
    void DeleteWnd() override;
    // Only the manager's Term runs.
    void DeleteMgr() override;

private:
    CGameWnd* m_pGameWnd;
    CGameMgr* m_pGameMgr;
};

// The game's application over g_GameWnd and g_GameMgr; main runs it.
extern CGameApp g_GameApp;
