// Doubly linked list of CObject pointers, with the operations and node blocks of
// CPlexList. It never owns the objects it points to. Not copyable, not thread-safe.
#pragma once

#include "platform/CPlexList.h"

class CObList : public CPlexList<CObject*, CObList> {
public:
    explicit CObList(int nBlockSize = 10) : CPlexList(nBlockSize) {}
};

// Compiled once, in CObList.cpp.
extern template class CPlexList<CObject*, CObList>;
