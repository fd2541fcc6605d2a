// Tile fixup rules: groups of cell values, rules made of CHECK, RAND and SETOUTSIDE commands,
// and named passes of rules that a caller applies to a rectangle of its grid of 32-bit cells.
// The rules come from control-file text (a "FIXUP" section and one section per rule), read
// from a file or from memory; which source to use is the caller's choice. The program keeps
// one instance; main thread only.
#pragma once

#include <cstddef>

#include "data/CBraxBaseListItem.h"
#include "data/CFixupCommandBase.h"
#include "platform/WinTypes.h"

class CControlFileMgr;

class CZorFixupGroupValue : public CBraxBaseListItem<CZorFixupGroupValue>
{
public:
    explicit CZorFixupGroupValue(int nValue) : m_nValue(nValue) {}
    int m_nValue;
};

class CZorFixupGroup : public CBraxBaseListItem<CZorFixupGroup>
{
public:
    explicit CZorFixupGroup(const char* pszName);
    ~CZorFixupGroup();

    void SetName(const char* pszName);
    void AddValue(int nValue);
    bool Contains(int nValue) const;

    char* m_pszName;
    CBraxBaseList<CZorFixupGroupValue> m_Values;

private:
    CZorFixupGroup(const CZorFixupGroup&) = delete;
    CZorFixupGroup& operator=(const CZorFixupGroup&) = delete;
};

class CZorFixupRule : public CBraxBaseListItem<CZorFixupRule>
{
public:
    explicit CZorFixupRule(const char* pszName);
    // Deletes the rule's commands.
    ~CZorFixupRule();

    void SetName(const char* pszName);
    // Takes ownership of the command.
    void AddCommand(CFixupCommandBase* pCommand) { m_Commands.AddTail(pCommand); }

    char* m_pszName;
    CBraxBaseList<CFixupCommandBase> m_Commands;

private:
    CZorFixupRule(const CZorFixupRule&) = delete;
    CZorFixupRule& operator=(const CZorFixupRule&) = delete;
};

// A pass's reference to a rule of the set's rule list (not owned).
class CZorFixupRuleRef : public CBraxBaseListItem<CZorFixupRuleRef>
{
public:
    explicit CZorFixupRuleRef(CZorFixupRule* pRule) : m_pRule(pRule) {}
    CZorFixupRule* m_pRule;
};

class CZorFixupPass : public CBraxBaseListItem<CZorFixupPass>
{
public:
    explicit CZorFixupPass(const char* pszName);
    ~CZorFixupPass();

    void SetName(const char* pszName);
    void AddRule(CZorFixupRule* pRule) { m_Rules.AddTail(new CZorFixupRuleRef(pRule)); }

    char* m_pszName;
    CBraxBaseList<CZorFixupRuleRef> m_Rules;

private:
    CZorFixupPass(const CZorFixupPass&) = delete;
    CZorFixupPass& operator=(const CZorFixupPass&) = delete;
};

class CZorFixup
{
public:
    CZorFixup();
    virtual ~CZorFixup();

    // Parse control-file text and add its groups, passes and rules to the set. False when the
    // source cannot be read or holds no "FIXUP" section; the set is then unchanged.
    bool LoadFromBuffer(const void* pData, size_t nSize);
    bool LoadFromFile(const char* pszPath);

    // Runs the named pass over the cells x0..x1, y0..y1 (inclusive, clipped to the grid) of the
    // caller's nWidth x nHeight grid, row after row. False only for an unknown pass.
    bool Apply(const char* pszPass, int nWidth, int nHeight, DWORD* pGrid, int x0, int y0, int x1,
               int y1);
    // Deletes every group, pass and rule; the outside answer is kept.
    void Free();

    bool IsLoaded() const { return m_bLoaded; }

    // First match ignoring letter case, or null.
    CZorFixupGroup* FindGroup(const char* pszName) const;
    CZorFixupPass* FindPass(const char* pszName) const;
    CZorFixupRule* FindRule(const char* pszName) const;

    // The grid of the running Apply, for the commands.
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    bool IsInside(int x, int y) const;
    // (x, y) must be inside.
    DWORD GetCell(int x, int y) const;
    // Writes only inside the grid.
    void SetCell(int x, int y, DWORD dwValue);

    int GetOutside() const { return m_nOutside; }
    void SetOutside(int nOutside) { m_nOutside = nOutside; }

    // Builds the rule of that name from its section and appends it to the rule list. False
    // when the control file has no such section.
    bool ParseRule(CControlFileMgr* pControl, const char* pszName, CZorFixupRule** ppRule);

private:
    bool LoadFromControl(CControlFileMgr* pControl);

    CZorFixup(const CZorFixup&) = delete;
    CZorFixup& operator=(const CZorFixup&) = delete;

    int m_nWidth;
    int m_nHeight;
    DWORD* m_pGrid;
    bool m_bLoaded;
    CBraxBaseList<CZorFixupGroup> m_Groups;
    CBraxBaseList<CZorFixupPass> m_Passes;
    CBraxBaseList<CZorFixupRule> m_Rules;
    int m_nOutside;
};
