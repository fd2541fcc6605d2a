// What the tests of the puzzle editor and of the games it starts share: the fix-up rules as
// the build ships them, and undoing RegisterPuzzleContent with the editor's globals after a
// test, so that the next test starts without them.
#pragma once

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/puzzles/CPictureDatabases.h"
#include "game/puzzles/create/CCreateState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/ShellServerPost.h"

// The shipped "Quorvel.fix" beside the built archives (empty when it is missing).
inline std::vector<unsigned char> ShippedFixupRules(const char* pszResourcesDir)
{
    std::ifstream rules(std::string(pszResourcesDir) + "/Quorvel.fix", std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(rules), std::istreambuf_iterator<char>());
}

// The player's database closed and forgotten, no custom game, and the layer's image decoder
// and states unregistered.
inline void ForgetPuzzleContent()
{
    g_CustomPictureMgr.Term();
    g_szCustomPictureDbPath[0] = 0;
    g_bCustomPuzzleGame = false;
    CGameMgr::RegisterImageDecoderCreator(nullptr);
    CStateMgr::RegisterStateCreator(STATE_CREATE, nullptr);
    CStateMgr::RegisterStateCreator(STATE_SUBMITPUZZLE, nullptr);
    CStateMgr::RegisterStateCreator(STATE_DOWNLOAD, nullptr);
}

// Runs the passes of the global post queue (started by hand on a test's transport) until it
// is empty or 30 s have passed, then stops it and lets go of the transport. The editor that
// holds its latest submit looks at it after each pass, as its frames do, and so gives it
// back once it has ended: a held request stays queued until its holder releases it.
inline void DrainGlobalPostQueue(CCreateState* pEditor)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (g_ServerPost.GetQueueCount() > 0 && std::chrono::steady_clock::now() < end)
    {
        g_ServerPost.RunPass();
        pEditor->PollSubmit();
        std::this_thread::yield();
    }
    g_ServerPost.Term();
    g_ServerPost.SetTransport(nullptr);
}
