/*
 * Looks strings up in the single CHostStringTable, narrowing each id to short, and loads, sets or
 * clears its entries.
 */
#include "platform/WinStringTable.h"

#include "platform/host/CHostStringTable.h"

#include <cstring>

int LoadString(HINSTANCE hInstance, int nID, LPTSTR pszBuffer, int nBufferSize)
{
    (void)hInstance;
    if (!pszBuffer || nBufferSize <= 0)
        return 0;
    std::string strText;
    if (!CHostStringTable::Get().Find((short)nID, strText))
        return 0;
    // Only the text up to a NUL in it is the string.
    size_t nLength = strlen(strText.c_str());
    // A string that does not fit returns 0, the same as a missing one: "hello" needs 6 bytes, so a
    // buffer of 5 gets nothing.
    if (nLength + 1 > (size_t)nBufferSize)
        return 0;
    memcpy(pszBuffer, strText.c_str(), nLength);
    pszBuffer[nLength] = '\0';
    return (int)nLength;
}

void SetStringResource(int nID, LPCTSTR pszText)
{
    CHostStringTable::Get().Set((short)nID, pszText);
}

BOOL LoadStringFile(LPCTSTR pszPath)
{
    return CHostStringTable::Get().LoadFile(pszPath) ? TRUE : FALSE;
}

void ClearStringResources()
{
    CHostStringTable::Get().Clear();
}
