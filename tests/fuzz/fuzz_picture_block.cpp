// Fuzz target: a picture's save block (CPicture::LoadFromBuffer).
// Seeds: corpus/picture_block/.
#include "tests/fuzz/CargoFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzPictureBlock(pData, nSize);
    return 0;
}
