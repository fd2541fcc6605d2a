// The puzzle editor and its submit box through the shell's harness: the game starts with
// the puzzle layer registered, the title's CREATE PUZZLES button opens the editor, and the
// tests page, edit, delete, play and submit as a player would.
#include "tests/game/shell/ShellHarness.h"

#include "tests/game/puzzles/PuzzleContentSupport.h"

#include "data/CZorFixup.h"
#include "framework/CZorGuiCtrl.h"
#include "framework/CZorGuiMgr.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/puzzles/PuzzleRegistration.h"
#include "game/puzzles/create/CCreateState.h"
#include "game/puzzles/create/CSubmitPuzzleState.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/screens/CTitleState.h"
#include "game/shell/util/GameGuid.h"
#include "game/shell/util/GameUtil.h"
#include "online/CZorHttpPostTransport.h"
#include "online/CZorServiceSettings.h"
#include "online/QueryEscape.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "platform/CHttpRequest.h"
#include "platform/WinKeys.h"
#include "platform/WinMessages.h"
#include "data/ZorEnc.h"
#include "tests/online/ScriptedTransport.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A cell of the interior, as a screen point.
int CellX(int nCol)
{
    // The grid's left edge is the car's centre x minus its half width. From there, column nCol's
    // middle lies nCol cells and half a cell to the right.
    return kCreateCarX - kCreateCarHalfWidth + kCreateCarCellSize * nCol + kCreateCarCellSize / 2;
}
int CellY(int nRow)
{
    return kCreateCarY - kCreateCarHalfHeight + kCreateCarCellSize * nRow + kCreateCarCellSize / 2;
}

// Each test registers the puzzle content as it starts and forgets it at teardown, so no test sees
// pictures or registrations left by another.
class CreateStateTest : public ShellTest
{
protected:
    void TearDown() override
    {
        // The shell is torn down first, while the puzzle layer is still registered, and only then
        // is the content forgotten.
        ShellTest::TearDown();
        ForgetPuzzleContent();
    }
    // Starts on the title, with the editor's help already seen unless asked otherwise.
    void StartOnTitle(bool bHelpSeen = true)
    {
        // The puzzle layer and both files must exist before Start. The build setting skips the
        // logo so that Start lands on the title, as the next assertions require.
        RegisterPuzzleContent();
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
        // The editor's rules, as the build ships them beside the archive.
        WriteResource("Quorvel.fix", ShippedFixupRules(QUORVEL_BUILT_RESOURCES));
        ASSERT_TRUE(Start());
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        // One frame runs on the title before the player's help flag is set.
        Step();
        // With bHelpSeen false, the editor opens its help by itself after a delay. The help test
        // relies on this.
        g_CurrentUser.SetCreateHelpDisplayed(bHelpSeen);
    }
    // The title's CREATE PUZZLES button.
    void OpenEditor()
    {
        // The command goes straight to the title state as if its button had been clicked. The pump
        // then delivers the resulting change of state.
        g_StateMgr.GetCurrentState()->OnCommand(0, kCmdTitleCreatePuzzles, 0);
        Pump();
        ASSERT_EQ(STATE_CREATE, CurrentStateId());
        Step();
    }
    // Returns null whenever another state is current, such as a message box. Loops below test
    // Editor() before they use it.
    static CCreateState* Editor() { return dynamic_cast<CCreateState*>(g_StateMgr.GetCurrentState()); }
    // Posts the command and delivers it and what it posts in turn (a box's closing command).
    void Command(UINT nId, LPARAM lValue = 0)
    {
        // Two pumps are needed: the first delivers this WM_COMMAND, and the second delivers what
        // its handler posts. One example is the command a closing box sends to the editor.
        PostMessage(GameWindowHandle(), WM_COMMAND, nId, lValue);
        Pump();
        Pump();
    }
    // A control that cannot be found reads as enabled.
    bool IsDisabled(UINT nId)
    {
        CZorGuiCtrl* pCtrl = Editor()->GetGuiMgr()->FindCtrl((int)nId);
        return pCtrl && pCtrl->IsDisabled();
    }
    // Looks for an exact match among the texts the harness recorded as drawn.
    bool Drew(const std::string& strText) const
    {
        for (const TextDraw& t : m_texts)
            if (t.strText == strText)
                return true;
        return false;
    }
    // The picture on show, looked up by the editor's current id. It is null if that id has no
    // picture.
    CPicture* Shown() { return g_CustomPictureMgr.GetPictureById(Editor()->GetCurrentId()); }
};

