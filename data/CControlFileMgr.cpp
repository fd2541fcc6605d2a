/*
 * Reads a control file character by character through the virtual Open, ReadChar, AtEnd and Close,
 * building a tree of sections, keys and values that the manager owns and deletes in Free. Parse
 * dispatches on the first character of each token: separators and line breaks are skipped, ';'
 * skips the line, '#' runs a directive, '[' opens a section and anything else starts a key line.
 * Directive nesting is a stack of active flags in m_abLevelActive plus a count of inactive levels,
 * and lines are skipped while that count is above zero. Queries take the first section, key and
 * value matched by name ignoring case.
 */
#include "data/CControlFileMgr.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "lib/ZorStd/ZorString.h"

namespace
{
// Used whenever Load gets a null set; '\r' is among them, so a CRLF line ends in a separator
// followed by the '\n' line break.
const char kDefaultSeparators[] = " =,\t\r";
} // namespace

// ---------------------------------------------------------------------------------------------
// Records

CControlFileValue::CControlFileValue(const char* pszText, int nLength)
    : m_pszText(CopyText(pszText, (size_t)nLength)), m_nLength(nLength)
{
}

CControlFileValue::~CControlFileValue()
{
    delete[] m_pszText;
}

// strtol stops at the first character that is not a digit, so "12px" gives 12 and "px" gives 0;
// results beyond int are clamped, so "99999999999" gives INT_MAX.
int CControlFileValue::TextToInt(const char* pszText)
{
    long nValue = strtol(pszText, nullptr, 10);
    if (nValue > INT_MAX)
        return INT_MAX;
    if (nValue < INT_MIN)
        return INT_MIN;
    return (int)nValue;
}

bool CControlFileValue::GetInt(int* pnOut) const
{
    *pnOut = TextToInt(m_pszText);
    return true;
}

CControlFileKey::CControlFileKey(const char* pszName) : m_pszName(CopyText(pszName))
{
}

CControlFileKey::~CControlFileKey()
{
    m_Values.DeleteAll();
    delete[] m_pszName;
}

CControlFileKey* CControlFileKey::FindNext() const
{
    // Starts at the following item, so it never returns this key; each repeated key line of a
    // section stays as its own key and is reached this way.
    return FindBraxItemByName(m_pNext, m_pszName);
}

CControlFileSection::CControlFileSection(const char* pszName) : m_pszName(CopyText(pszName))
{
}

CControlFileSection::~CControlFileSection()
{
    m_Keys.DeleteAll();
    delete[] m_pszName;
}

CControlFileKey* CControlFileSection::FindKey(const char* pszName) const
{
    return pszName ? FindBraxItemByName(m_Keys.GetFirst(), pszName) : m_Keys.GetFirst();
}

CControlFileDefine::CControlFileDefine(const char* pszName) : m_pszName(CopyText(pszName))
{
}

CControlFileDefine::~CControlFileDefine()
{
    delete[] m_pszName;
}

// ---------------------------------------------------------------------------------------------
// Manager

CControlFileMgr::CControlFileMgr()
    : m_pFile(nullptr),
      m_pszPath(nullptr),
      m_pszSeparators(nullptr),
      m_chLineBreak('\n'),
      m_chSectionOpen('['),
      m_chSectionClose(']'),
      m_chComment(';'),
      m_chQuote('"'),
      m_chDirective('#'),
      m_bLoaded(false),
      m_nLevels(0),
      m_nInactiveLevels(0)
{
}

// Delegates to the default constructor first so the parse runs on initialised members; the result
// of Load is dropped, so callers check IsLoaded.
CControlFileMgr::CControlFileMgr(const char* pszPath, const char* pszSeparators) : CControlFileMgr()
{
    Load(pszPath, pszSeparators);
}

CControlFileMgr::~CControlFileMgr()
{
    // Open is only called from Parse, which closes the file again before returning; this closes
    // one still open.
    if (m_pFile)
        fclose(m_pFile);
    Free();
    // Defines are deleted here rather than in Free, so they survive a failed or repeated Load.
    m_Defines.DeleteAll();
}

