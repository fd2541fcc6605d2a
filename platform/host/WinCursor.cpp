#include "platform/WinCursor.h"

#include <SDL.h>

namespace
{
struct CursorRecord
{
    int nId;
    SDL_SystemCursor eShape;
    SDL_Cursor* pCursor; // made on first use while a display is up
};

CursorRecord g_aCursors[] = {
    {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW, nullptr},
    {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM, nullptr},
    {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT, nullptr},
    {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR, nullptr},
    {IDC_HAND, SDL_SYSTEM_CURSOR_HAND, nullptr},
};

HCURSOR g_hCurrent = nullptr;
}

HCURSOR LoadCursor(HINSTANCE, int nId)
{
    for (CursorRecord& record : g_aCursors)
        if (record.nId == nId)
            return &record;
    return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR hPrevious = g_hCurrent;
    g_hCurrent = hCursor;
    if (!hCursor || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return hPrevious;
    CursorRecord* pRecord = (CursorRecord*)hCursor;
    if (pRecord->pCursor)
        SDL_SetCursor(pRecord->pCursor);
    // SDL refuses (by address) a pointer made before the display was last shut down,
    // since it freed it then: make a fresh one.
    if (!pRecord->pCursor || SDL_GetCursor() != pRecord->pCursor)
    {
        pRecord->pCursor = SDL_CreateSystemCursor(pRecord->eShape);
        if (pRecord->pCursor)
            SDL_SetCursor(pRecord->pCursor);
    }
    return hPrevious;
}

HCURSOR GetCursor()
{
    return g_hCurrent;
}
