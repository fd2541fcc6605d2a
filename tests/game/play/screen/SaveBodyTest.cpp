// The save body through the harness: a mid-level snapshot loaded over reset objects plays
// on exactly as the game it was taken from; the play screen's own words and their checks;
// the writer's bound; a refused body sends the game to the title; the player's puzzles are
// read before the cars; a game saved at its end-of-level dialog comes back to it, and one
// saved in a car's penalty comes back with the penalty's word over the car; a piece offered
// in the frame a car ends is saved; every block refuses words no game can hold; counts
// loaded at their largest stop there, and the game's next save loads; a refused body leaves
// its leading words behind in no game, and only the sub-state words the game writes
// together load; a player's save with a piece dropped on the far side of the last column
// loads and plays on.
#include "tests/game/play/LoadingCarFixture.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/play/rules/CCityMgr.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/rules/CTokens.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/feedback/ScoreFeedback.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/player/SaveGameFile.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "game/shell/sound/CMusicLoader.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/CImageSet.h"
#include "rez/RezFormat.h"

namespace
{
const int kOwnWords = 73;

class SaveBody : public LoadingCarTest
{
protected:
    void SetUp() override
    {
        LoadingCarTest::SetUp();
        ASSERT_TRUE(StartLoading());
    }
    // The body as the game manager's snapshot writes it (into a work buffer of its size,
    // made once: the replay takes one every frame).
    static std::vector<BYTE> Snapshot()
    {
        static std::vector<BYTE> s_work(kSaveFileSize);
        const BYTE* pBegin = s_work.data();
        const BYTE* pEnd = Play()->SaveGameData(s_work.data(), (int)s_work.size());
        return std::vector<BYTE>(pBegin, pEnd ? pEnd : pBegin);
    }
    // The word n of the play screen's own block (the last 73 words of a body).
    static DWORD OwnWord(const std::vector<BYTE>& body, int n)
    {
        return RezFormat::GetU32(body.data() + body.size() - 4 * kOwnWords + 4 * n);
    }
    static void SetOwnWord(std::vector<BYTE>& body, int n, DWORD dw)
    {
        RezFormat::PutU32(body.data() + body.size() - 4 * kOwnWords + 4 * n, dw);
    }
    static bool Load(const std::vector<BYTE>& body) { return Play()->LoadGameData(body.data(), (int)body.size()); }
    // Everything a body restores, put somewhere else: the sprites of the saved objects go,
    // the values change.
    static void ResetObjects()
    {
        for (int nId : {kBeltPieceId, kPowerupIconId, kPowerupHoleId, kPowerupPieceId, kFlyingObjectId})
            RemoveSpritesById(nId, true);
        g_PieceBelts[kMainBelt].Init(false);
        g_TrainMgr.Clear();
        g_PowerupMgr.Init();
        g_bPieceHeld = false;
        g_nMoney = 1;
        g_nLevel = 7;
        g_nLevelSales = 3;
        g_dwGameClock += 12345;
        g_TokenCounter.Reset();
        Play()->ResetMembers();
    }
    // Where the station's block starts in a body whose belt holds nBeltPieces: after the
    // three leading words, the belt and the level's seven words.
    static size_t StationOffset(DWORD nBeltPieces) { return 12 + 4 * (12 + 9 * nBeltPieces) + 28; }
    // The body written as the player's save file by the game manager's writer, on any screen.
    static void WriteSaveFile(const std::vector<BYTE>& body)
    {
        static const std::vector<BYTE>* s_pBody;
        s_pBody = &body;
        ASSERT_TRUE(g_pGameMgr->SaveGameWith([](BYTE* pBuffer, int nCapacity) -> BYTE* {
            if ((int)s_pBody->size() > nCapacity)
                return nullptr;
            memcpy(pBuffer, s_pBody->data(), s_pBody->size());
            return pBuffer + s_pBody->size();
        }));
    }
    static std::vector<BYTE> ReadSaveFile()
    {
        char szName[kSaveFileNameSize];
        std::vector<BYTE> bytes;
        if (!GetCurrentSaveFileName(szName, kSaveFileNameSize))
            return bytes;
        if (FILE* pFile = fopen(szName, "rb"))
        {
            for (int c = fgetc(pFile); c != EOF; c = fgetc(pFile))
                bytes.push_back((BYTE)c);
            fclose(pFile);
        }
        return bytes;
    }
    // The load error's box over the title, closed as the player closes it.
    void CloseLoadErrorBox()
    {
        ASSERT_EQ(1, TimesOffered(kCmdLoadGameError));
        ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
        m_mgr.OnKeyDown(27, 0);
        Frame();
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
    }
    // To the title with no auto-save on the way (the saved file stays as it was written).
    static void LeaveForTitle()
    {
        g_bGameEnded = true;
        g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
    }
    // Leaves for the title as above and continues the saved file from there, with the
    // commands offered so far forgotten; false when no load was started.
    bool LeaveAndContinue()
    {
        LeaveForTitle();
        m_pCar = nullptr;
        ClearOffered();
        if (!g_pGameMgr->LoadGame())
            return false;
        Frame();
        return true;
    }
    // The loading car of the station's first vehicle, or null.
    static CTrainCarGrid* FirstLoadingCar()
    {
        return g_TrainMgr.GetVehicle(0) ? g_TrainMgr.GetVehicle(0)->GetLoadingCar() : nullptr;
    }
    // The word a car shows while its train settles the penalty (vehicle state 3), over the
    // car: the next frame enters the penalty and takes the snapshot, leaving the screen
    // writes it, and the game loaded from it shows the same word over the same car.
    void ExpectPenaltyWordAfterLoading(const char* pszWord)
    {
        const int x = m_pCar->GetScreenX(), y = m_pCar->GetScreenY();
        Frame();
        ASSERT_EQ(kVehiclePenalty, m_pVehicle->GetState());
        ASSERT_EQ(1, WordsShown(pszWord, x, y)) << "shown as the penalty starts";
        ASSERT_GT(GetSnapshotSize(), 0);
        ASSERT_TRUE(g_pGameMgr->WriteSnapshot());
        LeaveForTitle();
        ASSERT_EQ(0, WordsShown(pszWord, x, y));
        m_pCar = nullptr;

        ASSERT_TRUE(g_pGameMgr->LoadGame());
        Frame();
        ASSERT_TRUE(IsPlayScreen());
        ASSERT_NE(nullptr, g_TrainMgr.GetVehicle(0));
        EXPECT_EQ(kVehiclePenalty, g_TrainMgr.GetVehicle(0)->GetState());
        EXPECT_EQ(1, WordsShown(pszWord, x, y)) << "back after loading";
    }
    // Match words of the set at (x, y) that are not being deleted.
    static int WordsShown(const char* pszSet, int x, int y)
    {
        int n = 0;
        CDynamicMgr* pDynamics = g_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDynamics->GetFirstObject(); p; p = pDynamics->GetNextObject())
        {
            CSprite* pItem = (CSprite*)p;
            n += p->GetID() == kMatchItemId && !(p->GetFlags() & DYNF_DELETE) && pItem->GetImageSet() &&
                 strcmp(pItem->GetImageSet()->GetName(), pszSet) == 0 && pItem->GetX() == x && pItem->GetY() == y;
        }
        return n;
    }
    // One hash of the whole body, taken each frame. A loaded held piece is picked up anew
    // in the next logic pass, which starts its held time and its cursor hint again (words
    // 11 and 12): those two are left out.
    static uint64_t Digest()
    {
        std::vector<BYTE> body = Snapshot();
        if (body.size() > 4 * kOwnWords)
        {
            SetOwnWord(body, 11, 0);
            SetOwnWord(body, 12, 0);
        }
        uint64_t h = 1469598103934665603ull;
        for (BYTE b : body)
            h = (h ^ b) * 1099511628211ull;
        return body.empty() ? 0 : h;
    }
    // The same input in both runs: the held piece follows the mouse over the car and turns.
    // The points are taken from the car before the runs (a load makes its cars anew).
    std::vector<uint64_t> PlayScript(const std::vector<std::pair<int, int>>& points)
    {
        std::vector<uint64_t> digests;
        for (int i = 0; i < 200; ++i)
        {
            const std::pair<int, int>& at = points[(size_t)i % points.size()];
            SetMouse(at.first, at.second);
            if (i % 37 == 0)
                RightDown(at.first, at.second);
            Frame(25);
            digests.push_back(Digest());
        }
        return digests;
    }
};
} // namespace

