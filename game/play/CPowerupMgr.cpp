// The power-ups: stand-in answers until they land.
#include "game/play/CPowerupMgr.h"

const char* const kThumbsUpLogic = "PowerupThumbsUpLogic";

BYTE* CPowerupMgr::Save(BYTE*) const
{
    return nullptr;
}

const BYTE* CPowerupMgr::Load(const BYTE*, const BYTE*)
{
    return nullptr;
}
