// RAND command of a tile fixup rule: where the cell fits the pattern, a number from 0 to 99 is
// drawn (ZorRand, so tests can script it) and picks one of the weighted entries, whose value
// the cell gets. Weights are percentages; the cell keeps its value when the draw falls past
// the sum of the weights. Owns its pattern and entries.
#pragma once

#include "data/CFixupCommandBase.h"

class CFixupRandEntry : public CBraxBaseListItem<CFixupRandEntry>
{
public:
    CFixupRandEntry(int nValue, int nWeight) : m_nValue(nValue), m_nWeight(nWeight) {}

    int m_nValue;
    int m_nWeight;
};

class CFixupCommandRand : public CFixupCommandBase
{
public:
    // Copies the pattern; null leaves the command without one.
    CFixupCommandRand(CZorFixup* pOwner, const char* pszPattern);
    ~CFixupCommandRand() override;

    void AddEntry(int nValue, int nWeight);
    bool Execute(int x, int y) override;

    char* m_pszPattern;
    CBraxBaseList<CFixupRandEntry> m_Entries;
};