TEST_F(SaveBody, AMidLevelSnapshotLoadedOverResetObjectsPlaysOnFrameForFrame)
{
    // Pieces ride the belt, a car is half full and carries a power-up, one piece is held, a
    // second city is owned and tokens are held.
    for (int r = 0; r < Grid().GetHeight() / 2; ++r)
        for (int c = 0; c < Grid().GetWidth(); ++c)
            if (Grid().GetCell(c, r) == kCellEmpty)
            {
                CPiece* pSingle = CreatePiece(PIECE_SINGLE);
                if (!m_pCar->PlacePiece(pSingle, PointX(c), PointY(r), true, false))
                    DestroyPiece(pSingle);
            }
    const std::vector<Cell> free = FindEmptyRun(1);
    ASSERT_FALSE(free.empty());
    g_nLevel = 2;
    QueueRandom({0, 0, free[0].first, free[0].second, 0});
    ASSERT_TRUE(g_PowerupMgr.CheckSpawn());
    g_nLevel = 1;
    ASSERT_GT(g_PieceBelts[kMainBelt].GetCount(), 0);
    ASSERT_NE(nullptr, HoldPiece(PIECE_SINGLE + 3, 1, PointX(2), PointY(12)));
    ASSERT_NE(nullptr, g_CityMgr.GetCity(2));
    g_CityMgr.GetCity(2)->SetUnlocked(true);
    g_TokenCounter.Add(4);
    Frame(25);

    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < 15; ++i)
        points.push_back({PointX(2 + i % 5), PointY(12 + i % 3)});
    const std::vector<BYTE> snapshot = Snapshot();
    ASSERT_FALSE(snapshot.empty());
    ZorRandSeed(41);
    const std::vector<uint64_t> uninterrupted = PlayScript(points);

    ResetObjects();
    ASSERT_TRUE(Load(snapshot));
    m_pCar = nullptr;
    ZorRandSeed(41);
    const std::vector<uint64_t> resumed = PlayScript(points);
    EXPECT_NE(uninterrupted.front(), uninterrupted.back()) << "the game moved on during the script";
    for (size_t i = 0; i < uninterrupted.size(); ++i)
        ASSERT_EQ(uninterrupted[i], resumed[i]) << "frame " << i;
    EXPECT_TRUE(g_bPieceHeld);
    EXPECT_EQ(1, g_PowerupMgr.CountActive());
}

