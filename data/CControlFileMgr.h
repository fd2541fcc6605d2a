// Control files: sections in brackets, lines of a key and value words split by a set of
// separator characters, ';' comments and '#' ifdef/ifndef/else/endif directives. The manager
// reads a file into a tree of sections, keys and values that it owns, and answers queries.
// Subclasses supply other sources (CControlFileBufferMgr reads memory). One thread at a time.
#pragma once

#include <cstdio>

#include "data/CBraxBaseListItem.h"

class CControlFileValue : public CBraxBaseListItem<CControlFileValue>
{
public:
    CControlFileValue(const char* pszText, int nLength);
    ~CControlFileValue();

    // Stores atoi of the text; always true.
    bool GetInt(int* pnOut) const;
    // atoi as the files expect it: leading blanks, a sign and decimal digits; text past the
    // 32-bit range is held at the nearest limit; 0 when nothing converts.
    static int TextToInt(const char* pszText);
    int GetLength() const { return m_nLength; }

    char* m_pszText;
    int m_nLength;

private:
    CControlFileValue(const CControlFileValue&) = delete;
    CControlFileValue& operator=(const CControlFileValue&) = delete;
};

class CControlFileKey : public CBraxBaseListItem<CControlFileKey>
{
public:
    explicit CControlFileKey(const char* pszName);
    ~CControlFileKey();

    CControlFileValue* GetFirstValue() const { return m_Values.GetFirst(); }
    // The next key of this section with this key's name (ignoring case), or null.
    CControlFileKey* FindNext() const;
    void AddValue(CControlFileValue* pValue) { m_Values.AddTail(pValue); }

    char* m_pszName;
    CBraxBaseList<CControlFileValue> m_Values;

private:
    CControlFileKey(const CControlFileKey&) = delete;
    CControlFileKey& operator=(const CControlFileKey&) = delete;
};

class CControlFileSection : public CBraxBaseListItem<CControlFileSection>
{
public:
    explicit CControlFileSection(const char* pszName);
    ~CControlFileSection();

    // The first key of that name (ignoring case); the first key of all for a null name.
    CControlFileKey* FindKey(const char* pszName) const;
    void AddKey(CControlFileKey* pKey) { m_Keys.AddTail(pKey); }

    char* m_pszName;
    CBraxBaseList<CControlFileKey> m_Keys;

private:
    CControlFileSection(const CControlFileSection&) = delete;
    CControlFileSection& operator=(const CControlFileSection&) = delete;
};

class CControlFileDefine : public CBraxBaseListItem<CControlFileDefine>
{
public:
    explicit CControlFileDefine(const char* pszName);
    ~CControlFileDefine();

    char* m_pszName;

private:
    CControlFileDefine(const CControlFileDefine&) = delete;
    CControlFileDefine& operator=(const CControlFileDefine&) = delete;
};

class CControlFileMgr
{
public:
    CControlFileMgr();
    // Constructs and loads at once; see Load.
    CControlFileMgr(const char* pszPath, const char* pszSeparators);
    virtual ~CControlFileMgr();

    // Parses the source into the tree, adding to what an earlier Load left. A null separator
    // set selects the default " =,\t\r". False only when the source cannot be opened; the
    // whole tree is then freed.
    bool Load(const char* pszPath, const char* pszSeparators);
    // Deletes path, separators, sections, keys and values (not the defines); only when loaded.
    void Free();

    // The first section of that name (ignoring case); the unnamed first section for null.
    CControlFileSection* FindSection(const char* pszName) const;
    // A null key name selects the section's first key.
    CControlFileKey* FindKey(const char* pszSection, const char* pszKey) const;
    // Each false (out value untouched) when the key or its first value is missing.
    bool GetInt(const char* pszSection, const char* pszKey, int* pnOut) const;
    bool GetFloat(const char* pszSection, const char* pszKey, float* pfOut) const;
    bool GetDouble(const char* pszSection, const char* pszKey, double* pdOut) const;
    // Copies at most nSize - 1 characters and always terminates (nothing when nSize < 1).
    bool GetString(const char* pszSection, const char* pszKey, char* pszBuffer, int nSize) const;
    int GetValueLength(const char* pszSection, const char* pszKey) const;

    // Defines steer ifdef/ifndef; add them before Load. False for a null or empty name.
    bool AddDefine(const char* pszName);
    bool IsDefined(const char* pszName) const;

    bool IsLoaded() const { return m_bLoaded; }
    CControlFileSection* GetFirstSection() const { return m_Sections.GetFirst(); }

protected:
    // The source the parser reads through. ReadChar answers -1 past the end; AtEnd tells
    // whether the last read went past the end.
    virtual bool Open(const char* pszPath);
    virtual void Close();
    virtual int ReadChar();
    virtual bool AtEnd();
    // True when the source stopped on a read error rather than at its end.
    virtual bool ReadFailed();

private:
    enum { kWordSize = 2048, kMaxLevels = 1024 };

    // The first value of the key FindKey finds, or null.
    CControlFileValue* FindFirstValue(const char* pszSection, const char* pszKey) const;
    bool Parse(const char* pszPath);
    bool IsSeparator(int c) const;
    bool IsLineBreak(int c) const { return c == m_chLineBreak; }
    // The next character of the source, or -1 once it is past its end.
    int ReadCharOrEnd();
    // Reads characters into the word buffer up to a separator or line break, which is consumed
    // and returned (-1 at the end of the source). Characters past 2047 are dropped.
    int ReadWord(char* pszWord, int* pnLength);
    // Skips up to and including the next line break or the end.
    void SkipLine();
    void ParseDirective();
    void ParseKeyLine(int cFirst, CControlFileSection* pSection);
    CControlFileSection* ParseSectionHeader();

    CControlFileMgr(const CControlFileMgr&) = delete;
    CControlFileMgr& operator=(const CControlFileMgr&) = delete;

    FILE* m_pFile;
    char* m_pszPath;
    char* m_pszSeparators;
    char m_chLineBreak;
    char m_chSectionOpen;
    char m_chSectionClose;
    char m_chComment;
    char m_chQuote;
    char m_chDirective;
    CBraxBaseList<CControlFileSection> m_Sections;
    CBraxBaseList<CControlFileDefine> m_Defines;
    bool m_bLoaded;

    // Parser state while Parse runs.
    int m_nLevels;
    int m_nInactiveLevels;
    bool m_abLevelActive[kMaxLevels];
    char m_szWord[kWordSize];
    char m_szArg[kWordSize];
};
