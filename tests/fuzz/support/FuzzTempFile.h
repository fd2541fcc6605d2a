// A file holding the fuzz input, for readers that only take a path: one per process in the
// temporary folder ($TMPDIR, else /tmp), rewritten for every input and removed at exit.
#pragma once

#include <cstddef>
#include <cstdint>

// The path of the file now holding the bytes, or null when it cannot be written.
const char* WriteFuzzTempFile(const uint8_t* pData, size_t nSize, const char* pszExtension = "bin");