TEST_F(SaveBody, ThePlayScreensOwnWordsStandAtTheirOffsets)
{
    g_nLevel = 5;
    g_nMoney = 1234;
    g_nStartLevel = 2;
    g_nRetries = 1;
    g_nLevelSales = 77;
    g_bLButtonThisFrame = true;
    g_GameStartTime = 0x0102030405060708ll;
    strcpy(g_szGameGuid, "ABCD-EF");
    Play()->ScheduleSub(PLAYSUB_ENDLEVEL, 1000);
    const std::vector<BYTE> body = Snapshot();
    ASSERT_GT(body.size(), (size_t)4 * kOwnWords);
    const struct
    {
        int nWord;
        DWORD dw;
    } kWords[] = {{0, 5},  {1, 1234}, {2, 0},          {3, 0},          {4, 2},   {5, 1},
                  {6, 1},  {20, 77},  {38, 1},         {41, 0x05060708}, {42, 0x01020304},
                  {43, RezFormat::GetU32((const BYTE*)"ABCD")},          {60, PLAYSUB_PLAY},
                  {62, PLAYSUB_ENDLEVEL}, {66, 0}, {67, 0}, {68, 0}};
    for (const auto& w : kWords)
        EXPECT_EQ(w.dw, OwnWord(body, w.nWord)) << "word " << w.nWord;
    EXPECT_EQ((DWORD)GetCurrentMusicTrack(), OwnWord(body, 59));
    EXPECT_EQ(g_dwGameClock, RezFormat::GetU32(body.data()));
}

TEST_F(SaveBody, TheMusicWordIsIgnoredAndNoSavedPressIsReplayed)
{
    std::vector<BYTE> body = Snapshot();
    const int nTrack = g_nCurrentMusicTrack;
    SetOwnWord(body, 59, 77);
    for (int n : {38, 39, 40})
        SetOwnWord(body, n, 1);
    ResetObjects();
    ASSERT_TRUE(Load(body));
    EXPECT_EQ(nTrack, g_nCurrentMusicTrack);
    EXPECT_FALSE(g_bLButtonThisFrame || g_bRButtonThisFrame || g_bKeyThisFrame);
    EXPECT_EQ(PLAYSUB_PLAY, g_nPlaySubState);
    EXPECT_TRUE(g_bPlaying);
}

TEST_F(SaveBody, ADamagedBodyFailsAndLeavesNoHalfLoadedObjectRunning)
{
    const std::vector<BYTE> good = Snapshot();
    const size_t nOwn = good.size() - 4 * kOwnWords;
    const struct
    {
        const char* pszWhat;
        size_t nOffset;
        DWORD dw;
    } kDamage[] = {
        {"belt count above 24", 12 + 4, 25},
        {"level 0", nOwn + 0, 0},
        {"negative money", nOwn + 4, 0x80000000u},
        {"retries above 3", nOwn + 24, 4},
        {"sub-state 4", nOwn + 240, 4},
        {"scheduled sub-state 13", nOwn + 248, 13},
        {"hint number 20", nOwn + 280, 20},
    };
    for (const auto& d : kDamage)
    {
        std::vector<BYTE> bad = good;
        RezFormat::PutU32(bad.data() + d.nOffset, d.dw);
        ASSERT_TRUE(Load(good));
        // The clock and play time of the game standing before: a refused body's stay out.
        g_dwGameClock = 0xC10C;
        g_nPlayTime = 4242;
        EXPECT_FALSE(Load(bad)) << d.pszWhat;
        EXPECT_EQ(0xC10Cu, g_dwGameClock) << d.pszWhat;
        EXPECT_EQ(4242, g_nPlayTime) << d.pszWhat;
        EXPECT_EQ(0, g_TrainMgr.GetVehicleCount()) << d.pszWhat;
        EXPECT_EQ(0, g_PieceBelts[kMainBelt].GetCount()) << d.pszWhat;
        EXPECT_FALSE(SpriteExistsById(kBeltPieceId)) << d.pszWhat;
    }
    std::vector<BYTE> noTerminator = good;
    memset(noTerminator.data() + nOwn + 4 * 43, 'A', 64);
    EXPECT_FALSE(Load(noTerminator)) << "a GUID without its terminator";
    for (size_t nCut : {(size_t)0, (size_t)11, nOwn, good.size() - 1})
        EXPECT_FALSE(Play()->LoadGameData(good.data(), (int)nCut)) << "cut at " << nCut;
    EXPECT_FALSE(Play()->LoadGameData(nullptr, 100));
}

