// Memory handles: a registry of live blocks under one lock, so that stale and foreign
// handles can be told apart from live ones.
#include "platform/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
struct Block
{
    void* pData;
    bool bHandle; // a handle, as opposed to a pointer block
};

// Both live for the whole process (never destroyed), so that blocks may be freed from
// other objects' static destructors.
std::mutex& Lock()
{
    static std::mutex* pMutex = new std::mutex;
    return *pMutex;
}

// Keyed by the handle (for handles) or by the data address (for pointer blocks).
std::map<const void*, Block>& Blocks()
{
    static std::map<const void*, Block>* pBlocks = new std::map<const void*, Block>;
    return *pBlocks;
}
} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes)
{
    if (!(uFlags & GMEM_MOVEABLE))
        return nullptr;
    // One byte at least, so that every block has its own address.
    void* pData = (uFlags & GMEM_ZEROINIT) ? calloc(dwBytes ? dwBytes : 1, 1) : malloc(dwBytes ? dwBytes : 1);
    if (!pData)
        return nullptr;
    void** pHandle = static_cast<void**>(malloc(sizeof(void*)));
    if (!pHandle)
    {
        free(pData);
        return nullptr;
    }
    *pHandle = pData;
    std::lock_guard<std::mutex> guard(Lock());
    Blocks()[pHandle] = Block{pData, true};
    return pHandle;
}

LPVOID GlobalAllocPointerBlock(DWORD dwBytes)
{
    void* pData = malloc(dwBytes ? dwBytes : 1);
    if (!pData)
        return nullptr;
    std::lock_guard<std::mutex> guard(Lock());
    Blocks()[pData] = Block{pData, false};
    return pData;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    if (!hMem)
        return nullptr;
    std::lock_guard<std::mutex> guard(Lock());
    auto it = Blocks().find(hMem);
    if (it == Blocks().end())
        return nullptr;
    free(it->second.pData);
    if (it->second.bHandle)
        free(hMem);
    Blocks().erase(it);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    if (!hMem)
        return nullptr;
    std::lock_guard<std::mutex> guard(Lock());
    auto it = Blocks().find(hMem);
    return it == Blocks().end() ? nullptr : it->second.pData;
}
