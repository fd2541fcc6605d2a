/*
 * Parses a line-based text format into DIALOGTEMPLATE records held in m_Templates. A line "dialog
 * name width height title" opens a template, lines "kind id left top right bottom title" with
 * optional group= and sig= options add its controls, and "end" closes it; blank lines and lines
 * whose first non-blank is # are skipped. LoadText parses into a local array and replaces the
 * stored templates only when the whole text is valid, so a failed load keeps the old set and
 * reports the first bad line. LoadFile reads a whole file and hands it to LoadText.
 */
#include "platform/CDialogTemplates.h"

#include "platform/CFile.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Coordinates and sizes stay within this.
const long kMaxCoordinate = 4096;
// Ten tokens leave room for a control line's seven fixed tokens and its options; a longer line
// fails to tokenise.
const int kMaxTokens = 10;
// A token holds as many bytes as a title field, so strcpy of a title token into szTitle always
// fits.
const int kMaxToken = kMaxDialogText;

struct Line
{
    int nTokens;
    char aToken[kMaxTokens][kMaxToken + 1];
};

// Splits one line into blank-separated tokens; "..." keeps blanks, with \" and \\ inside.
bool Tokenise(const char* p, const char* pEnd, Line& line)
{
    line.nTokens = 0;
    while (p < pEnd)
    {
        while (p < pEnd && (*p == ' ' || *p == '\t' || *p == '\r'))
            ++p;
        if (p >= pEnd)
            break;
        // An extra token fails the whole line rather than being dropped.
        if (line.nTokens == kMaxTokens)
            return false;
        char* pOut = line.aToken[line.nTokens++];
        int n = 0;
        if (*p == '"')
        {
            ++p;
            for (;;)
            {
                if (p >= pEnd)
                    return false; // unterminated
                char c = *p++;
                if (c == '"')
                    break;
                if (c == '\\' && p < pEnd)
                    c = *p++;
                if (n == kMaxToken)
                    return false;
                pOut[n++] = c;
            }
            // The closing quote must be followed by a blank or the line's end, so "a"b is
            // rejected.
            if (p < pEnd && *p != ' ' && *p != '\t' && *p != '\r')
                return false;
        }
        else
        {
            while (p < pEnd && *p != ' ' && *p != '\t' && *p != '\r')
            {
                if (n == kMaxToken)
                    return false;
                pOut[n++] = *p++;
            }
        }
        pOut[n] = '\0';
    }
    return true;
}

bool ToInt(const char* psz, long nMin, long nMax, int* pn)
{
    char* pEnd = nullptr;
    long v = strtol(psz, &pEnd, 10);
    // Rejects an empty token, trailing characters such as "12x" and values outside [nMin, nMax];
    // an overflowing number comes back as LONG_MAX or LONG_MIN and so fails the range.
    if (!*psz || *pEnd || v < nMin || v > nMax)
        return false;
    *pn = (int)v;
    return true;
}

bool KindOf(const char* psz, EDialogControlKind* pKind)
{
    static const struct
    {
        const char* name;
        EDialogControlKind kind;
    } kinds[] = {{"button", DLGCTL_BUTTON}, {"checkbox", DLGCTL_CHECKBOX}, {"radio", DLGCTL_RADIO},
                 {"text", DLGCTL_TEXT},     {"label", DLGCTL_LABEL}};
    for (const auto& k : kinds)
    {
        if (strcmp(psz, k.name) == 0)
        {
            *pKind = k.kind;
            return true;
        }
    }
    return false;
}

// One control line; false when it is malformed.
bool ParseControl(const Line& line, DIALOGTEMPLATE* pTmpl)
{
    // The seven fixed tokens are kind, id, left, top, right, bottom and title; a template that
    // already holds kMaxDialogControls takes no more.
    if (line.nTokens < 7 || pTmpl->nControls == kMaxDialogControls)
        return false;
    DIALOGCONTROLDEF def;
    memset(&def, 0, sizeof(def));
    int l, t, r, b;
    // Coordinates must lie in 0 to 4096, and r <= l or b <= t rejects empty and inverted
    // rectangles.
    if (!KindOf(line.aToken[0], &def.eKind) || !ToInt(line.aToken[1], -32768, 32767, &def.nId) ||
        !ToInt(line.aToken[2], 0, kMaxCoordinate, &l) || !ToInt(line.aToken[3], 0, kMaxCoordinate, &t) ||
        !ToInt(line.aToken[4], 0, kMaxCoordinate, &r) || !ToInt(line.aToken[5], 0, kMaxCoordinate, &b) || r <= l ||
        b <= t)
        return false;
    def.rc.left = l;
    def.rc.top = t;
    def.rc.right = r;
    def.rc.bottom = b;
    strcpy(def.szTitle, line.aToken[6]);
    for (int i = 7; i < line.nTokens; ++i)
    {
        const char* p = line.aToken[i];
        if (strncmp(p, "group=", 6) == 0)
        {
            if (!ToInt(p + 6, 0, 1000, &def.nGroup))
                return false;
        }
        else if (strncmp(p, "sig=", 4) == 0 && strlen(p + 4) == 4)
        {
            // The option must have exactly four bytes after "sig="; with "sig=1111" the control
            // matches LookupControl's "1111" signature.
            def.dwSignature = DLG_SIGNATURE((BYTE)p[4], (BYTE)p[5], (BYTE)p[6], (BYTE)p[7]);
        }
        else
        {
            return false;
        }
    }
    // Only the pair of id and signature must be unique, so one id may appear once per signature.
    for (int i = 0; i < pTmpl->nControls; ++i)
    {
        if (pTmpl->aControls[i].nId == def.nId && pTmpl->aControls[i].dwSignature == def.dwSignature)
            return false; // ids are unique per signature
    }
    pTmpl->aControls[pTmpl->nControls++] = def;
    return true;
}

