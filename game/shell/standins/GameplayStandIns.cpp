// Stand-in for the gameplay subsystem.
#include "game/shell/standins/GameplayStandIns.h"

int GetPieceSizeClass(int nPieceType)
{
    if (nPieceType <= 0)
        return 0;
    if (nPieceType <= 7)
        return 1;
    return nPieceType <= 12 ? 2 : 3;
}