TEST_F(CreateStateTest, TheFirstEntryShowsOneFilledPictureThatLeavingDeletesAgain)
{
    StartOnTitle();
    OpenEditor();
    ASSERT_NE(nullptr, Editor());
    EXPECT_EQ(1, g_CustomPictureMgr.GetNumPictures());
    EXPECT_EQ(1, Editor()->GetCurrentId());
    ASSERT_NE(nullptr, Shown());
    // A fresh picture has every cell filled and carries the current player's name.
    EXPECT_TRUE(Shown()->IsMaskFull());
    EXPECT_STREQ(g_CurrentUser.GetName(), Shown()->GetName());
    EXPECT_TRUE(Drew("1 of 1"));
    // The editor's GUI holds exactly its own buttons and nothing more.
    EXPECT_EQ(kCreateButtonCount, Editor()->GetGuiMgr()->GetCount());
    EXPECT_TRUE(IsDisabled(kCmdCreatePrev));
    EXPECT_TRUE(IsDisabled(kCmdCreateNext));
    EXPECT_TRUE(g_Fixup.IsLoaded()) << "the shipped rules";
    Capture();

    // The database path is copied before leaving, so that afterwards the test can check that the
    // file exists.
    const std::string strPath = g_szCustomPictureDbPath;
    EXPECT_NE(std::string::npos, strPath.find(m_data.Path())) << strPath;
    // 27 is the Escape key code. It leaves the editor and returns to the title.
    m_mgr.OnKeyDown(27, 0);
    Pump();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_EQ(0, g_CustomPictureMgr.GetNumPictures()) << "a full layout cannot be played";
    EXPECT_TRUE(g_CustomPictureMgr.IsLoaded()) << "a game started from the editor deals from it";
    EXPECT_TRUE(std::ifstream(strPath).good()) << "written, empty";
}

TEST_F(CreateStateTest, EditsAreStoredAndResetTheUseCountOnlyWhenAByteChanged)
{
    StartOnTitle();
    OpenEditor();
    // Two playable pictures: 1 and a new one, 2, each with a hole painted.
    ASSERT_TRUE(Editor()->OnLButtonDown(0, CellX(3), CellY(3)));
    Step();
    Command(kCmdCreateNew);
    ASSERT_EQ(2, Editor()->GetCurrentId());
    EXPECT_TRUE(Drew("2 of 2"));
    EXPECT_FALSE(IsDisabled(kCmdCreatePrev));
    EXPECT_TRUE(IsDisabled(kCmdCreateNext));
    Editor()->OnLButtonDown(0, CellX(7), CellY(7));
    Step();
    // Paging to another picture stores the edit, which is why the hole is found in picture 1's
    // mask at 3 + 16 * 3.
    Command(kCmdCreatePrev);
    ASSERT_EQ(1, Editor()->GetCurrentId());
    EXPECT_EQ(0, Shown()->GetMask()[3 + 16 * 3]) << "the hole was stored";
    EXPECT_EQ(2, g_CustomPictureMgr.GetNumPlayablePictures());

    // A picture dealt in games keeps its count while nothing changes, and loses it with an edit.
    Shown()->SetUseCount(5);
    // Paging away and back without an edit must keep the count.
    Command(kCmdCreateNext);
    Command(kCmdCreatePrev);
    EXPECT_EQ(5, Shown()->GetUseCount());
    // The right button fills cell (3,3) again, changing a byte of the mask.
    Editor()->OnRButtonDown(0, CellX(3), CellY(3)); // fills the hole again
    Step();
    EXPECT_EQ(5, Shown()->GetUseCount()) << "stored on paging, not before";
    Command(kCmdCreateNext);
    // Paging away stores the changed mask, and the count of picture 1 drops to 0.
    EXPECT_EQ(0, g_CustomPictureMgr.GetPictureById(1)->GetUseCount());
}

TEST_F(CreateStateTest, DeleteSelectsTheNextThenThePreviousThenMakesANewPicture)
{
    StartOnTitle();
    OpenEditor();
    Command(kCmdCreateNew);
    Command(kCmdCreateNew);
    ASSERT_EQ(3, g_CustomPictureMgr.GetNumPictures());
    Command(kCmdCreatePrev);
    ASSERT_EQ(2, Editor()->GetCurrentId());
    // Deleting picture 2 of 3 selects the one after it, picture 3.
    Command(kCmdCreateDelete);
    EXPECT_EQ(3, Editor()->GetCurrentId()) << "the next one";
    // Picture 3 is now last, so deleting it moves the selection back to picture 1.
    Command(kCmdCreateDelete);
    EXPECT_EQ(1, Editor()->GetCurrentId()) << "the last one gives way to the previous";
    // Deleting the only picture replaces it with a new filled one. The count stays 1 and the id
    // stays 1.
    Command(kCmdCreateDelete);
    EXPECT_EQ(1, g_CustomPictureMgr.GetNumPictures());
    ASSERT_NE(nullptr, Shown());
    EXPECT_TRUE(Shown()->IsMaskFull()) << "the only one makes a new filled picture";
    EXPECT_EQ(1, Editor()->GetCurrentId());

    // DELETE ALL asks first; YES leaves one new picture.
    Command(kCmdCreateNew);
    // After NEW there are two pictures. DELETE ALL first asks in a message box, and YES returns to
    // the editor with a single new picture.
    Command(kCmdCreateDeleteAll);
    ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    Command(kCmdBoxYes);
    EXPECT_EQ(STATE_CREATE, CurrentStateId());
    EXPECT_EQ(1, g_CustomPictureMgr.GetNumPictures());
}

