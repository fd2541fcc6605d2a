// Stand-ins for the gameplay subsystem.
#include "game/shell/standins/GameplayStandIns.h"

#include "game/shell/screens/LogoLogics.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"

int DoNothing(CDynamic*)
{
    return 1;
}

void RegisterGameLogics(COrv* pOrv)
{
    CLogicMgr* pLogics = pOrv ? pOrv->GetLogicMgr() : nullptr;
    if (!pLogics)
        return;
    pLogics->AddLogic(DoNothing, "DoNothing", 0);
    pLogics->AddLogic(LogoBallLogic, "LogoBallLogic", 0);
    pLogics->AddLogic(LogoStarLogic, "LogoStarLogic", 0);
    pLogics->AddLogic(LogoUrlLogic, "LogoUrlLogic", 0);
}

namespace
{
int s_nTrackLayout = 1;
} // namespace

int GetStationTrackLayout()
{
    return s_nTrackLayout;
}

void SetStationTrackLayout(int nLayout)
{
    s_nTrackLayout = nLayout;
}

int GetPieceSizeClass(int nPieceType)
{
    if (nPieceType <= 0)
        return 0;
    if (nPieceType <= 7)
        return 1;
    return nPieceType <= 12 ? 2 : 3;
}

bool g_bResumePlay = false;
