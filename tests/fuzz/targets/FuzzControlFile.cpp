// Control files: the text is parsed as a control file from memory (default separators, one
// define set for the ifdef directives), then every key is read back with each getter, as
// the game's readers of control files do.
#include "data/CControlFileBufferMgr.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    {
        CControlFileBufferMgr control;
        control.AddDefine("QUORVEL");
        if (!control.LoadBuffer(pData, nSize, nullptr))
            return 0;
        for (CControlFileSection* pSection = control.GetFirstSection(); pSection; pSection = pSection->GetNext())
            for (CControlFileKey* pKey = pSection->m_Keys.GetFirst(); pKey; pKey = pKey->GetNext())
            {
                const char* pszSection = pSection->m_pszName;
                const char* pszKey = pKey->m_pszName;
                int n = 0;
                float f = 0;
                double d = 0;
                char szText[64];
                control.GetInt(pszSection, pszKey, &n);
                control.GetFloat(pszSection, pszKey, &f);
                control.GetDouble(pszSection, pszKey, &d);
                control.GetString(pszSection, pszKey, szText, (int)sizeof(szText));
                control.GetValueLength(pszSection, pszKey);
                for (CControlFileKey* pNext = pKey->FindNext(); pNext; pNext = pNext->FindNext())
                    pNext->GetFirstValue();
            }
    }
    return 0;
}
