// Doubly linked list of untyped pointers, with the operations and node blocks of
// CPlexList. It never owns what the pointers designate. Not copyable, not thread-safe.
#pragma once

#include "platform/CPlexList.h"

class CPtrList : public CPlexList<void*, CPtrList> {
public:
    explicit CPtrList(int nBlockSize = 10) : CPlexList(nBlockSize) {}
};

// Compiled once, in CPtrList.cpp.
extern template class CPlexList<void*, CPtrList>;
