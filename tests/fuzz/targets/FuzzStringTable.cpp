// String tables: the bytes are read as "strings.txt" as start-up reads it, then every id a
// line could name is looked up into buffers of several sizes, as LoadString's callers do.
#include "platform/WinStringTable.h"
#include "tests/fuzz/support/FuzzTempFile.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const char* pszPath = WriteFuzzTempFile(pData, nSize, "txt");
    if (!pszPath || !LoadStringFile(pszPath))
        return 0;
    char szText[300];
    for (int nID : {0, 1, 7, 100, 1000, 32767, -1, -32768, 65535, 70000})
        for (int nBuffer : {1, 8, (int)sizeof(szText)})
            LoadString(nullptr, nID, szText, nBuffer);
    ClearStringResources();
    return 0;
}
