/*
 * Builds an SDL message box of one or two buttons from the request and maps the button pressed
 * back to 1 for the default button or 2 for the cancel button.
 */
#include "platform/host/CHostMessageBox.h"

#include <SDL.h>

int CHostMessageBox::Show(const MESSAGEBOXREQUEST& request)
{
    // Cancel comes first, so with left-to-right order it sits left of the default; Escape picks
    // cancel when there is one, else the default, and Return always picks the default.
    SDL_MessageBoxButtonData buttons[2];
    int nButtons = 0;
    if (request.pszCancelButton)
    {
        buttons[nButtons].flags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons[nButtons].buttonid = 2;
        buttons[nButtons].text = request.pszCancelButton;
        nButtons++;
    }
    buttons[nButtons].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (!request.pszCancelButton)
        buttons[nButtons].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons[nButtons].buttonid = 1;
    buttons[nButtons].text = request.pszDefaultButton;
    nButtons++;

    Uint32 uFlags = SDL_MESSAGEBOX_INFORMATION;
    if (request.eKind == MBKIND_WARNING)
        uFlags = SDL_MESSAGEBOX_WARNING;
    else if (request.eKind == MBKIND_ERROR)
        uFlags = SDL_MESSAGEBOX_ERROR;

    SDL_MessageBoxData data;
    SDL_zero(data);
    data.flags = uFlags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = nullptr;
    data.title = request.pszTitle;
    data.message = request.pszText;
    data.numbuttons = nButtons;
    data.buttons = buttons;

    int nHit = -1;
    if (SDL_ShowMessageBox(&data, &nHit) != 0)
        return -1;
    // Only the two ids set above are passed through; any other result becomes -1.
    return nHit == 1 || nHit == 2 ? nHit : -1;
}