TEST_F(SaveBody, TheWriterStopsAtTheEndOfItsBuffer)
{
    const std::vector<BYTE> full = Snapshot();
    ASSERT_FALSE(full.empty());
    // Every cut short of the whole body, at each word: nothing is written past the cut and
    // the writer answers null.
    std::vector<BYTE> buffer(full.size() + 16);
    for (size_t nCut = 0; nCut < full.size(); nCut += 4)
    {
        memset(buffer.data(), 0xA5, buffer.size());
        ASSERT_EQ(nullptr, Play()->SaveGameData(buffer.data(), (int)nCut)) << "cut at " << nCut;
        for (size_t i = nCut; i < buffer.size(); ++i)
            ASSERT_EQ(0xA5, buffer[i]) << "written at " << i << " with a cut at " << nCut;
    }
    EXPECT_EQ(buffer.data() + full.size(), Play()->SaveGameData(buffer.data(), (int)full.size()));
    EXPECT_EQ(nullptr, Play()->SaveGameData(nullptr, kSaveFileSize));
}

TEST_F(SaveBody, ARefusedLoadedGameGoesToTheTitleWithTheLoadError)
{
    // A save file whose station holds three vehicles (a station holds two), written as the
    // game writes one, and continued from the title.
    std::vector<BYTE> body = Snapshot();
    const DWORD dwBeltCount = RezFormat::GetU32(body.data() + 16);
    RezFormat::PutU32(body.data() + StationOffset(dwBeltCount), 3);
    WriteSaveFile(body);
    LeaveForTitle();
    ClearOffered();
    ASSERT_TRUE(g_pGameMgr->LoadGame());
    Frame();
    EXPECT_EQ(1, TimesOffered(kCmdChangeState, STATE_TITLE));
    EXPECT_EQ(1, TimesOffered(kCmdLoadGameError));
    EXPECT_EQ(0, g_TrainMgr.GetVehicleCount());
    EXPECT_EQ(0, g_PieceBelts[kMainBelt].GetCount());
    EXPECT_FALSE(SpriteExistsById(kBeltPieceId));
}

TEST_F(SaveBody, AGameOfThePlayersPuzzlesReadsTheirDatabaseBeforeTheCars)
{
    char szBase[kProfilePathSize];
    ASSERT_TRUE(g_CurrentUser.GetFileBaseName(szBase));
    ASSERT_TRUE(g_CustomPictureMgr.Init());
    const CPicture* pPicture = g_PictureMgr.GetPictureAt(g_PictureMgr.GetFirstValidIndex());
    ASSERT_NE(nullptr, pPicture);
    ASSERT_NE(nullptr, g_CustomPictureMgr.AddPicture(1, pPicture->GetName(), pPicture->GetMask(), pPicture->GetFlags()));
    const std::string path = std::string(szBase) + ".dat";
    ASSERT_TRUE(g_CustomPictureMgr.SaveToFile(path.c_str(), true));
    g_bCustomPuzzleGame = true;
    std::vector<BYTE> body = Snapshot();
    g_CustomPictureMgr.Term();
    // The station's block is damaged: the database comes first and is read all the same,
    // and the refused game's flag does not stay with the game that stood before.
    RezFormat::PutU32(body.data() + StationOffset(RezFormat::GetU32(body.data() + 16)), 3);
    g_bCustomPuzzleGame = false;
    EXPECT_FALSE(Load(body));
    EXPECT_FALSE(g_bCustomPuzzleGame);
    EXPECT_TRUE(g_CustomPictureMgr.IsLoaded());
    EXPECT_EQ(1, g_CustomPictureMgr.GetNumPictures());
    EXPECT_EQ(path, g_szCustomPictureDbPath);
    remove(path.c_str());
    g_bCustomPuzzleGame = false;
}

TEST_F(SaveBody, AGameSavedAtItsEndOfLevelDialogComesBackToIt)
{
    // Entering the dialog takes the snapshot; leaving the screen writes it; the saved game
    // is read back through the game manager.
    ASSERT_TRUE(Play()->SetSub(PLAYSUB_ENDDIALOG));
    ASSERT_GT(GetSnapshotSize(), 0);
    ASSERT_TRUE(g_pGameMgr->WriteSnapshot());
    LeaveForTitle();
    g_bResumedAtLevelEnd = false;
    ASSERT_TRUE(g_pGameMgr->LoadGame());
    Frame();
    ASSERT_TRUE(IsPlayScreen());
    EXPECT_EQ(PLAYSUB_ENDDIALOG, Sub());
    EXPECT_FALSE(g_bPlaying) << "the dialog's entry ran again";
    // The resumed dialog's sign skips its drop: it stands at rest from its first frame.
    CSprite* pSign = FindSpriteById(kLevelSignId);
    ASSERT_NE(nullptr, pSign);
    EXPECT_EQ(kLevelSignRestY, pSign->GetY());
    EXPECT_FALSE(g_bResumedAtLevelEnd) << "the sign took the resume";
}

