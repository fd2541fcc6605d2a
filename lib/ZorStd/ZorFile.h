// Whole-file reads for the loaders of archives and info files. Stateless; safe on any thread
// (each call opens its own stream).
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

// Reads the whole file at pszPath into a new[] block with a NUL after the data (an empty file
// gives a block of one byte) and sets *pdwSize to the data's length. Null when the file cannot
// be opened, measured or read whole, is longer than qwMaxSize bytes, or memory runs out.
BYTE* ReadWholeFile(const char* pszPath, uint64_t qwMaxSize, DWORD* pdwSize);
