// Saved engine state: the bytes are read as a state file by the engine's loader over the
// world, sets, logic and animation the seeds were saved with (FuzzPrepareStateEngine), with
// the program's hook making its own objects and data; then the objects live through logic
// passes, drawing and presenting, and the state is saved again, as a restored game goes on.
#include "orv32/COrv.h"
#include "tests/fuzz/support/FuzzEngine.h"
#include "tests/fuzz/support/FuzzStateHook.h"
#include "tests/fuzz/support/FuzzTempFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const char* pszPath = WriteFuzzTempFile(pData, nSize, "sav");
    if (!pszPath)
        return 0;
    std::string strPath = pszPath;
    CFuzzEngine engine(ORVF_NOSOUND, 32);
    if (!FuzzPrepareStateEngine(engine))
        return 0;
    engine.Orv()->LoadState(FuzzStateHook, strPath.c_str(), 0);
    for (int n = 0; n < 4; ++n)
        engine.Frame(n == 2 ? 500 : 25);
    std::string strAgain = strPath + ".again";
    engine.Orv()->SaveState(FuzzStateHook, strAgain.c_str(), "again", 0);
    remove(strAgain.c_str());
    return 0;
}
