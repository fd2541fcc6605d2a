// SETOUTSIDE command of a tile fixup rule: sets what pattern tests answer for positions
// outside the grid (1 or 0). The setting stays in force for later commands, passes and calls.
#pragma once

#include "data/CFixupCommandBase.h"

class CFixupCommandSetOutside : public CFixupCommandBase
{
public:
    CFixupCommandSetOutside(CZorFixup* pOwner, int nValue);

    bool Execute(int x, int y) override;

    int m_nValue;
};
