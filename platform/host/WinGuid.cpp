/*
 * Fills a kUuidBytes identifier from an installed CUuidSource, or else from uuid_generate; a null
 * buffer alone gives FALSE.
 */
#include "platform/WinGuid.h"

#include <atomic>
#include <uuid/uuid.h>

namespace {
std::atomic<CUuidSource*> g_pSource{nullptr};
}

BOOL CreateNewUuid(BYTE abUuid[kUuidBytes])
{
    if (!abUuid)
        return FALSE;
    CUuidSource* pSource = g_pSource.load();
    if (pSource)
    {
        pSource->Generate(abUuid);
        return TRUE;
    }
    uuid_t uuid;
    uuid_generate(uuid);
    for (int i = 0; i < kUuidBytes; ++i)
        abUuid[i] = uuid[i];
    return TRUE;
}

void SetUuidSource(CUuidSource* pSource)
{
    g_pSource.store(pSource);
}