TEST_F(CreateStateTest, TheHelpOpensOnceForAPlayerAfterAThirdOfASecond)
{
    StartOnTitle(false);
    OpenEditor();
    // The loop steps frames until the help timer is within 25 ms of kCreateHelpDelayMs. It stops
    // if another state takes over, since Editor() is then null.
    while (Editor() && Editor()->GetHelpTimer() + 25 <= kCreateHelpDelayMs)
        Step();
    ASSERT_EQ(STATE_CREATE, CurrentStateId());
    EXPECT_FALSE(g_CurrentUser.IsCreateHelpDisplayed());
    // The next frames cross the delay: the help box opens, and the player is marked as having seen
    // it.
    Step();
    Step();
    EXPECT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    EXPECT_TRUE(g_CurrentUser.IsCreateHelpDisplayed());
    Command(kCmdBoxOk);
    ASSERT_EQ(STATE_CREATE, CurrentStateId());
    // Forty more frames must not open the help again for the same player.
    for (int i = 0; i < 40; ++i)
        Step();
    EXPECT_EQ(STATE_CREATE, CurrentStateId()) << "once per player";
    // HELP opens it on demand.
    Command(kCmdCreateHelp);
    EXPECT_EQ(STATE_MESSAGEBOX, CurrentStateId());
}

TEST_F(CreateStateTest, PlayNeedsAPlayableLayoutAndAsksBeforeReplacingASaveGame)
{
    StartOnTitle();
    OpenEditor();
    // The first picture is fully filled and so cannot be played. PLAY shows a box instead of
    // starting a game.
    Command(kCmdCreatePlay);
    EXPECT_EQ(STATE_MESSAGEBOX, CurrentStateId()) << "nothing to play";
    EXPECT_FALSE(g_bCustomPuzzleGame);
    Command(kCmdBoxOk);
    ASSERT_EQ(STATE_CREATE, CurrentStateId());

    // A save game of this player: the question first, YES then the mode box.
    Editor()->OnLButtonDown(0, CellX(5), CellY(5));
    Step();
    char szSave[kProfilePathSize];
    // A save file written under this player's save name makes PLAY ask before it replaces the
    // saved game.
    ASSERT_TRUE(g_CurrentUser.GetSaveFileName(szSave));
    std::ofstream(szSave) << "saved";
    Command(kCmdCreatePlay);
    ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    EXPECT_FALSE(g_bCustomPuzzleGame);
    // NO returns to the editor without starting a custom game.
    Command(kCmdBoxNo);
    ASSERT_EQ(STATE_CREATE, CurrentStateId());
    EXPECT_FALSE(g_bCustomPuzzleGame);
    Command(kCmdCreatePlay);
    // YES moves on to mode selection with the custom-puzzle flag set, and one picture is playable.
    Command(kCmdBoxYes);
    EXPECT_EQ(STATE_MODE, CurrentStateId());
    EXPECT_TRUE(g_bCustomPuzzleGame);
    EXPECT_EQ(1, g_CustomPictureMgr.GetNumPlayablePictures());
}

TEST_F(CreateStateTest, TheFixedLayerDoesNotGrowWithEdits)
{
    StartOnTitle();
    OpenEditor();
    CFixedMgr* pFixed = g_pOrv->GetFixedMgr();
    Editor()->OnLButtonDown(0, CellX(2), CellY(2));
    Step();
    // The count after the first redraw is the baseline. Each later edit and redraw must not exceed
    // it, so a redraw replaces the fixed items it drew before rather than adding to them.
    Editor()->Redraw(false);
    const int nFirst = pFixed->GetCount();
    for (int i = 0; i < 100; ++i)
    {
        // i % 14 + 1 and i % 10 + 1 keep every click on the interior: columns 1 to 14 and rows 1
        // to 10.
        Editor()->OnLButtonDown(0, CellX(1 + i % 14), CellY(1 + i % 10));
        Step();
        Editor()->Redraw(false);
        ASSERT_LE(pFixed->GetCount(), nFirst) << "edit " << i;
    }
}

