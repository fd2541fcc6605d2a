// One command of a tile fixup rule. A command looks at a cell of the grid that its owning
// CZorFixup is applying a pass to, and may rewrite it. Commands are owned by their rule and
// deleted with it. Main thread only.
#pragma once

#include "data/CBraxBaseListItem.h"

class CZorFixup;

class CFixupCommandBase : public CBraxBaseListItem<CFixupCommandBase>
{
public:
    enum
    {
        kCheck = 0,
        kRand = 1,
        kSetOutside = 4,
    };

    CFixupCommandBase(int nKind, CZorFixup* pOwner) : m_nKind(nKind), m_pOwner(pOwner) {}
    virtual ~CFixupCommandBase() {}

    // Runs the command on cell (x, y) of the owner's current grid; always true.
    virtual bool Execute(int x, int y) = 0;
    // Whether the cell at (x, y) fits the pattern: "*", a decimal number, a group name, each
    // optionally negated by a leading '~'. Positions outside the grid and cells holding
    // 0xFFFFFFFF give the owner's outside answer; a null pattern never matches inside.
    virtual bool Match(int x, int y, const char* pszPattern);

    int m_nKind;
    CZorFixup* m_pOwner;

private:
    CFixupCommandBase(const CFixupCommandBase&) = delete;
    CFixupCommandBase& operator=(const CFixupCommandBase&) = delete;
};
