/*
 * Allocates node blocks as raw bytes and frees a whole chain at once.
 */
#include "platform/CPlex.h"

#include <cstddef>

CPlex* CPlex::Create(CPlex*& pHead, UINT nMax, UINT cbElement)
{
    // The element bytes behind the header are left uninitialised.
    size_t cb = sizeof(CPlex) + (size_t)nMax * cbElement;
    CPlex* p = reinterpret_cast<CPlex*>(new BYTE[cb]);
    p->pNext = pHead;
    pHead = p;
    return p;
}

void CPlex::FreeDataChain()
{
    CPlex* p = this;
    while (p != nullptr) {
        // The link is read before its block is freed.
        CPlex* pNext = p->pNext;
        delete[] reinterpret_cast<BYTE*>(p);
        p = pNext;
    }
}
