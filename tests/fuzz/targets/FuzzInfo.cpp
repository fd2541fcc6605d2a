// Info files: the text is loaded as the game loads an info file from disk, then every
// element is queried with each typed getter and the set is dumped to a log, as the game's
// start-up and its debug dump do.
#include "data/CZorInfo.h"
#include "platform/CZorLogSink.h"
#include "tests/fuzz/support/FuzzTempFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdarg>
#include <cstdio>

namespace
{
// A log that formats every line and keeps none.
class CNullLog : public CZorLogSink
{
public:
    bool PrintfV(const char* pszFormat, va_list args) override
    {
        char szLine[512];
        vsnprintf(szLine, sizeof(szLine), pszFormat, args);
        return true;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const char* pszPath = WriteFuzzTempFile(pData, nSize, "zif");
    if (!pszPath)
        return 0;
    CNullLog log;
    CZorInfo info;
    info.SetLog(&log);
    if (!info.Load(pszPath, nullptr))
        return 0;
    for (CZorInfoType* pType = info.GetFirstType(); pType; pType = pType->Next())
        for (CZorInfoElem* pElem = pType->GetFirstElement(); pElem; pElem = pElem->Next())
            for (CZorInfoElemParam* pParam = pElem->GetFirstParam(); pParam; pParam = pParam->Next())
            {
                const char* pszType = pType->GetTypeName();
                const char* pszName = pParam->GetName();
                const char* pszValue = pParam->GetVal("");
                info.GetString(pszType, pszName, pszValue, pszName, "", true);
                info.GetInt(pszType, pszName, pszValue, pszName, 0, false);
                info.GetUInt(pszType, nullptr, nullptr, pszName, 0, false);
                info.GetInt64(pszType, nullptr, nullptr, pszName, 0, false);
                info.GetDouble(pszType, nullptr, nullptr, pszName, 0.0, false);
                info.GetFloat(pszType, nullptr, nullptr, pszName, 0.0f, false);
                info.GetBool(pszType, nullptr, nullptr, pszName, false, false);
            }
    info.ReplaceChars(nullptr, nullptr, '_', "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    info.DumpToLog();
    return 0;
}
