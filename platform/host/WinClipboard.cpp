/*
 * Reads and writes clipboard text through SDL, only while SDL's video subsystem is up.
 */
#include "platform/WinClipboard.h"

#include <SDL.h>
#include <cstring>

BOOL GetClipboardText(char* pszBuffer, int nSize)
{
    if (!pszBuffer || nSize <= 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText())
        return FALSE;
    char* pszText = SDL_GetClipboardText();
    if (!pszText)
        return FALSE;
    size_t nLen = strlen(pszText);
    // The text is truncated to fit: with nSize 4, "hello" arrives as "hel".
    if (nLen > (size_t)nSize - 1)
        nLen = (size_t)nSize - 1;
    memcpy(pszBuffer, pszText, nLen);
    pszBuffer[nLen] = 0;
    SDL_free(pszText);
    return TRUE;
}

BOOL SetClipboardText(const char* pszText)
{
    if (!pszText || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return FALSE;
    return SDL_SetClipboardText(pszText) == 0 ? TRUE : FALSE;
}