TEST_F(CreateStateTest, EveryFilledCellIsDrawnAlsoOfAValueWithoutATile)
{
    StartOnTitle();
    OpenEditor();
    // Values 17..208 (the tile set has frames 1..16), as a database written elsewhere holds.
    CPicture picture;
    BYTE mask[kPictureMaskSize];
    // Every byte lies above the tile frames, the last being 17 plus the index of the last cell.
    for (int i = 0; i < kPictureMaskSize; ++i)
        mask[i] = (BYTE)(17 + i);
    picture.Set(5, "x", mask, 0);
    ASSERT_TRUE(Editor()->GetCar()->LoadPicture(&picture));
    CFixedMgr* pFixed = g_pOrv->GetFixedMgr();
    const int nBefore = pFixed->GetCount();
    Editor()->GetCar()->Draw();
    // Drawing adds one fixed item for the car and one for each cell, whatever value the cell
    // holds.
    EXPECT_EQ(1 + kPictureMaskSize, pFixed->GetCount() - nBefore) << "the car and a tile on every cell";
}

TEST_F(CreateStateTest, ADragSetsEveryCellItCrossesOnceToTheStateOfItsFirstCell)
{
    StartOnTitle();
    OpenEditor();
    // The lambda captures nothing and reads the held key from this static, which the test changes
    // between the steps.
    static int s_nHeld = 0;
    // The top bit 0x8000 marks a key as held, as GetAsyncKeyState reports it. Only the key in
    // s_nHeld reads as down.
    SetAsyncKeyStateOverride([](int nKey) -> short { return nKey == s_nHeld ? (short)0x8000 : 0; });
    CCreateCar* pCar = Editor()->GetCar();
    // Columns 1 to 9 of a row, with '#' for a filled cell and '.' for an empty one.
    auto row = [pCar](int nRow) {
        std::string strCells;
        for (int nCol = 1; nCol <= 9; ++nCol)
            strCells += pCar->GetCell(nCol, nRow) ? '#' : '.';
        return strCells;
    };
    // The left button: the first cell empties, and so does every cell the drag crosses,
    // whatever number of move events each cell receives.
    s_nHeld = CZorGuiMgr::GetLButtonKey();
    Editor()->OnLButtonDown(0, CellX(2), CellY(3));
    for (int nCol = 2; nCol <= 8; ++nCol)
    {
        // Each cell from 2 to 8 gets two moves, 6 pixels either side of its middle. Every one of
        // them must end empty exactly once, leaving columns 1 and 9 filled.
        Editor()->OnMouseMove(0, CellX(nCol) - 6, CellY(3));
        Editor()->OnMouseMove(0, CellX(nCol) + 6, CellY(3));
    }
    Step();
    EXPECT_EQ("#.......#", row(3));
    // The release ends the drag: a later move over the grid paints nothing.
    Editor()->OnLButtonUp(0, CellX(8), CellY(3));
    Editor()->OnMouseMove(0, CellX(9), CellY(3));
    EXPECT_EQ("#.......#", row(3));

    // Pressed on an empty cell, the drag fills; the cells it jumps over in one move too.
    Editor()->OnLButtonDown(0, CellX(4), CellY(3));
    Editor()->OnMouseMove(0, CellX(6), CellY(3));
    EXPECT_EQ("#..###..#", row(3));
    // A button let go where the screen saw no release ends the drag at the next move.
    s_nHeld = 0;
    Editor()->OnMouseMove(0, CellX(8), CellY(3));
    EXPECT_EQ("#..###..#", row(3));

    // The right button fills as it drags.
    s_nHeld = CZorGuiMgr::GetRButtonKey();
    // Starting on filled cell 1, the right-button drag fills 1 through 8. Cell 9 was already
    // filled.
    Editor()->OnRButtonDown(0, CellX(1), CellY(3));
    Editor()->OnMouseMove(0, CellX(8), CellY(3));
    EXPECT_EQ("#########", row(3));
    s_nHeld = 0;
    // The override is removed so later tests read the real key state.
    SetAsyncKeyStateOverride(nullptr);
}

// ---- The submit box ----

