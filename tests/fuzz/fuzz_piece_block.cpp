// Fuzz target: a piece's save block (CPiece::Load).
// Seeds: corpus/piece_block/.
#include "tests/fuzz/CargoFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzPieceBlock(pData, nSize);
    return 0;
}
