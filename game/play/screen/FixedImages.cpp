// The gameplay's fixed-layer pictures, one per place.
#include "game/play/screen/FixedImages.h"

#include <cstring>

#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
#include "orv32/CFixedMgr.h"
#include "orv32/COrv.h"

namespace
{
// A set name of 64 characters or more is still stamped but never kept as a place.
const int kSetNameSize = 64;

struct FixedPlace
{
    int x, y;
    char szSet[kSetNameSize];
    int nFrame;
};

// Only the first s_nPlaces entries are in use; entries past it are stale and overwritten as places
// are added.
FixedPlace s_aPlaces[kMaxFixedImagePlaces];
int s_nPlaces = 0;
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(s_aPlaces), MakeStartValue(s_nPlaces)};
const CStartValues s_startValues(s_aStartValues);

// Linear search that matches position and set name together, so the same set at two positions
// makes two places.
FixedPlace* FindPlace(int x, int y, const char* pszSet)
{
    for (int i = 0; i < s_nPlaces; ++i)
        if (s_aPlaces[i].x == x && s_aPlaces[i].y == y && strcmp(s_aPlaces[i].szSet, pszSet) == 0)
            return &s_aPlaces[i];
    return nullptr;
}
} // namespace

bool ShowFixedImage(int x, int y, const char* pszSet, int nFrame, bool bRedraw)
{
    if (!pszSet || !IsEngineValid())
        return false;
    FixedPlace* pPlace = FindPlace(x, y, pszSet);
    if (pPlace && pPlace->nFrame == nFrame && !bRedraw)
        return true;
    // If stamping fails, a kept place keeps its old frame, so the next call with the new frame
    // tries again.
    if (!g_pOrv->GetFixedMgr()->CreateTileByName(x, y, pszSet, nFrame, 0))
        return false;
    // A new place is kept only when there is room and its name fits; otherwise it is stamped again
    // on every call.
    if (!pPlace && s_nPlaces < kMaxFixedImagePlaces && strlen(pszSet) < (size_t)kSetNameSize)
    {
        pPlace = &s_aPlaces[s_nPlaces++];
        pPlace->x = x;
        pPlace->y = y;
        strcpy(pPlace->szSet, pszSet);
    }
    if (pPlace)
        pPlace->nFrame = nFrame;
    return true;
}

int CountFixedImagePlaces()
{
    return s_nPlaces;
}

// Only the count is reset; the next places added overwrite the old entries.
void ClearFixedImages()
{
    s_nPlaces = 0;
}
