// CHECK command of a tile fixup rule: when the cell and its eight neighbours all fit their
// patterns, the cell gets the set value. Owns its pattern strings.
#pragma once

#include "data/CFixupCommandBase.h"

class CFixupCommandCheck : public CFixupCommandBase
{
public:
    enum { kPositions = 9 };

    // Positions in pattern order: centre, north-west, north, north-east, east, south-east,
    // south, south-west, west.
    static const int s_anDx[kPositions];
    static const int s_anDy[kPositions];

    CFixupCommandCheck(CZorFixup* pOwner, int nSetValue);
    ~CFixupCommandCheck() override;

    // Copies the pattern of position nIndex (0..8); null leaves the position without one.
    void SetPattern(int nIndex, const char* pszPattern);
    bool Execute(int x, int y) override;

    int m_nSetValue;
    char* m_apszPatterns[kPositions];
};
