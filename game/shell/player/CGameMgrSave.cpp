// The game manager's save games, and the play screen's pick-up of a loaded game.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "data/ZorEnc.h"
#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/MessageBoxLaunchers.h"
#include "game/shell/boxes/WriteFailureNotice.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/SaveGameFile.h"
#include "game/shell/util/GameDialogs.h"
#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorRand.h"
#include "platform/CFile.h"
#include "platform/WinMessageBox.h"
#include "platform/WinMessages.h"
#include "platform/WinWindow.h"

namespace
{
// The scrambler's table set for save games.
const int kSaveKey = 0;
// Game modes a save may hold.
const int kLastGameMode = 1;

BYTE* s_pBody = nullptr;   // the plain body
BYTE* s_pLoad = nullptr;   // the file as read
BYTE* s_pOutput = nullptr; // the file image being written; before that, a snapshot being taken
int s_nSnapshotSize = 0;

BYTE* Buffer(BYTE*& pBuffer)
{
    if (!pBuffer)
        pBuffer = new (std::nothrow) BYTE[kSaveFileSize]();
    return pBuffer;
}

bool SaveFileName(char* pszName)
{
    return GetCurrentSaveFileName(pszName, kSaveFileNameSize);
}

// Scrambles nLength bytes of the body buffer into the output buffer with the version and
// mode bytes, then writes it in place of the player's file. The file is replaced only
// once the new one is wholly on disk.
bool WriteBody(int nLength)
{
    BYTE* pBody = SaveGameBody();
    BYTE* pOut = Buffer(s_pOutput);
    char szName[kSaveFileNameSize];
    // A longer body would have its text overwritten by the version and mode bytes and
    // could never be read back.
    if (!pBody || !pOut || nLength < 1 || nLength > kMaxSaveBody || !SaveFileName(szName))
        return false;
    if (!ZorEncEncode(pBody, nLength, (char*)pOut, kSaveFileSize, kSaveKey))
        return false;
    // The buffer is reused: the tail of an earlier, longer text would follow the
    // terminator into the file.
    const int nText = 2 * nLength + 3;
    memset(pOut + nText, 0, (size_t)(kSaveFileSize - nText));
    pOut[kSaveVersionOffset] = (BYTE)kSaveVersion;
    pOut[kSaveModeOffset] = (BYTE)g_nGameMode;
    CFile file;
    bool bWritten = file.Open(szName, CFile::modeWrite | CFile::modeCreate | CFile::typeBinary) &&
                    file.Write(pOut, kSaveFileSize);
    if (file.Close() && bWritten)
        return true;
    LogPrintf("Could not write the saved game %s: %s\n", szName, strerror(errno));
    NoteWriteFailure(kWriteFailureSaveGame);
    return false;
}
// Writers fill the scratch buffer; only a body written whole is copied over the snapshot.
// A writer that fails half-way (or writes nothing) leaves the last good snapshot as it was,
// so that leaving the play screen still writes the state of the last moment a snapshot
// could be taken.
BYTE* SnapshotScratch()
{
    return Buffer(s_pOutput);
}

// A body longer than the file can hold is refused here too: kept, it would stand in for the
// last good snapshot and every later write of it would fail.
bool KeepSnapshot(const BYTE* pWritten, const BYTE* pEnd)
{
    BYTE* pBody = SaveGameBody();
    if (!pBody || !pWritten || !pEnd || pEnd <= pWritten || pEnd > pWritten + kMaxSaveBody)
        return false;
    s_nSnapshotSize = (int)(pEnd - pWritten);
    memcpy(pBody, pWritten, (size_t)s_nSnapshotSize);
    return true;
}
} // namespace

BYTE* SaveGameBody()
{
    return Buffer(s_pBody);
}

int GetSnapshotSize()
{
    return s_nSnapshotSize;
}

void SetSnapshotSize(int nBytes)
{
    s_nSnapshotSize = nBytes;
}

bool IsLoadedGame()
{
    return g_bResumePlay;
}

void ClearLoadedGame()
{
    g_bResumePlay = false;
}

void FreeSaveGameBuffers()
{
    delete[] s_pBody;
    delete[] s_pLoad;
    delete[] s_pOutput;
    s_pBody = s_pLoad = s_pOutput = nullptr;
}

bool CGameMgr::SnapshotGame()
{
    BYTE* pScratch = SnapshotScratch();
    if (!g_pPlayState || !IsEngineValid() || !pScratch)
        return false;
    return KeepSnapshot(pScratch, g_pPlayState->SaveGameData(pScratch, kSaveFileSize));
}

bool CGameMgr::SaveGameWith(SAVEBODYPROC pfnWrite)
{
    BYTE* pScratch = SnapshotScratch();
    if (!pfnWrite || !IsEngineValid() || !pScratch)
        return false;
    return KeepSnapshot(pScratch, pfnWrite(pScratch, kSaveFileSize)) && WriteBody(s_nSnapshotSize);
}

bool CGameMgr::WriteSnapshot()
{
    if (!g_pPlayState || !IsEngineValid())
        return false;
    return WriteBody(s_nSnapshotSize);
}