class SubmitBoxTest : public CreateStateTest
{
protected:
    void OpenBox(const char* pszStored)
    {
        StartOnTitle();
        // The stored name is set before the editor opens. The box then starts with it.
        g_CurrentUser.SetSubmitName(pszStored);
        OpenEditor();
        Command(kCmdCreateSubmit);
        ASSERT_EQ(STATE_SUBMITPUZZLE, CurrentStateId());
    }
    static CSubmitPuzzleState* Box() { return dynamic_cast<CSubmitPuzzleState*>(g_StateMgr.GetCurrentState()); }
    // The cast to unsigned char makes bytes above 127, such as 0xE9, arrive as positive codes.
    void Type(const std::string& strText)
    {
        for (char ch : strText)
            Box()->OnChar((unsigned char)ch, 0);
    }
    // The box closed and what the editor was told.
    std::vector<LPARAM> Closings() const
    {
        // Gathers the value sent with each kCmdSubmitBoxClosed command. That value is the button
        // that closed the box, in the order the boxes closed.
        std::vector<LPARAM> values;
        for (const auto& command : m_mgr.m_commands)
            if (command.first == kCmdSubmitBoxClosed)
                values.push_back(command.second);
        return values;
    }
};

TEST_F(SubmitBoxTest, TypingTakesPrintableCharactersUpToTheLimit)
{
    OpenBox("Ann");
    // The buffer shows the stored name with the cursor '_' after it.
    EXPECT_STREQ("Ann_", Box()->GetBuffer());
    Step();
    Capture();
    // 8 is backspace. It removes the last letter of the name, not the cursor.
    Box()->OnChar(8, 0);
    EXPECT_STREQ("An_", Box()->GetBuffer());
    // Codes 31, 127 and 0xE9 and the tab are all rejected.
    Type("\x1f\x7f\xe9\t");
    EXPECT_STREQ("An_", Box()->GetBuffer()) << "outside 32..126";
    // Only 28 of the 40 letters fit, because the name stops at 30 characters before the cursor.
    Type(std::string(40, 'x'));
    EXPECT_EQ(std::string("An") + std::string(28, 'x') + "_", Box()->GetBuffer()) << "30 with the cursor";
    EXPECT_TRUE(Box()->OnKeyDown(40, 0)) << "every key is taken";
    // SUBMIT stores the name without the cursor. One closing is recorded, carrying kCmdBoxSubmit.
    Command(kCmdBoxSubmit);
    EXPECT_EQ(STATE_CREATE, CurrentStateId());
    EXPECT_EQ(std::string("An") + std::string(28, 'x'), g_CurrentUser.GetSubmitName());
    EXPECT_EQ(std::vector<LPARAM>{(LPARAM)kCmdBoxSubmit}, Closings());
}

TEST_F(SubmitBoxTest, BackspaceOnTheCursorAloneDoesNothing)
{
    OpenBox("");
    EXPECT_STREQ("_", Box()->GetBuffer());
    Box()->OnChar(8, 0);
    EXPECT_STREQ("_", Box()->GetBuffer());
    // With the cursor hidden, a one-character name empties.
    Type("z");
    // Time advances in 50 ms steps until the cursor is hidden, so the buffer then holds only the
    // name.
    while (Box()->IsCursorShown())
        Step(50);
    EXPECT_STREQ("z", Box()->GetBuffer());
    // With the cursor hidden, backspace removes the only letter.
    Box()->OnChar(8, 0);
    EXPECT_STREQ("", Box()->GetBuffer());
}

TEST_F(SubmitBoxTest, TheCursorBlinksEvery250MsAndIsNeverStored)
{
    OpenBox("Bo");
    std::vector<bool> shown;
    // Steps are 100 ms. The first flip comes at 300 ms, the first frame past 250, and each later
    // flip comes on the first frame 250 ms after the previous one: 600, 900 and 1200.
    for (int i = 0; i < 12; ++i)
    {
        Step(100);
        shown.push_back(Box()->IsCursorShown());
    }
    // Shown at first; it flips on the first frame after 250 ms have passed.
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, true, true, true, false, false, false, true}),
              shown);
    // Return submits what is there, the cursor left out; here with the cursor hidden.
    while (Box()->IsCursorShown())
        Step(50);
    // 13 is Return. The second pump delivers the box's closing command to the editor.
    m_mgr.OnKeyDown(13, 0);
    Pump();
    Pump();
    EXPECT_EQ(STATE_CREATE, CurrentStateId());
    EXPECT_STREQ("Bo", g_CurrentUser.GetSubmitName());
}