bool CControlFileMgr::Load(const char* pszPath, const char* pszSeparators)
{
    // Path and separators are replaced, but the sections of an earlier Load are kept and added to.
    delete[] m_pszPath;
    m_pszPath = CopyText(pszPath);
    delete[] m_pszSeparators;
    m_pszSeparators = CopyText(pszSeparators ? pszSeparators : kDefaultSeparators);

    m_chLineBreak = '\n';
    m_chSectionOpen = '[';
    m_chSectionClose = ']';
    m_chComment = ';';
    m_chQuote = '"';
    m_chDirective = '#';
    // Set before parsing so that Free, which does nothing unless loaded, tears down the partial
    // tree when Parse fails.
    m_bLoaded = true;

    if (!Parse(pszPath))
    {
        Free();
        return false;
    }
    return true;
}

void CControlFileMgr::Free()
{
    if (!m_bLoaded)
        return;
    delete[] m_pszPath;
    m_pszPath = nullptr;
    delete[] m_pszSeparators;
    m_pszSeparators = nullptr;
    m_Sections.DeleteAll();
    m_bLoaded = false;
}

CControlFileSection* CControlFileMgr::FindSection(const char* pszName) const
{
    // The first Parse on an empty tree adds the unnamed section first, so a null name gives that
    // section.
    return pszName ? FindBraxItemByName(m_Sections.GetFirst(), pszName) : m_Sections.GetFirst();
}

CControlFileKey* CControlFileMgr::FindKey(const char* pszSection, const char* pszKey) const
{
    CControlFileSection* pSection = FindSection(pszSection);
    return pSection ? pSection->FindKey(pszKey) : nullptr;
}

CControlFileValue* CControlFileMgr::FindFirstValue(const char* pszSection, const char* pszKey) const
{
    CControlFileKey* pKey = FindKey(pszSection, pszKey);
    return pKey ? pKey->GetFirstValue() : nullptr;
}

bool CControlFileMgr::GetInt(const char* pszSection, const char* pszKey, int* pnOut) const
{
    CControlFileValue* pValue = FindFirstValue(pszSection, pszKey);
    if (!pValue)
        return false;
    *pnOut = CControlFileValue::TextToInt(pValue->m_pszText);
    return true;
}

bool CControlFileMgr::GetFloat(const char* pszSection, const char* pszKey, float* pfOut) const
{
    double d;
    if (!GetDouble(pszSection, pszKey, &d))
        return false;
    *pfOut = (float)d;
    return true;
}

bool CControlFileMgr::GetDouble(const char* pszSection, const char* pszKey, double* pdOut) const
{
    CControlFileValue* pValue = FindFirstValue(pszSection, pszKey);
    if (!pValue)
        return false;
    *pdOut = atof(pValue->m_pszText);
    return true;
}

bool CControlFileMgr::GetString(const char* pszSection, const char* pszKey, char* pszBuffer,
                                int nSize) const
{
    CControlFileValue* pValue = FindFirstValue(pszSection, pszKey);
    if (!pValue)
        return false;
    if (pszBuffer && nSize > 0)
    {
        size_t nCopy = strlen(pValue->m_pszText);
        // Example: text "abcdef" with nSize 4 copies "abc" plus the terminator; the call is true
        // even when nothing is copied.
        if (nCopy > (size_t)(nSize - 1))
            nCopy = (size_t)(nSize - 1);
        memcpy(pszBuffer, pValue->m_pszText, nCopy);
        pszBuffer[nCopy] = '\0';
    }
    return true;
}

int CControlFileMgr::GetValueLength(const char* pszSection, const char* pszKey) const
{
    CControlFileValue* pValue = FindFirstValue(pszSection, pszKey);
    // m_nLength is the count ReadWord kept, at most 2047 for longer words.
    return pValue ? pValue->m_nLength : 0;
}

bool CControlFileMgr::AddDefine(const char* pszName)
{
    if (!pszName || !*pszName)
        return false;
    // Duplicate names are appended as well; IsDefined only needs one match.
    m_Defines.AddTail(new CControlFileDefine(pszName));
    return true;
}

bool CControlFileMgr::IsDefined(const char* pszName) const
{
    return pszName && *pszName && FindBraxItemByName(m_Defines.GetFirst(), pszName);
}

// ---------------------------------------------------------------------------------------------
// Disk source