// The array holds DIALOGTEMPLATE pointers made with new in LoadText; the cast makes delete free
// them as that type.
void FreeAll(CPtrArray& arr)
{
    for (int i = 0; i < arr.GetSize(); ++i)
        delete (DIALOGTEMPLATE*)arr.GetAt(i);
    arr.RemoveAll();
}
} // namespace

void CDialogTemplates::Clear()
{
    FreeAll(m_Templates);
}

const DIALOGTEMPLATE* CDialogTemplates::Find(const char* pszName) const
{
    if (!pszName)
        return nullptr;
    for (int i = 0; i < m_Templates.GetSize(); ++i)
    {
        const DIALOGTEMPLATE* p = (const DIALOGTEMPLATE*)m_Templates.GetAt(i);
        if (strcmp(p->szName, pszName) == 0)
            return p;
    }
    return nullptr;
}

bool CDialogTemplates::LoadText(const char* pText, int nLength, int* pnErrorLine)
{
    CPtrArray loaded;
    DIALOGTEMPLATE* pOpen = nullptr;
    // One Line of ten 256-byte tokens is allocated once and reused for every line.
    Line* pLine = new Line;
    int nLine = 0, nError = 0;
    // A null text or a length of zero or less parses as empty.
    const int nTotal = pText && nLength > 0 ? nLength : 0;
    int nPos = 0;
    while (nPos < nTotal && !nError)
    {
        ++nLine;
        const char* p = pText + nPos;
        int nStop = nPos;
        bool bNul = false;
        // A line ends at '\n' or at the buffer's end, and Tokenise treats '\r' as a blank, so CRLF
        // text parses too. An embedded NUL fails a non-comment line, since tokens are C strings.
        while (nStop < nTotal && pText[nStop] != '\n')
            bNul |= pText[nStop++] == '\0';
        const char* pStop = pText + nStop;
        const char* q = p;
        while (q < pStop && (*q == ' ' || *q == '\t'))
            ++q;
        // Only a # as the first non-blank makes a comment; a comment line is skipped even if it
        // holds a NUL.
        bool bComment = q < pStop && *q == '#';
        if (!bComment && (bNul || !Tokenise(p, pStop, *pLine)))
            nError = nLine;
        else if (!bComment && pLine->nTokens > 0)
        {
            const char* pszKey = pLine->aToken[0];
            if (strcmp(pszKey, "dialog") == 0)
            {
                int w = 0, h = 0;
                // Fails for a dialog line inside an open template, a token count other than five,
                // an empty name or one over kMaxDialogName bytes, or a width or height outside 1
                // to 4096.
                if (pOpen || pLine->nTokens != 5 || strlen(pLine->aToken[1]) > kMaxDialogName ||
                    !pLine->aToken[1][0] || !ToInt(pLine->aToken[2], 1, kMaxCoordinate, &w) ||
                    !ToInt(pLine->aToken[3], 1, kMaxCoordinate, &h))
                {
                    nError = nLine;
                }
                else
                {
                    for (int i = 0; i < loaded.GetSize() && !nError; ++i)
                        nError = strcmp(((DIALOGTEMPLATE*)loaded.GetAt(i))->szName, pLine->aToken[1]) ? 0 : nLine;
                    if (!nError)
                    {
                        pOpen = new DIALOGTEMPLATE;
                        memset(pOpen, 0, sizeof(*pOpen));
                        strcpy(pOpen->szName, pLine->aToken[1]);
                        strcpy(pOpen->szTitle, pLine->aToken[4]);
                        pOpen->nWidth = w;
                        pOpen->nHeight = h;
                    }
                }
            }
            else if (strcmp(pszKey, "end") == 0)
            {
                if (!pOpen || pLine->nTokens != 1)
                    nError = nLine;
                else
                {
                    loaded.Add(pOpen);
                    pOpen = nullptr;
                }
            }
            else if (!pOpen || !ParseControl(*pLine, pOpen))
            {
                nError = nLine;
            }
        }
        // Steps past the '\n'; after a last line with no newline nPos passes nTotal and the loop
        // ends.
        nPos = nStop + 1;
    }
    if (!nError && pOpen)
        nError = nLine > 0 ? nLine : 1; // a template left open
    // The template still in progress is freed on every path; finished ones are in loaded.
    delete pOpen;
    delete pLine;
    if (nError || !pText)
    {
        FreeAll(loaded);
        if (pnErrorLine)
            *pnErrorLine = pText ? nError : 0;
        return false;
    }
    // The old templates are freed only now, once the whole text parsed; on success LoadText does
    // not write *pnErrorLine, which LoadFile sets to 0 beforehand.
    Clear();
    for (int i = 0; i < loaded.GetSize(); ++i)
        m_Templates.Add(loaded.GetAt(i));
    loaded.RemoveAll();
    return true;
}

bool CDialogTemplates::LoadFile(const char* pszPath, int* pnErrorLine)
{
    if (pnErrorLine)
        *pnErrorLine = 0;
    CFile file;
    if (!pszPath || !file.Open(pszPath, CFile::modeRead))
        return false;
    LONG nSize = file.GetLength();
    // Sizes above kMaxFileSize are refused before any allocation.
    if (nSize < 0 || nSize > kMaxFileSize)
        return false;
    char* pData = new char[(size_t)nSize + 1];
    UINT nRead = file.Read(pData, (UINT)nSize);
    // LoadText works by length; the extra byte only terminates the buffer.
    pData[nSize] = '\0';
    // A short read fails without parsing, so the stored templates stay as they were.
    bool bOk = (LONG)nRead == nSize && LoadText(pData, (int)nSize, pnErrorLine);
    delete[] pData;
    return bOk;
}
