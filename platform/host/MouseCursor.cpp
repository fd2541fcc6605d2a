// Host side of MouseCursor.h: the cursor of the SDL window.
#include "platform/MouseCursor.h"

#include <SDL.h>

void HideMouseCursor()
{
    SDL_ShowCursor(SDL_DISABLE);
}