TEST_F(SubmitBoxTest, EscapeAndCancelKeepTheStoredNameAndReturnSubmitsAnEmptyOne)
{
    struct Case
    {
        const char* pszName;
        bool bEscape;
    } cases[] = {{"CANCEL", false}, {"Escape", true}};
    OpenBox("Kept");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The first case uses the box that OpenBox opened. The second case reopens it.
        if (&c != cases)
            Command(kCmdCreateSubmit);
        ASSERT_EQ(STATE_SUBMITPUZZLE, CurrentStateId());
        Type("Other");
        if (c.bEscape)
        {
            m_mgr.OnKeyDown(27, 0);
            Pump();
            Pump();
        }
        else
            Command(kCmdBoxCancel);
        EXPECT_EQ(STATE_CREATE, CurrentStateId());
        EXPECT_STREQ("Kept", g_CurrentUser.GetSubmitName());
    }
    // Escape and CANCEL both close with kCmdBoxCancel.
    EXPECT_EQ((std::vector<LPARAM>{(LPARAM)kCmdBoxCancel, (LPARAM)kCmdBoxCancel}), Closings());
    const int nQueued = g_ServerPost.GetQueueCount();
    EXPECT_EQ(0, nQueued) << "nothing was sent";

    Command(kCmdCreateSubmit);
    // Four backspaces remove all of "Kept", leaving only the cursor.
    Box()->OnChar(8, 0), Box()->OnChar(8, 0), Box()->OnChar(8, 0), Box()->OnChar(8, 0);
    EXPECT_STREQ("_", Box()->GetBuffer());
    m_mgr.OnKeyDown(13, 0);
    Pump();
    Pump();
    // Return submits the empty name: it is stored and queued as one post.
    EXPECT_STREQ("", g_CurrentUser.GetSubmitName());
    EXPECT_EQ(1, g_ServerPost.GetQueueCount()) << "an empty name is submitted too";
}

// ---- Submitting ----

TEST(SubmitQuery, IsExactWithEveryValueEscaped)
{
    BYTE cells[kCreateCarCells] = {};
    // Each byte becomes two uppercase hex digits: 26 gives 1A and 0xFF gives FF. The 189 zero
    // bytes between give 378 zeros, and cell 191 gives 01, for 384 digits.
    cells[0] = 26;
    cells[1] = 0xFF;
    cells[191] = 1;
    char szQuery[kSubmitQuerySize];
    // In the creator, '&' becomes \046 and '=' becomes \075, their octal character codes, so the
    // name cannot split the query.
    ASSERT_TRUE(BuildSubmitQuery(cells, "a&b=c", "1A-2B", "mok_wen", "0-9ABCDEF-abcdef", szQuery, sizeof(szQuery)));
    const std::string strGrid = "1AFF" + std::string(2 * 189, '0') + "01";
    ASSERT_EQ(384u, strGrid.size());
    EXPECT_EQ("action=submit&imagegrid=" + strGrid +
                  "&creator=a\\046b\\075c&_guid=1A-2B&password=mok_wen&installguid=0-9ABCDEF-abcdef&game=qv"
                  "&dbsubset=default",
              std::string(szQuery));

    // An installation GUID of another shape is left out; a query that does not fit is refused.
    ASSERT_TRUE(BuildSubmitQuery(cells, "", "G", "p", "1&x=2", szQuery, sizeof(szQuery)));
    // The installation GUID "1&x=2" does not have the expected shape, so its value is left empty.
    EXPECT_NE(nullptr, strstr(szQuery, "&installguid=&game=qv"));
    // A 100-byte buffer cannot hold the 384-digit grid, so the call fails.
    EXPECT_FALSE(BuildSubmitQuery(cells, "", "G", "p", "", szQuery, 100));
    // Null cells are refused.
    EXPECT_FALSE(BuildSubmitQuery(nullptr, "", "G", "p", "", szQuery, sizeof(szQuery)));
}

// This clock is shared by the scripted transport and the post queue, so the test sets the time
// both of them read.
int64_t g_nSeconds = 0;
int64_t Seconds()
{
    return g_nSeconds;
}

