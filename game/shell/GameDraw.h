// The shell's text drawing onto the engine's pages, with an optional log of every text
// drawn (tests read it to see which texts went where). Main thread only.
#pragma once

#include "platform/WinTypes.h"

// One text as the renderer was asked to draw it.
struct TextDrawRecord
{
    const char* pszText;
    int nLeft, nTop, nRight, nBottom;
    const char* pszFont;
    int nSize;
    DWORD dwColour;
};

class CTextDrawLog
{
public:
    virtual ~CTextDrawLog() {}
    virtual void OnTextDrawn(const TextDrawRecord& record) = 0;
};

// Null stops logging. The caller keeps ownership.
void SetTextDrawLog(CTextDrawLog* pLog);
// Hands the record to the log, when one is set (drawers that call the renderer themselves).
void NoteTextDrawn(const TextDrawRecord& record);

// Draws the text on the back page and then on the saved background, so it survives the
// next frames. False as soon as a page or its surface is missing.
bool DrawTextOnBothPages(const char* pszText, int nLeft, int nTop, int nRight, int nBottom, const char* pszFont,
                         int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX, int nShadowY,
                         DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle, int nExtraSpacing);
