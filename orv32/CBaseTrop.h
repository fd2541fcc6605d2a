// A tile attribute: what a pixel of a tile means to tile collision (free, solid, platform,
// ladder, marker), with the edge queries that look for the next change of value along a
// row or a column. Owned by the world manager's attribute list. Main thread only.
#pragma once

#include "platform/CObject.h"
#include "platform/WinTypes.h"

class CBaseTrop : public CObject
{
public:
    virtual ~CBaseTrop() {}
    // pRecord holds GetRecordSize() bytes (the caller checks). 1 / 0.
    virtual int Load(const BYTE* pRecord) = 0;
    virtual void Reserved() {}
    virtual int GetKind() = 0;
    virtual int GetValue(int nX, int nY) = 0;
    virtual int GetRecordSize() = 0;
    // Each answers 1 with its outputs, else 0 (outputs untouched).
    virtual int EdgeLeft(int nX, int nY, int* pnPos, int* pnValue) = 0;
    virtual int FindLeft(int nX, int nY, int nValue, int* pnPos) = 0;
    virtual int EdgeUp(int nX, int nY, int* pnPos, int* pnValue) = 0;
    virtual int FindUp(int nX, int nY, int nValue, int* pnPos) = 0;
    virtual int EdgeRight(int nX, int nY, int* pnPos, int* pnValue) = 0;
    virtual int FindRight(int nX, int nY, int nValue, int* pnPos) = 0;
    virtual int EdgeDown(int nX, int nY, int* pnPos, int* pnValue) = 0;
    virtual int FindDown(int nX, int nY, int nValue, int* pnPos) = 0;
    // The tile width the record describes (ladders are centred with it).
    virtual int GetWidth() = 0;
};