TEST_F(SubmitBoxTest, TheSubmitIsQueuedScrambledWithItsTimeOutTriesAndRetries)
{
    OpenBox("a&b=c");
    CScriptedTransport transport(Seconds);
    // By default the transport never answers, so every try stays unsent.
    transport.SetDefault(ScriptedAnswer::Silent());
    // The global queue is stopped before its transport and clock are swapped. InitManual then
    // restarts it so that it runs passes only when RunPass is called.
    g_ServerPost.Term();
    g_nSeconds = 5000;
    g_ServerPost.SetTransport(&transport);
    g_ServerPost.SetSecondsClock(Seconds);
    ASSERT_TRUE(g_ServerPost.InitManual());
    // The query's password comes from the service settings, as strEnd checks below.
    g_ServiceSettings.SetPasswords("settings-password", nullptr);
    Command(kCmdBoxSubmit);
    ASSERT_EQ(1, g_ServerPost.GetQueueCount());
    // One pass runs for each second from 5000 to 5181. Past that point the entry has made its
    // tries and reached its deadline.
    for (int nSecond = 0; nSecond <= 181; ++nSecond)
    {
        g_nSeconds = 5000 + nSecond;
        g_ServerPost.RunPass();
    }
    // The editor's next frame sees it ended unsent, lets it go and tells the player.
    Step();
    g_ServerPost.RunPass();
    EXPECT_EQ(0, g_ServerPost.GetQueueCount()) << "ended at its deadline and let go";
    EXPECT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    Command(kCmdBoxOk);
    ASSERT_EQ(STATE_CREATE, CurrentStateId());
    // The queue, transport, clock and settings are restored so later tests run with the defaults.
    g_ServerPost.Term();
    g_ServerPost.SetTransport(nullptr);
    g_ServerPost.SetSecondsClock(nullptr);
    g_ServiceSettings.SetDefaults();

    std::vector<ScriptedOpen> opens = transport.Opens();
    ASSERT_EQ(3u, opens.size());
    for (size_t i = 0; i < opens.size(); ++i)
    {
        // Try i opens at 5000 + 60 * i: three tries, 60 seconds apart.
        EXPECT_EQ(5000 + 60 * (int64_t)i, opens[i].nTime) << i;
        EXPECT_NE(std::string::npos, opens[i].url.find(kPuzzleSubmitPath)) << opens[i].url;
    }
    // Scrambled as text; unscrambled, the query of the shown layout.
    std::string strBody = opens[0].body.substr(0, opens[0].body.find('\0'));
    std::vector<char> query(strBody.size());
    ASSERT_TRUE(ZorEncParseResponse(strBody.c_str(), query.data(), (int)query.size(), 0));
    const std::string strQuery = query.data();
    std::string strGrid;
    // The expected grid is rebuilt from the editor's current cells as uppercase hex, two digits
    // per byte.
    for (int i = 0; i < kCreateCarCells; ++i)
    {
        char szHex[3];
        snprintf(szHex, sizeof(szHex), "%02X", Editor()->GetCar()->GetCells()[i]);
        strGrid += szHex;
    }
    const std::string strStart = "action=submit&imagegrid=" + strGrid + "&creator=a\\046b\\075c&_guid=";
    EXPECT_EQ(strStart, strQuery.substr(0, strStart.size()));
    const std::string strEnd =
        std::string("&password=settings-password&installguid=") + g_szAppGuid + "&game=qv&dbsubset=default";
    ASSERT_GT(strQuery.size(), strStart.size() + strEnd.size());
    EXPECT_EQ(strEnd, strQuery.substr(strQuery.size() - strEnd.size()));
    // The text between the fixed start and the fixed end is the _guid value. It must be a valid
    // GUID and differ from the installation GUID.
    const std::string strGuid = strQuery.substr(strStart.size(), strQuery.size() - strStart.size() - strEnd.size());
    EXPECT_TRUE(IsValidGuidString(strGuid.c_str())) << strGuid;
    EXPECT_STRNE(g_szAppGuid, strGuid.c_str()) << "a fresh one";
}

