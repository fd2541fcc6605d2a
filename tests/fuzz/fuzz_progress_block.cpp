// Fuzz target: the player progress block (CPlayerProgress::Load).
// Seeds: corpus/progress_block/.
#include "tests/fuzz/CargoFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzProgressBlock(pData, nSize);
    return 0;
}
