/*
 * Stores the handed-over name, font and bytes as given; the destructor frees the font before its
 * bytes, and frees the name only when the entry owns it.
 */
#include "framework/CZorTextFont.h"

#include "framework/CZorFont.h"

CZorTextFont::CZorTextFont(const char* pszName, CZorFont* pFont, bool bOwnsName, BYTE* pFontData,
                           bool bWrapOnChars)
    : m_pszName(pszName), m_pFont(pFont), m_bOwnsName(bOwnsName), m_pFontData(pFontData),
      m_bWrapOnChars(bWrapOnChars)
{
}

CZorTextFont::~CZorTextFont()
{
    delete m_pFont;
    if (m_bOwnsName)
        delete[] m_pszName;
    delete[] m_pFontData;
}
