// The base of every engine manager and engine object: an id, a flag word whose bits each
// class defines, and the engine root that owns the object. Main thread only.
#pragma once

#include "orv32/OrvTypes.h"
#include "platform/CObject.h"

class COrv;

class COrvObj : public CObject
{
public:
    // Id -1, flags 0, no root.
    COrvObj();
    COrvObj(COrv* pRoot, int nID, DWORD dwFlags);
    virtual ~COrvObj() {}

    COrvObj(const COrvObj&) = delete;
    COrvObj& operator=(const COrvObj&) = delete;

    // A root is set and the id is not -1.
    virtual BOOL IsValid();
    virtual int Init() { return 1; }
    // Subclasses release what they hold, then call this.
    virtual void Term() {}
    virtual int GetType() { return ORVTYPE_NONE; }

    int GetID() const { return m_nID; }
    void SetID(int nID) { m_nID = nID; }
    COrv* GetRoot() const { return m_pRoot; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    DWORD TestFlags(DWORD dwMask) const { return m_dwFlags & dwMask; }
    // The object flags (for a dynamic object: delete, re-sort, run at creation, ...), not
    // how a visual is drawn: hiding, blinking and translucency are CVisual's draw flags
    // (AddDrawFlags, RemoveDrawFlags).
    void AddFlags(DWORD dwMask) { m_dwFlags |= dwMask; }
    void RemoveFlags(DWORD dwMask) { m_dwFlags &= ~dwMask; }

protected:
    int m_nID;
    DWORD m_dwFlags;
    COrv* m_pRoot;
};
