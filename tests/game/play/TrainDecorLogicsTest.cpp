// The train decorations that no gameplay operation creates, over a real engine: their
// timelines, one table row each.
#include "LogicFixture.h"

#include "game/play/TrainDecorLogics.h"

#include <functional>
#include <string>

TEST_F(LogicFixture, TimelinesOfTheTrainDecorations)
{
    struct Case
    {
        const char* pszName;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the row pack flashes four times in about 350 ms and goes",
         [&] {
             MakeSet("GAME_ROWPACK", 1, 3);
             CSprite* p = Make("TrainRowPackLogic");
             // The frame word picks the sprite's frame, checked as 2 after the first tick.
             p->GetLogic()->SetWord(kRowPackFrameWord, 2);
             DWORD dwSerial = p->GetSerial();
             Tick(0);
             EXPECT_EQ(2, p->GetFrame());
             // Brightness after each 10 ms: up to 205 over 50 ms, down again, four times.
             std::string strPhases;
             int nMs = 0;
             // The 1000 ms cap ends the loop even if the sprite never goes away.
             while (Alive(dwSerial) && nMs < 1000)
             {
                 Tick(10);
                 nMs += 10;
                 // The tick in which the sprite dies adds no letter, so 42 ticks give 41 letters
                 // and nMs ends at 420.
                 if (Alive(dwSerial))
                     strPhases += p->GetLogic()->GetState() == 20003 ? 'B' : 'D';
                 if (nMs == 30)
                 {
                     EXPECT_EQ(123, p->GetAlpha());
                 }
             }
             EXPECT_EQ("BBBBBDDDDDDBBBBBBDDDDDDBBBBBBDDDDDDBBBBBB", strPhases);
             EXPECT_EQ(420, nMs);
         }},
        {"a timer digit only isolates itself",
         [&] {
             CSprite* p = Make("TrainTimerDigitLogic");
             // One 10 ms tick is enough for the digit to reach its state.
             Tick(10);
             EXPECT_EQ(15, p->GetLogic()->GetState());
             EXPECT_TRUE(p->TestFlags(0x1));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Each case starts from the same game clock, and the dynamic sprites are cleared after it,
        // so no case sees another's sprites or timing.
        g_dwGameClock = kStartClock;
        c.run();
        m_pOrv->GetDynamicMgr()->Clear();
    }
}
