// The fuzz targets of the replay program: each target's name and its entry points, which
// the test build renames after the target (cmake/Quorvel.cmake, quorvel_fuzz_target). The
// table itself is made by the build (FuzzTargetTable.cpp in the build folder).
#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzTargetEntry
{
    const char* pszName;
    int (*pfnTestOneInput)(const uint8_t* pData, size_t nSize);
    int (*pfnInitialize)(int* pArgc, char*** pArgv); // null when the target has none
};

extern const FuzzTargetEntry g_aFuzzTargets[];
extern const int g_nFuzzTargets;
