// The parts the end-of-level sign brings in: its header, the stars of the level's car
// efficiency, the summary lines, the success or failure line and the retries line, drawn
// into the frames of "GAME_ENDLEVEL_BODY", with the four logics that fade or pop them in.
// The sign (EndLevelDialog) makes them; they live until it removes them. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CImage;
class CSprite;

extern const char* const kLevelBodySet;
// The blank line every line frame is reset from, and the frames of the lines.
const int kLevelBlankFrame = 0;
const int kLevelLineFrames = 6;
const int kLevelSuccessFrame = 5;
const int kLevelRetriesFrame = 6;

// Logs every line frame whose size differs from the blank frame's (its old text could not
// be cleared); such a line is treated as missing. The count of bad frames.
int CheckEndLevelLineFrames();
// The line frame n when it exists and has the blank frame's size, else null.
CImage* GetEndLevelLineFrame(int nFrame);

// The header (it places itself by the sign).
void CreateEndLevelHeader();
// The steps of the sign's sequence at the sign's place; each returns the delay its last
// part waits (the basis of the sign's next delay), 0 when a part could not be made.
int CreateEndLevelStars(int x, int y);
int CreateEndLevelLines(int x, int y);
int CreateEndLevelSuccessLine(int x, int y);

// Draws the texts of every line again (after the display's surfaces were rebuilt) while
// play sub-state 6, 8 or 9 runs; nothing otherwise.
void EndLevelDialogRedrawBody();

// A report line of the end-of-level and game-over signs: the label left in x 40..200, ":"
// centred in x 205..215 and the value left in x 225..340, each centred on the line's height,
// in white of the size (1/64 point) with the signs' drop shadow. False when the image or the
// text drawer fails.
bool DrawReportLine(CImage* pLine, const char* pszLabel, const char* pszValue, int nSize);

// The text of the retries line for the retries left.
void FormatRetriesText(char* pszOut, int nSize, int nRetries);

// The steps the dialogs' companions share. A part that fades in: on its first call it is
// isolated, its cue plays and a fade-in of dwFadeMs starts; later calls fade it in, then it
// is opaque and idle (state 5). A part that pops in: on its first call it is isolated,
// its cue plays and it is shown, idle. Nothing for a sprite without logic.
void RunFadingPart(CSprite* pSprite, DWORD dwFadeMs, int (*pfnCue)());
void PopPartIn(CSprite* pSprite, int (*pfnCue)());

int LevelHeaderLogic(CDynamic* pObject);
int LevelStarLogic(CDynamic* pObject);
int LevelBodyLogic(CDynamic* pObject);
int LevelSuccessLogic(CDynamic* pObject);
