// The engine's sprite: the dynamic object the game creates by logic name. Until images are
// drawn for it, a sprite is a dynamic object of class number 5 that draws nothing.
// Owned by the dynamic-object manager. Main thread only.
#pragma once

#include "orv32/CDynamic.h"

class CSprite : public CDynamic
{
public:
    CSprite(COrv* pRoot, int nID, DWORD dwFlags) : CDynamic(pRoot, nID, dwFlags) {}
    int GetType() override { return ORVTYPE_SPRITE; }
};
