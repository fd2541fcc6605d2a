// The image files that script commands name: read from the resource archives through one
// shared load buffer (items above its size get a buffer of their own) and decoded by the
// ending of the name they were found under. Main thread only: the buffer is shared.
#pragma once

#include "platform/WinTypes.h"

class CKitImage;
class CZorRez;

// Items up to this size are read into the shared buffer, without a heap allocation.
const DWORD kZimLoadBufferSize = 65536;
// Larger items are refused before anything is allocated.
const DWORD kZimMaxItemSize = 16u << 20;
// The found name is kept up to this many bytes, its terminator included.
const DWORD kZimFoundNameSize = 1024;

// Reads the file named by the next token of the line (wildcards "*" and "?" take the first
// matching item) and decodes it into image by the last three characters of the found name,
// any case: "jpg", "png", "tga", "jp2", "pcx". False when there is no name or no source,
// the item is missing, empty, above kZimMaxItemSize or unreadable, or its ending has no
// decoder. Data that does not decode leaves image empty and still counts as loaded.
bool ZimLoadImageFile(const char* pszLine, int& nLinePos, CZorRez* pRez, CKitImage& image);
