// Windows-style memory handles. A handle is served only for movable requests; the
// blocks are tracked so that a freed or unknown handle is recognised and ignored.
// Copy buffers (NewCopyBuffer) count as pointer blocks. Safe from any thread.
#pragma once

#include "platform/WinTypes.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// A new handle of size bytes (zero-filled with GMEM_ZEROINIT); null without
// GMEM_MOVEABLE or when memory runs out.
HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes);

// Frees a live handle, or the pointer block that memory designates; ignores anything
// else. Always returns null.
HGLOBAL GlobalFree(HGLOBAL hMem);

// The address of a live handle's memory; a live pointer block is returned unchanged;
// anything else gives null. Blocks never move, so the address stays valid until freed.
LPVOID GlobalLock(HGLOBAL hMem);

// A pointer block of dwBytes bytes that GlobalFree releases; null when memory runs out.
LPVOID GlobalAllocPointerBlock(DWORD dwBytes);
