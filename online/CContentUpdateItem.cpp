/*
 * Keeps an item's action and data as new[] copies owned by the item; every setter and Clear go
 * through Replace.
 */
#include "online/CContentUpdateItem.h"

#include <cstring>
#include <new>

bool CContentUpdateItem::Replace(char*& rpszText, const char* p, size_t nLength)
{
    // Freed first, so a failed allocation leaves null rather than the old text; a non-null p with
    // length 0 gives an empty text, which differs from null.
    delete[] rpszText;
    rpszText = nullptr;
    if (!p)
        return true;
    rpszText = new (std::nothrow) char[nLength + 1];
    if (!rpszText)
        return false;
    memcpy(rpszText, p, nLength);
    rpszText[nLength] = '\0';
    return true;
}

bool CContentUpdateItem::SetAction(const char* p, size_t nLength)
{
    return Replace(m_pszAction, p, nLength);
}

bool CContentUpdateItem::SetData(const char* p, size_t nLength)
{
    return Replace(m_pszData, p, nLength);
}

bool CContentUpdateItem::SetAction(const char* pszAction)
{
    return Replace(m_pszAction, pszAction, pszAction ? strlen(pszAction) : 0);
}

bool CContentUpdateItem::SetData(const char* pszData)
{
    return Replace(m_pszData, pszData, pszData ? strlen(pszData) : 0);
}

void CContentUpdateItem::Clear()
{
    Replace(m_pszAction, nullptr, 0);
    Replace(m_pszData, nullptr, 0);
}
