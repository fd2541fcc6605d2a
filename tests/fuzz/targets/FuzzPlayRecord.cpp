// The play screen's own blocks of a loaded game's body, one target per block
// (FUZZ_RECORD: 1 the level block, 2 the token block, 3 the city block): the bytes are read
// as the save body reads them, then used as the play screen uses them (the level's rules
// asked, the tokens added, spent and drawn with the digit set "DIGITS" of the running
// engine, the cities walked and looked up) and written again.
#include "game/play/rules/CCityMgr.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CTokens.h"
#include "game/shell/core/GameEngine.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (FUZZ_RECORD == 1)
    {
        CLevel level;
        if (level.Load(pData, pData + nSize))
        {
            level.GetMilliseconds();
            level.GetPerfectionBonus();
            level.GetUnfilledPenaltyStart();
            level.GetWaterPenaltyCap();
            BYTE abAgain[kLevelBlockSize];
            level.Save(abAgain, abAgain + sizeof(abAgain));
        }
        return 0;
    }
    if (FUZZ_RECORD == 3)
    {
        CCityMgr cities;
        if (cities.Load(pData, pData + nSize))
        {
            cities.CountUnlocked();
            cities.GetCheapestLockedPrice();
            if (CCity* pCity = cities.GetCurrent())
                pCity->GetWaterColour();
            cities.NextUnlocked();
            BYTE abAgain[kCityBlockSize];
            cities.Save(abAgain, abAgain + sizeof(abAgain));
        }
        return 0;
    }
    CFuzzEngine engine(ORVF_NOSOUND, 32);
    if (!engine.IsStarted() || !engine.AddImageSet("DIGITS", 13, 9, 12, 0))
        return 0;
    g_pOrv = engine.Orv();
    {
        CTokens tokens;
        if (tokens.Load(pData, pData + nSize))
        {
            tokens.Update();
            tokens.Add(1);
            tokens.Spend(3);
            tokens.Refresh();
            BYTE abAgain[8 + kCounterRecordSize];
            tokens.Save(abAgain, abAgain + sizeof(abAgain));
            engine.Frame();
        }
    }
    g_pOrv = nullptr;
    return 0;
}