TEST_F(SubmitBoxTest, APuzzleThatWasNotSentIsToldInTheLookOfTheOfflineBox)
{
    OpenBox("Ann");
    // The queue runs its passes here, over a scripted transport.
    CScriptedTransport transport(Seconds);
    // The destructor restores the post queue even when an ASSERT leaves the test early.
    struct QueueGuard
    {
        ~QueueGuard()
        {
            g_ServerPost.Term();
            g_ServerPost.SetTransport(nullptr);
            g_ServerPost.SetSecondsClock(nullptr);
        }
    } guard;
    g_ServerPost.Term();
    g_nSeconds = 5000;
    g_ServerPost.SetTransport(&transport);
    g_ServerPost.SetSecondsClock(Seconds);
    ASSERT_TRUE(g_ServerPost.InitManual());
    char szNotSent[kBoxBodySize];
    // The message text is fetched here so the drawn box can be searched for it later.
    ASSERT_GT(GetText("ZIS_MSG_PUZZLE_NOT_SENT", szNotSent, sizeof(szNotSent), ""), 0);
    struct Case
    {
        const char* pszName;
        ScriptedAnswer answer;
        bool bQueueStopped;
        bool bTold;
    } cases[] = {
        {"no server answers", ScriptedAnswer::Error(), false, true},
        {"the server refuses it", ScriptedAnswer::Reply("retval=error&reason=denied"), false, true},
        {"the server takes it", ScriptedAnswer::Reply("retval=ok&id=1"), false, false},
        {"the queue takes nothing", ScriptedAnswer::Silent(), true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        transport.SetDefault(c.answer);
        // Stopping the queue makes the submit unable to queue, so the player is told at once.
        if (c.bQueueStopped)
            g_ServerPost.Term();
        if (CurrentStateId() != STATE_SUBMITPUZZLE)
            Command(kCmdCreateSubmit);
        // Recorded texts are cleared so the search below finds only this case's message.
        m_texts.clear();
        Command(kCmdBoxSubmit);
        // Up to 10 passes run, the clock advancing one second each, until the editor no longer
        // waits for the submit or stops being current.
        for (int i = 0; i < 10 && Editor() && Editor()->IsSubmitPending(); ++i)
        {
            g_ServerPost.RunPass();
            g_nSeconds++;
            Step();
        }
        EXPECT_FALSE(Editor() && Editor()->IsSubmitPending());
        ASSERT_EQ(c.bTold ? STATE_MESSAGEBOX : STATE_CREATE, CurrentStateId());
        if (!c.bTold)
            continue;
        const TextDraw* pText = FindDrawnText(szNotSent);
        ASSERT_NE(nullptr, pText) << "the whole text";
        EXPECT_TRUE(FitsItsRect(*pText));
        // The offline look: the box picture of its frame, its plate and all.
        Step();
        Capture();
        auto* pBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState());
        ASSERT_NE(nullptr, pBox);
        CImage* pPicture = g_pOrv->GetImageMgr()->GetImage(kBoxImageSet, kOfflineBoxFrame);
        ASSERT_NE(nullptr, pPicture);
        // The box takes the offline frame's width, and two points of its plate match that picture
        // pixel for pixel.
        EXPECT_EQ(pPicture->GetWidth(), pBox->GetBoxWidth());
        for (const auto& at : {std::make_pair(110, 40), std::make_pair(330, 25)})
            EXPECT_EQ(ImagePixel(pPicture, at.first, at.second),
                      Pixel(pBox->GetBoxLeft() + at.first, pBox->GetBoxTop() + at.second))
                << "the plate at " << at.first << ", " << at.second;
        Command(kCmdBoxOk);
        ASSERT_EQ(STATE_CREATE, CurrentStateId());
    }
}

TEST_F(SubmitBoxTest, TheLoopbackServerReceivesTheSubmittedPuzzle)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Start());
    // HTTP is routed to the loopback server, and the service address is set to the server's
    // domain.
    HttpSetTestRouting(server.GetConnectTo().c_str(), nullptr);
    g_ServiceSettings.SetAddresses(nullptr, ("http://" + server.GetDomain()).c_str(), nullptr);
    OpenBox("a&b=c");
    // The post queue runs its passes here, over HTTP.
    CZorHttpPostTransport transport;
    g_ServerPost.Term();
    g_ServerPost.SetTransport(&transport);
    ASSERT_TRUE(g_ServerPost.InitManual());
    Command(kCmdBoxSubmit);
    ASSERT_EQ(STATE_CREATE, CurrentStateId());
    ASSERT_EQ(1, g_ServerPost.GetQueueCount());
    DrainGlobalPostQueue(Editor());
    // The routing and settings are undone only after the queue has been drained.
    HttpSetTestRouting(nullptr, nullptr);
    g_ServiceSettings.SetDefaults();

    std::vector<LoopbackRequest> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(kLoopbackPuzzlePath, requests[0].strPath);
    // The request body starts as a decrypt request, so the query travels scrambled.
    EXPECT_EQ(0u, requests[0].strBody.find("action=decrypt&type=zorenc1")) << "scrambled as text";
    ASSERT_EQ(1u, server.Services().GetPuzzleCount());
    std::vector<std::string> queries = server.Services().Queries();
    ASSERT_EQ(1u, queries.size());
    std::vector<CLoopbackServices::Pair> pairs = CLoopbackServices::ParseQuery(queries[0]);
    std::vector<std::string> names;
    for (const auto& pair : pairs)
        names.push_back(pair.strName);
    // The field order is exact: the creator's '&' and '=' add no field and override none.
    EXPECT_EQ((std::vector<std::string>{"action", "imagegrid", "creator", "_guid", "password", "installguid", "game",
                                        "dbsubset"}),
              names)
        << "the creator adds and overrides no field";
    EXPECT_EQ("a&b=c", server.Services().GetPuzzleCreator(0));
    // In order, pairs 1, 3 and 5 are imagegrid (384 hex digits), _guid and installguid.
    EXPECT_EQ(384u, pairs[1].strValue.size());
    EXPECT_TRUE(IsValidGuidString(pairs[3].strValue.c_str())) << pairs[3].strValue;
    EXPECT_EQ(g_szAppGuid, pairs[5].strValue);
}
} // namespace