TEST_F(SaveBody, ACarsTimesUpWordComesBackWithAGameSavedInThePenalty)
{
    m_pCar->StartTimer();
    m_pCar->SetTimeLeft(0);
    ExpectPenaltyWordAfterLoading("GAME_MATCHES_WORDS_TIMESUP");
}

TEST_F(SaveBody, ACarsCompletionWordComesBackWithAGameSavedInThePenalty)
{
    FillAllExcept({FindEmptyRun(1).at(0)});
    ExpectPenaltyWordAfterLoading("GAME_MATCHES_WORDS_COMPLETION");
}

TEST_F(SaveBody, ACarEndingInTheFrameTheBeltOffersAPieceSavesThatPieceAndLeavingWritesTheGame)
{
    // The belt has room and offers its next piece in the frame the car's time runs out, so
    // the car's snapshot is taken with the new piece on the belt.
    EmptyBelt();
    g_PieceBelts[kMainBelt].ClearSpawnCountdown();
    m_pCar->StartTimer();
    m_pCar->SetTimeLeft(0);
    Frame();
    ASSERT_EQ(kVehiclePenalty, m_pVehicle->GetState());
    ASSERT_EQ(1, g_PieceBelts[kMainBelt].GetCount());
    const CPiece* pOffered = GetSpritePiece(g_PieceBelts[kMainBelt].GetSprite(0));
    ASSERT_NE(nullptr, pOffered);
    const int nType = pOffered->GetType(), nRotation = pOffered->GetRotation();
    ASSERT_GT(GetSnapshotSize(), 0);
    EXPECT_EQ(1u, RezFormat::GetU32(SaveGameBody() + 16)) << "the snapshot's belt count";

    // Leaving the screen mid-game writes the snapshot; the game comes back with the piece.
    ASSERT_FALSE(g_pGameMgr->SaveGameExists());
    g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
    m_pCar = nullptr;
    ASSERT_TRUE(g_pGameMgr->SaveGameExists());
    ASSERT_TRUE(g_pGameMgr->LoadGame());
    Frame();
    ASSERT_TRUE(IsPlayScreen());
    ASSERT_EQ(1, g_PieceBelts[kMainBelt].GetCount());
    const CPiece* pLoaded = GetSpritePiece(g_PieceBelts[kMainBelt].GetSprite(0));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(nType, pLoaded->GetType());
    EXPECT_EQ(nRotation, pLoaded->GetRotation());
}

