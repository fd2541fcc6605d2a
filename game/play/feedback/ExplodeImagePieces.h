// Flying picture fragments: ExplodeImagePieces throws the pieces of a picture (frames 1..n
// of an image set) apart along arcs while they fade out; each piece is a sprite running
// "ExplodeImagePiecesLogic", which owns its motion and its fade curve and frees both when it
// ends or is deleted. No screen calls it yet. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;

// One picture to throw apart.
struct ExplodeImageParams
{
    const char* pszImageSet; // frames 1..nPieces are the pieces
    const int* pnOffsetX;    // each piece's left and top inside the picture
    const int* pnOffsetY;
    int nPieces;
    int x, y; // the picture's centre
    int nDepth;
    int nWidth, nHeight; // the picture's size
    int nRiseMin, nRiseMax;
    int nDropMin, nDropMax;
    int nDistanceMin, nDistanceMax;
    DWORD dwDuration;
    DWORD dwDelay;
    DWORD dwFadeStart; // ms into the flight at which the fade-out begins
    int nId;           // the pieces' sprite id
    int dx, dy;        // added to every end point (and to the apex height)
};

// Makes one sprite per piece whose frame exists (a piece whose path would not move is
// left out). 0 for a missing pointer, fewer than one piece or a range whose minimum lies
// above its maximum; 1 otherwise, however many pieces were made.
int ExplodeImagePieces(const ExplodeImageParams& params);
// A piece's flight. Returns 1.
int ExplodeImagePiecesLogic(CDynamic* pObject);
