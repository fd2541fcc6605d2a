// Block allocator behind the lists and the hash maps: each block is one allocation of a
// header followed by the nodes of its owner. An owner keeps a chain of blocks and frees the
// whole chain at once; blocks are never freed one by one. Not thread-safe.
#pragma once

#include "platform/WinTypes.h"

struct CPlex {
    CPlex* pNext;  // next block of the chain, null at its end

    // The nodes: the first byte behind the header.
    void* data() { return this + 1; }

    // Allocates a block of nMax elements of cbElement bytes each and links it in front
    // of pHead, which becomes the new block.
    static CPlex* Create(CPlex*& pHead, UINT nMax, UINT cbElement);

    // Frees this block and every block behind it. Nothing in the blocks is destroyed.
    void FreeDataChain();
};
