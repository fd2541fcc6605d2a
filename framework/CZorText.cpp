/*
 * Keeps the renderer's font registry. Init stores the info set and font source, normalises the
 * font folder and, when asked, runs LoadFontsFromInfoFile twice, default fonts first. Each font
 * that loads goes through AddFont, which builds the path, reads the file from the font source or
 * from disk, names the font and appends a CZorTextFont to m_Fonts. FindFont and TextOfId serve the
 * draw operations by font name and by text id, and Term and the destructor release every entry.
 */
#include "framework/CZorText.h"

#include "data/CZorInfo.h"
#include "framework/CZorFont.h"
#include "framework/CZorTextFont.h"
#include "lib/ZorStd/ZorString.h"
#include "platform/CZorLogSink.h"
#include "rez/CZorRez.h"

#include <cstring>

const char* const CZorText::kSystemFontFolder = "c:\\windows\\fonts\\";
const char* const CZorText::kHostFontFolder = "/usr/share/fonts/truetype/dejavu/";

namespace
{
// Folds only ASCII A to Z and returns the difference of the first folded bytes that differ, or 0
// when both strings end together; "Arial" and "ARIAL" give 0.
int CompareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        int ca = (unsigned char)*a, cb = (unsigned char)*b;
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

// A flag of a font element: true only for the value "true" in any case.
bool FlagOf(CZorInfoElem* pElem, const char* pszName)
{
    const char* pszValue = pElem->GetParamString(pszName, nullptr);
    return pszValue && CompareTrimmed(pszValue, "true", true) == 0;
}

// The folder names the game's system fonts: the given one, with or without its last backslash.
bool IsSystemFontFolder(const char* pszFolder)
{
    // n counts the trailing backslash, so the n - 1 length test accepts the same folder without
    // it, still ignoring case.
    size_t n = strlen(CZorText::kSystemFontFolder);
    return CompareNoCase(pszFolder, CZorText::kSystemFontFolder) == 0 ||
           (strlen(pszFolder) == n - 1 && CompareNoCase(pszFolder, "c:\\windows\\fonts") == 0);
}
} // namespace

CZorText::CZorText()
    : m_pInfo(nullptr), m_pFontSource(nullptr), m_pDefaultFont(nullptr), m_pszFontFolder(nullptr),
      m_bInitialised(false), m_pLog(nullptr)
{
}

// Delegating first leaves every member null or false, which Init expects from an object that was
// never initialised.
CZorText::CZorText(CZorInfo* pInfo, CZorRez* pFontSource, const char* pszFontFolder, bool bLoadFonts) : CZorText()
{
    Init(pInfo, pFontSource, pszFontFolder, bLoadFonts);
}

CZorText::~CZorText()
{
    Term();
    // Fonts added without Init go as well.
    ReleaseFonts();
    delete[] m_pszFontFolder;
}

bool CZorText::Init(CZorInfo* pInfo, CZorRez* pFontSource, const char* pszFontFolder, bool bLoadFonts)
{
    if (m_bInitialised)
        return false;
    m_pInfo = pInfo;
    m_pFontSource = pFontSource;
    m_pDefaultFont = nullptr;
    delete[] m_pszFontFolder;
    m_pszFontFolder = nullptr;
    if (pszFontFolder)
    {
        // "C:\Windows\Fonts", with or without its last backslash, is replaced by kHostFontFolder;
        // that folder ends in '/', so no backslash is added to it.
        const char* pszFolder = IsSystemFontFolder(pszFontFolder) ? kHostFontFolder : pszFontFolder;
        size_t n = strlen(pszFolder);
        bool bEnds = n > 0 && (pszFolder[n - 1] == '\\' || pszFolder[n - 1] == '/');
        // n + 2 leaves room for an added backslash and the terminator: "fonts" (5 characters) gets
        // 7 bytes and becomes "fonts\".
        m_pszFontFolder = new char[n + 2];
        memcpy(m_pszFontFolder, pszFolder, n);
        if (!bEnds)
            m_pszFontFolder[n++] = '\\';
        m_pszFontFolder[n] = '\0';
    }
    if (bLoadFonts)
    {
        // Defaults load first so that a default-flagged font claims m_pDefaultFont; the second
        // pass only fills it while it is still null. The results of both passes are ignored.
        LoadFontsFromInfoFile(true);
        LoadFontsFromInfoFile(false);
    }
    m_bInitialised = true;
    return true;
}