TEST_F(SaveBody, EveryBlockRefusesWordsNoGameCanHold)
{
    const std::vector<BYTE> good = Snapshot();
    ASSERT_TRUE(Load(good));
    EXPECT_TRUE(good == Snapshot()) << "the loaded game saves the same body again";
    // The blocks' places: the belt's length from its count, the blocks from the cities on
    // counted back from the play screen's own words.
    const size_t nLevel = 12 + 4 * (12 + 9 * (size_t)RezFormat::GetU32(good.data() + 16));
    const size_t nStation = nLevel + kLevelBlockSize;
    const size_t nOwn = good.size() - 4 * kOwnWords;
    const size_t nPowerups = nOwn - 12 - kPowerupBlockSize;
    const size_t nProgress = nPowerups - kProgressBlockSize;
    const size_t nTokens = nProgress - 8 - kCounterRecordSize;
    const size_t nCities = nTokens - kCityBlockSize;
    auto City = [&](int nNumber) { return nCities + 4 + 32 * (size_t)(nNumber - 1); };
    using RezFormat::FloatBits;
    struct Patch
    {
        size_t nOffset;
        DWORD dw;
    };
    const struct
    {
        const char* pszWhat;
        std::vector<Patch> patches;
    } kDamage[] = {
        {"a negative play time", {{4, 0x80000000u}}},
        {"a level goal of 0", {{nLevel + 16, 0}}},
        {"a station's barge level of 1", {{nStation + 12, 1}}},
        {"city 3 for nothing", {{City(3) + 8, 0}}},
        {"city 2 not owned", {{City(2) + 4, 0}}},
        {"a current city not owned", {{nCities, 5}}},
        {"123456 tokens earned", {{nTokens, 123456}}},
        {"-1 tokens held", {{nTokens + 4, 0xFFFFFFFFu}}},
        {"more tokens held than earned", {{nTokens, 3}, {nTokens + 4, 4}}},
        {"barge level 0", {{nProgress, 0}}},
        {"barge level 1, a free barge", {{nProgress, 1}}},
        {"barge level 10", {{nProgress, 10}}},
        {"an efficiency sum of infinity", {{nProgress + 12, FloatBits(INFINITY)}, {nProgress + 16, 1}}},
        {"an efficiency sum that is not a number", {{nProgress + 12, FloatBits(NAN)}, {nProgress + 16, 1}}},
        {"an efficiency sum of -1e9", {{nProgress + 12, FloatBits(-1e9f)}, {nProgress + 16, 1}}},
        {"101 per cent from one car", {{nProgress + 12, FloatBits(101.0f)}, {nProgress + 16, 1}}},
        {"more cars in the level than in the game", {{nProgress + 8, 1}}},
        {"a cash power-up of -2,000,000,000", {{nPowerups + 4, kPowerupCash}, {nPowerups + 8, 0x88CA6C00u}}},
        {"a time power-up on a cell", {{nPowerups + 4, kPowerupTime}}},
        {"a free slot with an amount", {{nPowerups + 8, 250}}},
        {"a spawn check 601 ms away", {{nPowerups, 601}}},
        {"a belt gap of 0", {{nOwn + 4 * 9, 0}}},
        {"a water penalty below its start", {{nOwn + 4 * 22, 0}}},
        {"an unfilled-cell penalty above its cap", {{nOwn + 4 * 23, 1000}}},
        {"a game that has ended", {{nOwn + 4 * 36, 1}}},
        {"sub-state 11, which runs nothing", {{nOwn + 4 * 60, PLAYSUB_EXIT}}},
        {"a scheduled command", {{nOwn + 4 * 64, kCmdQuitBox}}},
    };
    for (const auto& d : kDamage)
    {
        std::vector<BYTE> bad = good;
        for (const Patch& patch : d.patches)
            RezFormat::PutU32(bad.data() + patch.nOffset, patch.dw);
        EXPECT_FALSE(Load(bad)) << d.pszWhat;
    }
    ASSERT_TRUE(Load(good));
}

TEST_F(SaveBody, CountsLoadedAtTheirLargestStopThereAndTheNextSaveLoads)
{
    // The belt backs up (its newest piece waits off screen), so that its time counts from
    // the first frame after each load.
    for (int i = 0; i < 1200 && !g_PieceBelts[kMainBelt].IsLastPieceOffscreen(); ++i)
        Frame(100);
    ASSERT_TRUE(g_PieceBelts[kMainBelt].IsLastPieceOffscreen());
    // Two empty cells side by side in the top row, the first walled in on its other sides: a
    // SINGLE into the second leaves the first a single hole, a bad placement.
    const std::vector<Cell> pair = FindEmptyRun(2);
    ASSERT_EQ(2u, pair.size());
    const Cell hole = pair[0];
    for (const Cell& c : {Cell(hole.first - 1, 0), Cell(hole.first, 1)})
        if (c.first >= 0 && Grid().GetCell(c.first, c.second) == kCellEmpty)
        {
            CPiece* pSingle = CreatePiece(PIECE_SINGLE);
            ASSERT_TRUE(m_pCar->PlacePiece(pSingle, PointX(c.first), PointY(c.second), true, false));
        }
    const std::vector<BYTE> good = Snapshot();
    const size_t nOwn = good.size() - 4 * kOwnWords;
    // The progress block, counted back from the end: the held piece's and the power-ups'
    // blocks come between it and the play screen's own words.
    const size_t nProgress = nOwn - 12 - kPowerupBlockSize - kProgressBlockSize;
    const struct
    {
        const char* pszWhat;
        size_t nOffset;
        DWORD dwLargest;
        bool bKept; // the game does not set it back in the play that follows
    } kCounts[] = {
        {"play time", 4, 0x7FFFFFFFu, true},
        {"belt backed-up time", nOwn + 4 * 19, 0x7FFFFFFFu, false},
        {"bad placements", nOwn + 4 * 27, 0x7FFFFFFFu, true},
        {"sub-state time", nOwn + 4 * 61, 0xFFFFFFFFu, true},
        {"cars of the game", nProgress + 16, 0x7FFFFFFFu, true},
        {"water drops", nProgress + 28, 0x7FFFFFFFu, true},
    };
    const int kSea[][2] = {{190, 450}, {190, 20}, {780, 20}, {780, 450}, {200, 240}};
    for (const auto& count : kCounts)
    {
        SCOPED_TRACE(count.pszWhat);
        std::vector<BYTE> body = good;
        RezFormat::PutU32(body.data() + count.nOffset, count.dwLargest);
        ASSERT_TRUE(Load(body));
        m_pVehicle = g_TrainMgr.GetVehicle(0);
        m_pCar = m_pVehicle ? m_pVehicle->GetLoadingCar() : nullptr;
        ASSERT_NE(nullptr, m_pCar);
        // The bad placement starts the car's timer; the car ends within the play below.
        const int nBad = g_nBadPlacements;
        CPiece* pSingle = CreatePiece(PIECE_SINGLE);
        ASSERT_TRUE(m_pCar->PlacePiece(pSingle, PointX(pair[1].first), PointY(0), true, true));
        EXPECT_EQ(nBad < INT32_MAX ? nBad + 1 : nBad, g_nBadPlacements);
        m_pCar->SetTimeLeft(20000);
        // A piece into the sea.
        const int* pSea = nullptr;
        for (const auto& p : kSea)
            if (!pSea && !g_TrainMgr.HitTestCars(p[0], p[1], kCarHitMargin, kCarHitMargin))
                pSea = p;
        ASSERT_NE(nullptr, pSea);
        const DWORD dwDrops = g_PlayerProgress.GetWaterDrops();
        ASSERT_NE(nullptr, HoldPiece(PIECE_SQUARE, 0, pSea[0], pSea[1]));
        Press(pSea[0], pSea[1]);
        EXPECT_EQ(dwDrops < 0x7FFFFFFFu ? dwDrops + 1 : dwDrops, g_PlayerProgress.GetWaterDrops());
        // 40 s of play through the car's end.
        bool bCarEnded = false;
        for (int i = 0; i < 400; ++i)
        {
            Frame(100);
            bCarEnded = bCarEnded || g_TrainMgr.IsAnyVehicleInState(kVehiclePenalty);
        }
        m_pCar = nullptr;
        m_pVehicle = nullptr;
        EXPECT_TRUE(bCarEnded);
        ASSERT_EQ(PLAYSUB_PLAY, Sub());

        const std::vector<BYTE> next = Snapshot();
        const size_t nAt = count.nOffset < 12 ? count.nOffset : next.size() - (good.size() - count.nOffset);
        if (count.bKept)
        {
            EXPECT_EQ(count.dwLargest, RezFormat::GetU32(next.data() + nAt));
        }
        EXPECT_TRUE(Load(next)) << "the next save";
    }
}