bool CGameMgr::SaveGame()
{
    BYTE* pScratch = SnapshotScratch();
    if (!g_pPlayState || !IsEngineValid() || !pScratch)
        return false;
    for (int i = 0; i < kSaveFileSize; ++i)
        pScratch[i] = (BYTE)RandInRange(0, 255);
    return KeepSnapshot(pScratch, g_pPlayState->SaveGameData(pScratch, kSaveFileSize)) && WriteBody(s_nSnapshotSize);
}

bool CGameMgr::LoadGame()
{
    if (!IsEngineValid())
        return false;
    char szName[kSaveFileNameSize];
    BYTE* pLoad = Buffer(s_pLoad);
    BYTE* pBody = SaveGameBody();
    BYTE* pScratch = Buffer(s_pOutput);
    if (!SaveFileName(szName) || !pLoad || !pBody || !pScratch)
        return false;
    CFile file;
    if (!file.Open(szName, CFile::modeRead | CFile::typeBinary))
        return false;
    // Only a file of exactly the save size is read.
    bool bRead = file.GetLength() == kSaveFileSize && file.Read(pLoad, kSaveFileSize) == (UINT)kSaveFileSize;
    file.Close();
    int nMode = 0;
    int nLength = 0;
    // The file is decoded into the output buffer first: a damaged one leaves the body (a
    // snapshot of the game in progress) untouched.
    if (!bRead || !ReadSaveGameImage(pLoad, pScratch, &nMode, &nLength))
        return false;
    memcpy(pBody, pScratch, (size_t)nLength);
    g_nGameMode = nMode;
    s_nSnapshotSize = nLength;
    g_bResumePlay = true;
    g_StateMgr.ChangeState(STATE_PLAY, 0, 0, 0);
    return true;
}

bool ReadSaveGameImage(const BYTE* pImage, BYTE* pBody, int* pnMode, int* pnLength)
{
    signed char nVersion = (signed char)pImage[kSaveVersionOffset];
    if (nVersion != kSaveVersion)
    {
        LogPrintf("CGameMgr::LoadGame() - Save file version mismatch! (%i / %i)\n", nVersion, kSaveVersion);
        return false;
    }
    int nMode = pImage[kSaveModeOffset];
    if (nMode < 0 || nMode > kLastGameMode)
    {
        LogPrintf("CGameMgr::LoadGame() - Invalid game mode in save data!\n");
        return false;
    }
    // The text must end before the version byte; the bytes after it are not text.
    const void* pEnd = memchr(pImage, 0, kSaveVersionOffset);
    int nLength = 0;
    if (!pEnd ||
        !ZorEncDecode((const char*)pImage, (int)((const BYTE*)pEnd - pImage), pBody, kSaveFileSize, &nLength, kSaveKey))
    {
        LogPrintf("CGameMgr::LoadGame() - Unable to decrypt the save data!\n");
        return false;
    }
    *pnMode = nMode;
    *pnLength = nLength;
    return true;
}

bool CGameMgr::SaveGameExists()
{
    char szName[kSaveFileNameSize];
    if (!SaveFileName(szName))
        return false;
    FILE* pFile = fopen(szName, "rb");
    if (!pFile)
        return false;
    fclose(pFile);
    return true;
}

int CGameMgr::CountSaveGames()
{
    return SaveGameExists() ? 1 : 0;
}

void CGameMgr::DeleteSaveGame()
{
    char szName[kSaveFileNameSize];
    if (SaveFileName(szName))
        remove(szName);
}

// A new game or a load posted again before the player acted on the play screen the first
// one built would end that game and start another in its place: it is dropped.
void CGameMgr::OnNewGame()
{
    if (g_StateMgr.RepeatsUntouchedChange(STATE_PLAY))
        return;
    RunTwoFrames();
    if (g_nGameMode == 0 || g_nGameMode == 1)
        m_nNumModeRuns[g_nGameMode]++;
    g_bResumePlay = false;
    s_nSnapshotSize = 0;
    DeleteSaveGame();
    g_StateMgr.ChangeState(STATE_PLAY, 0, 0, 0);
}

void CGameMgr::OnLoadGame()
{
    if (g_StateMgr.RepeatsUntouchedChange(STATE_PLAY))
        return;
    Update();
    Update();
    if (!LoadGame())
        ShowLoadGameError();
}

void CGameMgr::ShowLoadGameError()
{
    ShowOkBoxById("ERROR_LOADGAME", false, kBoxContextNone);
}

bool GetCurrentSaveFileName(char* pszBuffer, int nSize)
{
    if (!pszBuffer || nSize <= 0)
        return false;
    g_UserList.EnsureCurrentUser();
    char szPath[kProfilePathSize];
    if (!g_CurrentUser.GetSaveFileName(szPath) || strlen(szPath) >= (size_t)nSize)
        return false;
    memcpy(pszBuffer, szPath, strlen(szPath) + 1);
    return true;
}

bool CPlayStateBase::ReadLoadedGame()
{
    if (!g_bResumePlay)
        return false;
    g_bResumePlay = false;
    if (s_pBody && s_nSnapshotSize > 0 && LoadGameData(s_pBody, s_nSnapshotSize))
        return true;
    if (g_pGameMgr && g_pGameMgr->GetGameWnd())
    {
        HWND hWnd = g_pGameMgr->GetGameWnd()->GetWindowRef();
        PostMessage(hWnd, WM_COMMAND, kCmdChangeState, STATE_TITLE);
        PostMessage(hWnd, WM_COMMAND, kCmdLoadGameError, 0);
    }
    return false;
}
