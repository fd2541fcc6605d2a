// The cities: stand-in answers until they land.
#include "game/play/CCityMgr.h"

// Clearing only sets the current number to 0; no city record is filled, so GetCurrent stays null.
const char* const kCitySignLogic = "CitySignLogic";

bool CCityMgr::InitTable()
{
    Clear();
    return true;
}

CCity* CCityMgr::GetCity(int)
{
    return nullptr;
}

CCity* CCityMgr::GetCurrent()
{
    // GetCity returns null for every number.
    return GetCity(m_nCurrent);
}

bool CCityMgr::NextUnlocked()
{
    return false;
}

BYTE* CCityMgr::Save(BYTE*) const
{
    return nullptr;
}

const BYTE* CCityMgr::Load(const BYTE*, const BYTE*)
{
    return nullptr;
}

void CitySignOnButton(UINT)
{
}