TEST_F(SaveBody, AGameStartedAfterARefusedSaveCountsItsOwnPlayTimeAndLoadsAgain)
{
    // An earlier game played for an hour; the save file's play time is no count.
    std::vector<BYTE> body = Snapshot();
    RezFormat::PutU32(body.data() + 4, 0x80000000u);
    WriteSaveFile(body);
    g_nPlayTime = 3600000;
    ASSERT_TRUE(LeaveAndContinue());
    CloseLoadErrorBox();

    // A new game (the run's second: no content download is offered on the way) plays to a
    // snapshot, the player leaves and continues it. The game clock starts with the game, so
    // its play time can never be ahead of it.
    g_bNeverDownload = true;
    ASSERT_TRUE(StartLoading());
    m_pCar = nullptr;
    ASSERT_GT(g_nPlayTime, 0);
    ASSERT_LE(g_nPlayTime, (int)g_dwGameClock);
    g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
    ClearOffered();
    ASSERT_TRUE(g_pGameMgr->LoadGame());
    Frame();
    EXPECT_EQ(0, TimesOffered(kCmdLoadGameError));
    ASSERT_TRUE(IsPlayScreen());
    EXPECT_EQ(PLAYSUB_PLAY, Sub());
    EXPECT_GT(g_nPlayTime, 0);
    EXPECT_LE(g_nPlayTime, (int)g_dwGameClock);
}

