// Fuzz target: a cargo grid's save block (CCarGrid::Load).
// Seeds: corpus/grid_block/.
#include "tests/fuzz/CargoFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzGridBlock(pData, nSize);
    return 0;
}
