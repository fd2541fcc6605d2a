// Node recycling shared by the lists and the hash maps: nodes come from CPlex blocks on
// their owner's chain and wait on the owner's free list, linked through their pNext field.
// The owner keeps the chain and the free list; nothing here is thread-safe.
#pragma once

#include "platform/CPlex.h"

// Pops a node from pFree. An empty free list is first refilled with a new block of
// nBlockSize nodes (at least 1) on pBlocks, pushed from the last node to the first so
// that the block's first node is handed out first. The node's fields are left as found.
template <class NODE>
NODE* PlexTakeNode(CPlex*& pBlocks, NODE*& pFree, int nBlockSize)
{
    if (pFree == nullptr) {
        int nBlock = nBlockSize > 0 ? nBlockSize : 1;
        CPlex* pBlock = CPlex::Create(pBlocks, (UINT)nBlock, sizeof(NODE));
        NODE* pFirst = static_cast<NODE*>(pBlock->data());
        for (int i = nBlock - 1; i >= 0; i--) {
            pFirst[i].pNext = pFree;
            pFree = &pFirst[i];
        }
    }
    NODE* pNode = pFree;
    pFree = pFree->pNext;
    return pNode;
}
