// The shell's fixed save-game records, one target per record (FUZZ_RECORD: 1 counter, 2
// sprite number, 3 cheat record): the bytes are read back as the play screen reads them out
// of a loaded game's body, in the running engine with the digit set "DIGITS" (frames 0 to
// 12) the seeds name, then the widget lives on as on the play screen: the counter draws,
// erases and splashes its value, the sprite number lays out its children over logic passes,
// and the cheat record is written again.
#include "game/shell/widgets/CCheatCodeMgr.h"
#include "game/shell/widgets/CSpriteNum.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (FUZZ_RECORD == 3)
    {
        CCheatCodeMgr cheats;
        cheats.Init(nullptr);
        if (cheats.Load(pData, nSize))
        {
            BYTE abAgain[kCheatRecordSize];
            cheats.Save(abAgain, sizeof(abAgain));
            cheats.IsCheated();
        }
        return 0;
    }
    CFuzzEngine engine(ORVF_NOSOUND, 32);
    if (!engine.IsStarted() || !engine.AddImageSet("DIGITS", 13, 9, 12, 0) ||
        !engine.AddImageSet("DIGITS_WIDE", 13, 21, 12, 0))
        return 0;
    g_pOrv = engine.Orv();
    if (FUZZ_RECORD == 1)
    {
        CSpriteNumCounter counter;
        counter.Init("DIGITS", 30, 40, 6, 0);
        if (counter.Load(pData, nSize))
        {
            const int anValues[] = {0, -7, 1234567, -2147483647 - 1, 2147483647};
            for (int nValue : anValues)
            {
                counter.SetValue(nValue, true);
                counter.Draw();
                counter.Erase();
            }
            counter.Splash();
            counter.GetTextWidth("P-1,234S");
            engine.Frame();
        }
    }
    else
    {
        CSpriteNum* pNum = CSpriteNum::Create(5, 42, "DIGITS", 100, 80, 3, 4, 1, 0);
        if (pNum && pNum->Load(pData, nSize))
            for (int n = 0; n < 3; ++n)
                engine.Frame();
    }
    g_pOrv = nullptr;
    return 0;
}
