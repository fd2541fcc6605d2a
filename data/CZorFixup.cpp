/*
 * Holds loaded tile fixup data and runs it. LoadFromControl reads the FIXUP section's GROUP and
 * PASS keys, and builds each rule the first time a pass names it through ParseRule, which turns
 * the keys of the rule's section into command objects. The set owns every rule in one list; passes
 * only hold references, so one rule can serve several passes. Apply records the caller's grid,
 * then runs the pass's commands over the clipped rectangle, and the commands reach the grid back
 * through IsInside, GetCell, SetCell and the outside answer.
 */
#include "data/CZorFixup.h"

#include <cstring>
#include <strings.h>

#include "data/CControlFileBufferMgr.h"
#include "data/CControlFileMgr.h"
#include "data/CFixupCommandCheck.h"
#include "data/CFixupCommandRand.h"
#include "data/CFixupCommandSetOutside.h"
#include "lib/ZorStd/ZorString.h"

namespace
{
bool NameIs(const char* pszName, const char* pszWanted)
{
    return pszName && pszWanted && strcasecmp(pszName, pszWanted) == 0;
}

int ValueToInt(const CControlFileValue* pValue)
{
    return CControlFileValue::TextToInt(pValue->m_pszText);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Records

CZorFixupGroup::CZorFixupGroup(const char* pszName) : m_pszName(CopyText(pszName))
{
}

CZorFixupGroup::~CZorFixupGroup()
{
    m_Values.DeleteAll();
    delete[] m_pszName;
}

void CZorFixupGroup::SetName(const char* pszName)
{
    ReplaceText(m_pszName, pszName);
}

void CZorFixupGroup::AddValue(int nValue)
{
    m_Values.AddTail(new CZorFixupGroupValue(nValue));
}

// Linear scan in insertion order; AddValue keeps duplicates, so the first equal value answers.
bool CZorFixupGroup::Contains(int nValue) const
{
    for (CZorFixupGroupValue* pValue = m_Values.GetFirst(); pValue; pValue = pValue->m_pNext)
    {
        if (pValue->m_nValue == nValue)
            return true;
    }
    return false;
}

CZorFixupRule::CZorFixupRule(const char* pszName) : m_pszName(CopyText(pszName))
{
}

CZorFixupRule::~CZorFixupRule()
{
    m_Commands.DeleteAll();
    delete[] m_pszName;
}

void CZorFixupRule::SetName(const char* pszName)
{
    ReplaceText(m_pszName, pszName);
}

CZorFixupPass::CZorFixupPass(const char* pszName) : m_pszName(CopyText(pszName))
{
}

CZorFixupPass::~CZorFixupPass()
{
    m_Rules.DeleteAll();
    delete[] m_pszName;
}

void CZorFixupPass::SetName(const char* pszName)
{
    ReplaceText(m_pszName, pszName);
}

// ---------------------------------------------------------------------------------------------
// The rule set

CZorFixup::CZorFixup()
    : m_nWidth(0), m_nHeight(0), m_pGrid(nullptr), m_bLoaded(false), m_nOutside(1)
{
}

CZorFixup::~CZorFixup()
{
    Free();
}

bool CZorFixup::LoadFromBuffer(const void* pData, size_t nSize)
{
    CControlFileBufferMgr control;
    if (!control.LoadBuffer(pData, nSize, nullptr))
        return false;
    return LoadFromControl(&control);
}

bool CZorFixup::LoadFromFile(const char* pszPath)
{
    CControlFileMgr control;
    if (!control.Load(pszPath, nullptr))
        return false;
    return LoadFromControl(&control);
}

bool CZorFixup::LoadFromControl(CControlFileMgr* pControl)
{
    // Without the section nothing is touched and the loaded flag keeps its value.
    if (!pControl->FindSection("FIXUP"))
        return false;
    // Set before parsing so that Free deletes whatever gets built below, even when no key is
    // usable.
    m_bLoaded = true;

    // Groups come first. Loads add to the existing lists: a name already present, from this or an
    // earlier load, keeps its first definition, and the later key is skipped with all its values.
    for (CControlFileKey* pKey = pControl->FindKey("FIXUP", "GROUP"); pKey; pKey = pKey->FindNext())
    {
        CControlFileValue* pName = pKey->GetFirstValue();
        if (!pName || FindGroup(pName->m_pszText))
            continue;
        CZorFixupGroup* pGroup = new CZorFixupGroup(pName->m_pszText);
        m_Groups.AddTail(pGroup);
        for (CControlFileValue* pValue = pName->m_pNext; pValue; pValue = pValue->m_pNext)
            pGroup->AddValue(ValueToInt(pValue));
    }

    for (CControlFileKey* pKey = pControl->FindKey("FIXUP", "PASS"); pKey; pKey = pKey->FindNext())
    {
        CControlFileValue* pName = pKey->GetFirstValue();
        if (!pName || FindPass(pName->m_pszText))
            continue;
        CZorFixupPass* pPass = new CZorFixupPass(pName->m_pszText);
        m_Passes.AddTail(pPass);
        // Each value names a rule. An existing rule is shared; otherwise it is built from the
        // section of that name, and a name with no section adds nothing. Example: PASS = edges, a,
        // b, a adds three references, the last reusing rule a.
        for (CControlFileValue* pValue = pName->m_pNext; pValue; pValue = pValue->m_pNext)
        {
            CZorFixupRule* pRule = FindRule(pValue->m_pszText);
            if (pRule || ParseRule(pControl, pValue->m_pszText, &pRule))
                pPass->AddRule(pRule);
        }
    }
    return true;
}

bool CZorFixup::ParseRule(CControlFileMgr* pControl, const char* pszName, CZorFixupRule** ppRule)
{
    CControlFileSection* pSection = pControl->FindSection(pszName);
    if (!pSection)
        return false;

    // The rule is listed before its commands are read, so a later FindRule finds it; ppRule may be
    // null.
    CZorFixupRule* pRule = new CZorFixupRule(pszName);
    m_Rules.AddTail(pRule);
    if (ppRule)
        *ppRule = pRule;

    // Keys are read in file order, which is the order Apply runs the commands; other key names are
    // ignored.
    for (CControlFileKey* pKey = pSection->m_Keys.GetFirst(); pKey; pKey = pKey->m_pNext)
    {
        CControlFileValue* pFirst = pKey->GetFirstValue();
        if (NameIs(pKey->m_pszName, "CHECK"))
        {
            if (!pFirst)
                continue;
            CFixupCommandCheck* pCheck = new CFixupCommandCheck(this, ValueToInt(pFirst));
            // The first value, as an integer, goes to the constructor; the next values fill
            // pattern slots 0, 1, 2 and so on, and values beyond kPositions are ignored.
            int nIndex = 0;
            for (CControlFileValue* pValue = pFirst->m_pNext;
                 pValue && nIndex < CFixupCommandCheck::kPositions; pValue = pValue->m_pNext)
            {
                pCheck->SetPattern(nIndex++, pValue->m_pszText);
            }
            pRule->AddCommand(pCheck);
        }
        else if (NameIs(pKey->m_pszName, "RAND"))
        {
            CFixupCommandRand* pRand =
                new CFixupCommandRand(this, pFirst ? pFirst->m_pszText : nullptr);
            // After the pattern the values come in pairs, weight first: RAND = pat, 30, 5, 70, 6
            // gives entries (value 5, weight 30) and (value 6, weight 70). A trailing weight
            // without a value gets value 0.
            for (CControlFileValue* pWeight = pFirst ? pFirst->m_pNext : nullptr; pWeight;)
            {
                CControlFileValue* pValue = pWeight->m_pNext;
                pRand->AddEntry(pValue ? ValueToInt(pValue) : 0, ValueToInt(pWeight));
                pWeight = pValue ? pValue->m_pNext : nullptr;
            }
            pRule->AddCommand(pRand);
        }
        else if (NameIs(pKey->m_pszName, "SETOUTSIDE"))
        {
            // TRUE in any letter case gives 1; any other text, or no value, gives 0.
            int nValue = (pFirst && NameIs(pFirst->m_pszText, "TRUE")) ? 1 : 0;
            pRule->AddCommand(new CFixupCommandSetOutside(this, nValue));
        }
    }
    return true;
}

bool CZorFixup::Apply(const char* pszPass, int nWidth, int nHeight, DWORD* pGrid, int x0, int y0,
                      int x1, int y1)
{
    // Recorded before the pass is looked up and kept after the call returns, so IsInside and
    // SetCell use this grid until the next Apply.
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_pGrid = pGrid;

    // Clipped in 64 bits: a width or height of 0 or less (down to the smallest int) leaves
    // the rectangle empty instead of overflowing.
    long long xlo = x0 > 0 ? x0 : 0;
    long long ylo = y0 > 0 ? y0 : 0;
    // Example: nWidth 10, x0 -3, x1 50 gives columns 0 to 9; x1 below x0 leaves the loops empty.
    long long xhi = (long long)x1 < (long long)nWidth - 1 ? (long long)x1 : (long long)nWidth - 1;
    long long yhi = (long long)y1 < (long long)nHeight - 1 ? (long long)y1 : (long long)nHeight - 1;

    CZorFixupPass* pPass = FindPass(pszPass);
    if (!pPass)
        return false;
    // Without a grid there is no cell to run on.
    if (!pGrid)
        return true;

    // Each command runs over the whole rectangle before the next starts, so it sees every cell
    // earlier commands wrote. Within a command x is the outer loop, so each column is finished top
    // to bottom before the next. Execute's result is ignored.
    for (CZorFixupRuleRef* pRef = pPass->m_Rules.GetFirst(); pRef; pRef = pRef->m_pNext)
    {
        for (CFixupCommandBase* pCommand = pRef->m_pRule->m_Commands.GetFirst(); pCommand;
             pCommand = pCommand->m_pNext)
        {
            for (long long x = xlo; x <= xhi; x++)
            {
                for (long long y = ylo; y <= yhi; y++)
                    pCommand->Execute((int)x, (int)y);
            }
        }
    }
    return true;
}

void CZorFixup::Free()
{
    if (!m_bLoaded)
        return;
    // Only the loaded data goes; the grid pointer and the outside answer stay.
    m_Groups.DeleteAll();
    m_Passes.DeleteAll();
    m_Rules.DeleteAll();
    m_bLoaded = false;
}

CZorFixupGroup* CZorFixup::FindGroup(const char* pszName) const
{
    return FindBraxItemByName(m_Groups.GetFirst(), pszName);
}

CZorFixupPass* CZorFixup::FindPass(const char* pszName) const
{
    return FindBraxItemByName(m_Passes.GetFirst(), pszName);
}

CZorFixupRule* CZorFixup::FindRule(const char* pszName) const
{
    return FindBraxItemByName(m_Rules.GetFirst(), pszName);
}

bool CZorFixup::IsInside(int x, int y) const
{
    return m_pGrid && x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight;
}

DWORD CZorFixup::GetCell(int x, int y) const
{
    // No bounds check; the index is x + y * width in size_t, so with width 10 cell (3, 2) is
    // element 23.
    return m_pGrid[(size_t)x + (size_t)y * (size_t)m_nWidth];
}

void CZorFixup::SetCell(int x, int y, DWORD dwValue)
{
    if (IsInside(x, y))
        m_pGrid[(size_t)x + (size_t)y * (size_t)m_nWidth] = dwValue;
}