bool CZorText::IsSafeFontFileName(const char* pszFile)
{
    // Only the bare name is checked. "a..b.ttf" is refused as well as "../x.ttf".
    return pszFile && pszFile[0] && !strchr(pszFile, '/') && !strchr(pszFile, '\\') && !strstr(pszFile, "..");
}

bool CZorText::LoadFontsFromInfoFile(bool bLoadDefaultFonts)
{
    if (m_pLog)
        m_pLog->Printf("CZorText::LoadFontsFromInfoFile bLoadDefaultFonts = %i\n", bLoadDefaultFonts ? 1 : 0);
    // Without an info set there is nothing to load, and that counts as success.
    if (!m_pInfo)
        return true;
    CZorInfoType* pType = m_pInfo->FindType("font");
    if (!pType || !pType->GetFirstElement())
        return false;
    for (CZorInfoElem* pElem = pType->GetFirstElement(); pElem; pElem = pElem->Next())
    {
        const char* pszName = pElem->GetParamString("name", nullptr);
        const char* pszFile = pElem->GetParamString("file", nullptr);
        int nIndex = pElem->GetParamInt("index", 0);
        int nGamma = pElem->GetParamInt("gamma", CZorFont::kDefaultGamma);
        bool bSystem = FlagOf(pElem, "system");
        bool bDefault = FlagOf(pElem, "default");
        bool bWrap = FlagOf(pElem, "wrap_on_chars");
        if (m_pLog)
            m_pLog->Printf("CZorText::LoadFontsFromInfoFile attempting to load font file %s\n",
                           pszName ? pszName : "");
        // Elements without "file", and those that belong to the other pass, are skipped; the
        // attempt message above has still been logged for them.
        if (!pszFile || bDefault != bLoadDefaultFonts)
            continue;
        // A refused file name is handled like a failed load, so it is logged and may fall back to
        // "altfile".
        CZorTextFont* pFont = IsSafeFontFileName(pszFile)
                                  ? AddFont(pszFile, pszName, bSystem, nIndex, false, bWrap, nGamma)
                                  : nullptr;
        if (pFont)
        {
            // In the default pass each default font that loads replaces the last one, so the last
            // to load wins. In the other pass only the first font that loads fills an empty
            // default.
            if (bDefault || !m_pDefaultFont)
                m_pDefaultFont = pFont;
            continue;
        }
        if (m_pLog)
            m_pLog->Printf("failed to load font %s\n", pszFile);
        const char* pszAltFile = pElem->GetParamString("altfile", nullptr);
        // The alt file is tried only in the non-default pass. It takes "altname" (or the element's
        // name), "altsystem" and the default gamma instead of the element's gamma.
        if (bLoadDefaultFonts || !pszAltFile || !IsSafeFontFileName(pszAltFile))
            continue;
        const char* pszAltName = pElem->GetParamString("altname", pszName);
        pFont = AddFont(pszAltFile, pszAltName, FlagOf(pElem, "altsystem"), nIndex, false, bWrap,
                        CZorFont::kDefaultGamma);
        if (pFont && !m_pDefaultFont)
            m_pDefaultFont = pFont;
    }
    return true;
}