TEST_F(SaveBody, OnlyTheSubStateWordsTheGameWritesTogetherLoad)
{
    // Sub-state (word 60), scheduled sub-state (62) and its due time (63), the time either
    // as it is or counted from the body's game clock.
    const std::vector<BYTE> good = Snapshot();
    const DWORD dwClock = RezFormat::GetU32(good.data());
    const struct
    {
        const char* pszWhat;
        int nSub, nNextSub;
        bool bFromClock;
        int nTime;
        bool bLoads;
    } kCases[] = {
        {"play", PLAYSUB_PLAY, 0, false, 0, true},
        {"play, END GAME's game over due", PLAYSUB_PLAY, PLAYSUB_GAMEOVER, true, 500, true},
        {"play, the game over overdue (a box stood over it)", PLAYSUB_PLAY, PLAYSUB_GAMEOVER, true, -60000, true},
        {"the end-of-level dialog", PLAYSUB_ENDDIALOG, 0, false, 0, true},
        {"the dialog, END GAME's game over due", PLAYSUB_ENDDIALOG, PLAYSUB_GAMEOVER, true, 500, true},
        {"between levels, the set-up due at once", PLAYSUB_NEXTLEVEL, PLAYSUB_RESET, true, 0, true},
        {"play, a due time with nothing scheduled", PLAYSUB_PLAY, 0, false, 7, false},
        {"play, the game over later than END GAME puts it", PLAYSUB_PLAY, PLAYSUB_GAMEOVER, true, 501, false},
        {"play, the level's end scheduled", PLAYSUB_PLAY, PLAYSUB_ENDLEVEL, true, 60000, false},
        {"the dialog with play scheduled under it", PLAYSUB_ENDDIALOG, PLAYSUB_PLAY, true, 3000, false},
        {"between levels with nothing scheduled", PLAYSUB_NEXTLEVEL, 0, false, 0, false},
        {"between levels, the set-up not yet due", PLAYSUB_NEXTLEVEL, PLAYSUB_RESET, true, 1, false},
        {"between levels, play scheduled", PLAYSUB_NEXTLEVEL, PLAYSUB_PLAY, true, 0, false},
        {"a level's set-up", PLAYSUB_RESET, PLAYSUB_CITYDONE, true, 101, false},
        {"the step back to play", PLAYSUB_RESUME, PLAYSUB_PLAY, true, 750, false},
    };
    auto Written = [&](const auto& c) {
        std::vector<BYTE> body = good;
        SetOwnWord(body, 60, (DWORD)c.nSub);
        SetOwnWord(body, 62, (DWORD)c.nNextSub);
        SetOwnWord(body, 63, c.bFromClock ? dwClock + (DWORD)c.nTime : (DWORD)c.nTime);
        return body;
    };
    for (const auto& c : kCases)
    {
        const std::vector<BYTE> body = Written(c);
        ASSERT_EQ(c.bLoads, Load(body)) << c.pszWhat;
        if (c.bLoads)
        {
            EXPECT_EQ(c.nSub, Play()->GetSub()) << c.pszWhat;
            EXPECT_EQ(c.nNextSub, Play()->GetNextSub()) << c.pszWhat;
            EXPECT_EQ(OwnWord(body, 63), Play()->GetNextSubTime()) << c.pszWhat;
        }
    }

    // The two the game never writes, continued from the title: the load error, and the file
    // stays as it was.
    for (const auto& c : {kCases[9], kCases[10]})
    {
        WriteSaveFile(Written(c));
        const std::vector<BYTE> file = ReadSaveFile();
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(LeaveAndContinue());
        CloseLoadErrorBox();
        EXPECT_TRUE(file == ReadSaveFile()) << c.pszWhat;
    }
}

TEST_F(SaveBody, APlayersSaveWithAPieceDroppedOnTheFarSideOfTheLastColumnLoadsAndPlaysOn)
{
    // A save file a player's game wrote and then could not load: its loading car holds an
    // upright LONG dropped right of the last column's middle. The body is written as the
    // game writes a save (giving that very file) and continued from the title.
    const char* pszSource = getenv("QUORVEL_TEST_SOURCE");
    ASSERT_NE(nullptr, pszSource);
    const std::string strPath = std::string(pszSource) + "/tests/fuzz/corpus/save_body/fault-own-save-refused.body";
    FILE* pFile = fopen(strPath.c_str(), "rb");
    ASSERT_NE(nullptr, pFile);
    const size_t nBody = fread(SaveGameBody(), 1, kSaveFileSize, pFile);
    fclose(pFile);
    ASSERT_GT(nBody, 0u);
    SetSnapshotSize((int)nBody);
    ASSERT_TRUE(g_pGameMgr->WriteSnapshot());
    ASSERT_TRUE(LeaveAndContinue());
    ASSERT_TRUE(IsPlayScreen());
    EXPECT_EQ(0, TimesOffered(kCmdLoadGameError));
    m_pCar = FirstLoadingCar();
    ASSERT_NE(nullptr, m_pCar);
    const int nLast = Grid().GetWidth() - 1;
    EXPECT_EQ((DWORD)PIECE_LONG, Grid().GetCell(nLast, 2));
    EXPECT_EQ((DWORD)PIECE_LONG, Grid().GetCell(nLast, 5));

    // It plays on: a SINGLE dropped the same way into the last column stands there, and the
    // game saved with it loads again.
    int nRow = 0;
    while (nRow < Grid().GetHeight() && Grid().GetCell(nLast, nRow) != kCellEmpty)
        ++nRow;
    ASSERT_LT(nRow, Grid().GetHeight());
    const int x = PointX(nLast) + kCellPixels / 2 - 1, y = PointY(nRow);
    ASSERT_NE(nullptr, HoldPiece(PIECE_SINGLE, 0, x, y));
    Press(x, y);
    ASSERT_EQ((DWORD)PIECE_SINGLE, Grid().GetCell(nLast, nRow));
    const int nPieces = m_pCar->GetPieceCount();
    ASSERT_TRUE(g_pGameMgr->SnapshotGame());
    ASSERT_TRUE(g_pGameMgr->WriteSnapshot());
    ASSERT_TRUE(LeaveAndContinue());
    ASSERT_TRUE(IsPlayScreen());
    EXPECT_EQ(0, TimesOffered(kCmdLoadGameError));
    m_pCar = FirstLoadingCar();
    ASSERT_NE(nullptr, m_pCar);
    EXPECT_EQ(nPieces, m_pCar->GetPieceCount());
    EXPECT_EQ((DWORD)PIECE_SINGLE, Grid().GetCell(nLast, nRow));
}