bool CControlFileMgr::Open(const char* pszPath)
{
    if (!pszPath)
        return false;
    // Text mode; the parser pulls characters one at a time through fgetc.
    m_pFile = fopen(pszPath, "r");
    return m_pFile != nullptr;
}

void CControlFileMgr::Close()
{
    if (m_pFile)
        fclose(m_pFile);
    m_pFile = nullptr;
}

int CControlFileMgr::ReadChar()
{
    return m_pFile ? fgetc(m_pFile) : -1;
}

bool CControlFileMgr::AtEnd()
{
    // A read error ends the file as well, so that a failing device cannot keep the parser
    // reading forever.
    return !m_pFile || feof(m_pFile) || ferror(m_pFile);
}

bool CControlFileMgr::ReadFailed()
{
    return m_pFile && ferror(m_pFile);
}

// ---------------------------------------------------------------------------------------------
// Parser

bool CControlFileMgr::IsSeparator(int c) const
{
    // A NUL byte always splits words. The c > 0 test keeps -1 out of strchr, where it would
    // convert to a char and could match a separator byte.
    if (c == 0)
        return true;
    return m_pszSeparators && c > 0 && strchr(m_pszSeparators, c) != nullptr;
}

int CControlFileMgr::ReadCharOrEnd()
{
    int c = ReadChar();
    // The character only counts when the read did not go past the end, so every source reports the
    // end as -1.
    return AtEnd() ? -1 : c;
}

int CControlFileMgr::ReadWord(char* pszWord, int* pnLength)
{
    // Appends after the *pnLength characters already stored, so callers can put the first
    // character in themselves.
    int n = *pnLength;
    int c;
    for (;;)
    {
        c = ReadCharOrEnd();
        if (c == -1 || IsLineBreak(c) || IsSeparator(c))
            break;
        // Overlong words are cut, but the rest is still consumed up to its separator so the next
        // word starts in the right place.
        if (n < kWordSize - 1)
            pszWord[n++] = (char)c;
    }
    pszWord[n] = '\0';
    *pnLength = n;
    return c;
}

void CControlFileMgr::SkipLine()
{
    for (;;)
    {
        int c = ReadChar();
        if (AtEnd() || IsLineBreak(c))
            return;
    }
}

bool CControlFileMgr::Parse(const char* pszPath)
{
    if (!Open(pszPath))
        return false;

    // Directive nesting does not carry over from one Load to the next.
    m_nLevels = 0;
    m_nInactiveLevels = 0;

    // Every parse starts in the unnamed section. A second Load continues the unnamed section
    // of the first, so that its keys stay reachable through FindSection(null).
    CControlFileSection* pCurrent = FindSection("");
    if (!pCurrent)
    {
        pCurrent = new CControlFileSection("");
        m_Sections.AddTail(pCurrent);
    }

    for (;;)
    {
        int c = ReadChar();
        if (AtEnd())
            break;
        if (IsLineBreak(c) || IsSeparator(c))
            continue;
        if (c == m_chComment)
        {
            SkipLine();
            continue;
        }
        // Directives are handled before the inactive check, so an #else or #endif inside a skipped
        // block is still seen and can end it; comments are dropped either way.
        if (c == m_chDirective)
        {
            ParseDirective();
            continue;
        }
        // Any inactive level skips the line, section headers included, so a skipped '[name]'
        // leaves the current section as it is.
        if (m_nInactiveLevels > 0)
        {
            SkipLine();
            continue;
        }
        if (c == m_chSectionOpen)
        {
            pCurrent = ParseSectionHeader();
            continue;
        }
        // Anything else starts a key, with c as the first letter of its name.
        ParseKeyLine(c, pCurrent);
    }

    // A read error (a folder opened as a file, a failing device) ends the parse like the end
    // of the file, but the load is reported as failed rather than as an empty file.
    bool bFailed = ReadFailed();
    // The source is closed whether or not the read failed.
    Close();
    return !bFailed;
}