CZorTextFont* CZorText::AddFont(const char* pszFile, const char* pszName, bool bSystem, int nFaceIndex,
                                bool bFromDisk, bool bWrapOnChars, int nGamma)
{
    if (!pszFile)
        return nullptr;
    // Only system fonts get the folder prefix, and system fonts always load from disk.
    size_t nFolder = (bSystem && m_pszFontFolder) ? strlen(m_pszFontFolder) : 0;
    size_t nFile = strlen(pszFile);
    char* pszPath = new char[nFolder + nFile + 1];
    if (nFolder)
        memcpy(pszPath, m_pszFontFolder, nFolder);
    memcpy(pszPath + nFolder, pszFile, nFile + 1);

    CZorFont* pFont = new CZorFont;
    pFont->SetLog(m_pLog);
    BYTE* pData = nullptr;
    bool bLoaded = false;
    if (!bFromDisk && m_pFontSource && !bSystem)
    {
        void* pBuffer = nullptr;
        DWORD dwSize = (DWORD)-1;
        // A read that succeeds but returns no bytes is treated as a failure. Bytes that do load
        // stay with the entry, because the face reads from them.
        if (m_pFontSource->ReadFile(pszPath, &pBuffer, &dwSize, nullptr, nullptr) && pBuffer && dwSize >= 1)
        {
            pData = (BYTE*)pBuffer;
            bLoaded = pFont->LoadFromMemory(pData, (long)dwSize, nFaceIndex, nGamma);
        }
        else
        {
            delete[] (BYTE*)pBuffer;
        }
    }
    else
    {
        bLoaded = pFont->LoadFromFile(pszPath, nFaceIndex, nGamma);
    }
    delete[] pszPath;
    // The font is deleted before the bytes it may read from.
    if (!bLoaded)
    {
        delete pFont;
        delete[] pData;
        return nullptr;
    }

    bool bOwnsName = false;
    // A font without a name is named from its face, family then a space then style: "Sans" and
    // "Bold" give "Sans Bold". The entry owns that string.
    if (!pszName)
    {
        const char* pszFamily = pFont->GetFamilyName();
        const char* pszStyle = pFont->GetStyleName();
        size_t nFamily = strlen(pszFamily), nStyle = pszStyle ? strlen(pszStyle) : 0;
        char* pszComposed = new char[nFamily + nStyle + 2];
        memcpy(pszComposed, pszFamily, nFamily + 1);
        if (pszStyle)
        {
            pszComposed[nFamily] = ' ';
            memcpy(pszComposed + nFamily + 1, pszStyle, nStyle + 1);
        }
        pszName = pszComposed;
        bOwnsName = true;
    }
    CZorTextFont* pEntry = new CZorTextFont(pszName, pFont, bOwnsName, pData, bWrapOnChars);
    // Appending keeps load order, so FindFont returns the earliest of several fonts with the same
    // name.
    m_Fonts.AddTail(pEntry);
    return pEntry;
}

CZorTextFont* CZorText::FindFont(const char* pszName) const
{
    if (!pszName)
        return nullptr;
    for (CZorTextFont* pFont = GetFirstFont(); pFont; pFont = pFont->Next())
    {
        if (CompareNoCase(pFont->GetName(), pszName) == 0)
            return pFont;
    }
    return nullptr;
}

// Does nothing before Init. The info set and font source pointers stay until the next Init
// replaces them.
void CZorText::Term()
{
    if (!m_bInitialised)
        return;
    ReleaseFonts();
    delete[] m_pszFontFolder;
    m_pszFontFolder = nullptr;
    m_bInitialised = false;
}

void CZorText::ReleaseFonts()
{
    // Each entry is unlinked before it is deleted; deleting it frees its font and font bytes.
    while (CZorTextFont* pFont = GetFirstFont())
    {
        m_Fonts.Remove(pFont);
        delete pFont;
    }
    // The default pointed into the list, so it must not outlive the entries.
    m_pDefaultFont = nullptr;
}

const char* CZorText::TextOfId(const char* pszTextId) const
{
    if (!m_pInfo || !pszTextId)
        return nullptr;
    // Null when no text matches; the text-id draw forms then return false without drawing.
    return m_pInfo->GetString("text", "id", pszTextId, "val", nullptr, true);
}
