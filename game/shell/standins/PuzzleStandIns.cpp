// Stand-ins for the puzzle content.
#include "game/shell/standins/PuzzleStandIns.h"

int ZimRunScript(void*, const BYTE*, DWORD, CKitImage*, int, int, CZorText*, void*)
{
    return -1;
}
