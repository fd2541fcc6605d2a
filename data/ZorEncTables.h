// The scrambler's one table set (key 0) and letter alphabet, shared by zorenc1 and simpbin,
// with the chained substitution both use. Constant data only; safe on any thread.
// Save files and stored leaderboards depend on these values: never change them.
#pragma once

#include "platform/WinTypes.h"

namespace ZorEncTables
{
// Scrambles one byte; *pChain starts at 0 for a run of bytes and carries between them.
BYTE ScrambleByte(BYTE byValue, BYTE* pChain);
// Reverses ScrambleByte; *pRunning starts at 0 for a run of bytes.
BYTE UnscrambleByte(BYTE byScrambled, BYTE* pRunning);

// The letter for the upper and lower four bits of a scrambled byte.
char HighLetter(BYTE byValue);
char LowLetter(BYTE byValue);
// A letter's index in its half of the alphabet, or 32 when it is not in that half.
int HighIndex(char cLetter);
int LowIndex(char cLetter);
} // namespace ZorEncTables
