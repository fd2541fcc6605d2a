// Fuzz target: a picture database file image (CPictureMgr::LoadPicturesFromMem, the reader ReadFile shares).
// Seeds: corpus/picture_db/.
#include "tests/fuzz/CargoFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzPictureDatabase(pData, nSize);
    return 0;
}
