// One entry of the font registry: a loaded font under a name, with the font file's bytes
// when the face reads from memory. Owns the font and those bytes, and the name only when
// the registry composed it (otherwise the name points into the info file set, which must
// outlive the entry). Main thread only.
#pragma once

#include "lib/ZorStd/CZorBaseList.h"
#include "platform/WinTypes.h"

class CZorFont;

class CZorTextFont : public CZorBaseListElem
{
public:
    // Takes over pFont, pFontData (array delete) and, with bOwnsName, pszName (array delete).
    CZorTextFont(const char* pszName, CZorFont* pFont, bool bOwnsName, BYTE* pFontData, bool bWrapOnChars);
    // Deletes the font (unloading it) before the bytes its face reads from.
    ~CZorTextFont();

    CZorTextFont* Next() const { return static_cast<CZorTextFont*>(m_pNext); }
    const char* GetName() const { return m_pszName; }
    CZorFont* GetFont() const { return m_pFont; }
    bool GetWrapOnChars() const { return m_bWrapOnChars; }

private:
    CZorTextFont(const CZorTextFont&) = delete;
    CZorTextFont& operator=(const CZorTextFont&) = delete;

    const char* m_pszName;
    CZorFont* m_pFont;
    bool m_bOwnsName;
    BYTE* m_pFontData;
    bool m_bWrapOnChars;
};