CControlFileSection* CControlFileMgr::ParseSectionHeader()
{
    int n = 0;
    for (;;)
    {
        // Separators are kept in the name, so '[ a ]' names the section ' a '; a line break or the
        // end also closes the name.
        int c = ReadChar();
        if (AtEnd() || c == m_chSectionClose || IsLineBreak(c))
            break;
        if (n < kWordSize - 1)
            m_szWord[n++] = (char)c;
    }
    m_szWord[n] = '\0';

    // A repeated header reopens the existing section, so its keys collect in one place.
    CControlFileSection* pSection = FindSection(m_szWord);
    if (!pSection)
    {
        pSection = new CControlFileSection(m_szWord);
        m_Sections.AddTail(pSection);
    }
    return pSection;
}

void CControlFileMgr::ParseKeyLine(int cFirst, CControlFileSection* pSection)
{
    // Parse already consumed the first character, so it goes into the buffer and ReadWord
    // continues after it.
    m_szWord[0] = (char)cFirst;
    int n = 1;
    int cEnd = ReadWord(m_szWord, &n);

    // The key is added even when the line carries no values.
    CControlFileKey* pKey = new CControlFileKey(m_szWord);
    pSection->AddKey(pKey);
    // With the default separators, "size = 10, 20" gives key "size" with values "10" and "20",
    // since ' ', '=' and ',' are all skipped between words.
    if (cEnd < 0 || IsLineBreak(cEnd))
        return;

    for (;;)
    {
        int c;
        for (;;)
        {
            c = ReadChar();
            if (AtEnd() || IsLineBreak(c))
                return;
            if (!IsSeparator(c))
                break;
        }
        // ';' only starts a comment at the beginning of a value; inside a word such as "a;b" it is
        // kept.
        if (c == m_chComment)
        {
            SkipLine();
            return;
        }
        m_szWord[0] = (char)c;
        n = 1;
        cEnd = ReadWord(m_szWord, &n);
        pKey->AddValue(new CControlFileValue(m_szWord, n));
        if (cEnd < 0 || IsLineBreak(cEnd))
            return;
    }
}

void CControlFileMgr::ParseDirective()
{
    int nWord = 0;
    // The directive name starts right after '#', so "# ifdef X" gives an empty name and the line
    // is ignored.
    int cEnd = ReadWord(m_szWord, &nWord);
    m_szArg[0] = '\0';

    if (cEnd >= 0 && !IsLineBreak(cEnd))
    {
        int c;
        do
            c = ReadCharOrEnd();
        while (c != -1 && !IsLineBreak(c) && IsSeparator(c));
        // A directive with no argument leaves m_szArg empty; anything after the argument is
        // skipped to the end of the line.
        if (c >= 0 && !IsLineBreak(c))
        {
            m_szArg[0] = (char)c;
            int nArg = 1;
            cEnd = ReadWord(m_szArg, &nArg);
            if (cEnd >= 0 && !IsLineBreak(cEnd))
                SkipLine();
        }
    }

    // Names compare ignoring case; any other name does nothing once its line has been consumed.
    bool bIfdef = strcasecmp(m_szWord, "ifdef") == 0;
    bool bIfndef = strcasecmp(m_szWord, "ifndef") == 0;
    if (bIfdef || bIfndef)
    {
        // Keeps the push within the 1024 entries of m_abLevelActive.
        if (m_nLevels >= kMaxLevels)
            return;
        // An empty argument counts as not defined, so a bare #ifdef is inactive and a bare #ifndef
        // active.
        bool bDefined = m_szArg[0] != '\0' && IsDefined(m_szArg);
        bool bActive = bIfdef ? bDefined : !bDefined;
        m_abLevelActive[m_nLevels++] = bActive;
        if (!bActive)
            m_nInactiveLevels++;
    }
    else if (strcasecmp(m_szWord, "else") == 0)
    {
        // An #else with no open level is ignored.
        if (m_nLevels == 0)
            return;
        bool& bActive = m_abLevelActive[m_nLevels - 1];
        // Example: #ifdef X with X undefined pushes false (count 1); #else flips it to true (count
        // 0). Nested inside a skipped block the count goes from 2 to 1, so the lines stay skipped.
        bActive = !bActive;
        m_nInactiveLevels += bActive ? -1 : 1;
    }
    else if (strcasecmp(m_szWord, "endif") == 0)
    {
        if (m_nLevels == 0)
            return;
        // The count only drops when the level being popped was inactive.
        if (!m_abLevelActive[--m_nLevels])
            m_nInactiveLevels--;
    }
}
