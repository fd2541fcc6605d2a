// The cities: the table, the move from city to city, the save block and the logics of the
// city sign and the transition picture.
#include "game/play/rules/CCityMgr.h"

#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/screen/FixedImages.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/water/GameWater.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/sound/GameSounds.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

// Logic names under which the sign and transition sprites are created through CreateByLogicName.
const char* const kCitySignLogic = "CitySignLogic";
const char* const kCityTransitionLogic = "CityTransitionLogic";

namespace
{
const char* const kCitySignSet = "GAME_CITIES_SIGNS";
const char* const kCitySignFolder = "GAME_IMAGES_CITIES_SIGNS";
const char* const kCityInterfaceSet = "GAME_CITIES_INTERFACE";
const char* const kCitySignButtonSet = "GAME_BUTTONS_HARBORSIGNRESUME";
const DWORD kCitySignButtonFlags = 128;
// Each city record is eight 32-bit words (32 bytes). CCity::Save and CCity::Load must keep the
// same word order.
const int kCityWords = 8;
// The sign's buttons; only the resume button is ever created, the other is handled alike.
const int kCitySignButtonIds[] = {(int)kCmdCitySignResume, (int)kCmdCitySignOther};

// The table of a new game: number, price, piece type, colour (r, g, b), wave frequency and
// depth.
struct CityRow
{
    int nNumber, nPrice, nPieceType;
    int r, g, b;
    int nWaveFrequency, nWaveDepth;
};
// Row i is city number i + 1, which GetCity's number − 1 indexing relies on. CCityMgr::Load
// compares every record with its row, so changing a value here makes blocks written with the old
// values fail to load.
const CityRow kCityTable[kCityCount] = {
    {1, 0, 0, 10, 48, 111, 50, 50},     {2, 10, 15, 13, 81, 80, 60, 40},
    {3, 20, 16, 7, 67, 101, 60, 60},    {4, 25, 13, 5, 80, 185, 30, 30},
    {5, 30, 20, 13, 50, 105, 60, 60},   {6, 40, 19, 33, 55, 45, 50, 50},
    {7, 50, 23, 52, 52, 70, 50, 50},    {8, 60, 24, 28, 80, 185, 30, 30},
    {9, 75, 25, 52, 11, 123, 50, 50},   {10, 100, 26, 1, 121, 100, 40, 40},
};
// The first two cities start unlocked, and Load rejects a block in which either of them is locked.
const int kCitiesOwnedAtStart = 2;

// A row's water colour as the game water takes it.
DWORD RowColour(const CityRow& row)
{
    // Red goes in the low byte, green in the next and blue in the third. For city 1, (10, 48, 111)
    // gives 10 + 12288 + 7274496 = 7286794.
    return (DWORD)(row.r + row.g * 256 + row.b * 65536);
}

// The record holds the row's number, price, piece type, water and waves.
bool IsTableRow(const CCity& city, const CityRow& row)
{
    // Compares everything except the unlocked and sign-shown flags, which belong to the game in
    // progress.
    return city.GetNumber() == row.nNumber && city.GetPrice() == row.nPrice &&
           city.GetPieceType() == row.nPieceType && city.GetWaterColour() == RowColour(row) &&
           city.GetWaveFrequency() == row.nWaveFrequency && city.GetWaveDepth() == row.nWaveDepth;
}

// The sign's states (5 and 18017 are in the header).
enum
{
    SIGN_FADE_IN_START = 12041,
    SIGN_FADE_IN = 12042,
    SIGN_BUTTONS_START = 18015,
    SIGN_BUTTONS_FADE_IN = 18016,
    SIGN_FADE_OUT = 18018,
    SIGN_TAIL_START = 18021,
    SIGN_TAIL = 18022,
    SIGN_DONE = 11,
};
// The sign fades in over 500 ms, starting 500 ms after its fade-in state begins. The buttons then
// fade in over 750 ms, the sign and buttons fade out over 400 ms, and a 700 ms tail follows.
const DWORD kSignFadeInDelay = 500;
const DWORD kSignFadeInTime = 500;
const DWORD kSignButtonsDelay = 10;
const DWORD kSignButtonsTime = 750;
const DWORD kSignFadeOutTime = 400;
const DWORD kSignTailTime = 700;
// The play sub-state the closed sign asks for.
const LPARAM kSubAfterSign = 3;
// LW_OPTION0: the fade-in cue has played.
const int kSignCuePlayed = 1;

enum
{
    TRANSITION_FADE_START = 12041,
    TRANSITION_FADE = 12042,
    TRANSITION_DONE = 15,
};
const DWORD kTransitionFadeTime = 1000;
const DWORD kTransitionDoneDelay = 200;

// Null when no control has that id. A control found under these ids is treated as a sprite button.
CSprite* SignButtonSprite(int nId)
{
    CZorGuiOrv32SpriteButtonCtrl* pButton = (CZorGuiOrv32SpriteButtonCtrl*)g_PlayGuiMgr.FindCtrl(nId);
    return pButton ? pButton->GetSprite() : nullptr;
}

// Shows each button that exists and sets its translucency. The fade-in passes values from 255 down
// to 0, and the fade-out from 0 up to 255.
void SetSignButtonsTransparency(int nTransparency)
{
    for (int nId : kCitySignButtonIds)
        if (CSprite* pSprite = SignButtonSprite(nId))
        {
            ShowSprite(pSprite);
            SetTranslucent(pSprite, nTransparency);
        }
}

// The logic of a city sprite and the current city; null without a logic, and without a
// current city, when the sprite removes itself.
CLogic* CityLogicOf(CSprite* pSprite, CCity** ppCity)
{
    // A null return also covers the case where the sprite was just killed, so the caller skips the
    // rest of that frame.
    CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
    if (!pLogic)
        return nullptr;
    *ppCity = g_CityMgr.GetCurrent();
    if (!*ppCity)
    {
        pSprite->Kill();
        return nullptr;
    }
    return pLogic;
}

void CreateSignButton(int x, int y)
{
    // At most one resume button exists; a second call while it is present does nothing.
    if (!IsEngineValid() || g_PlayGuiMgr.FindCtrl((int)kCmdCitySignResume))
        return;
    CZorGuiOrv32SpriteButtonCtrl* pButton = new CZorGuiOrv32SpriteButtonCtrl;
    // The button sits kCitySignButtonDy below the sign. It is deleted here only when creating or
    // adding it fails.
    if (!pButton->CreateByName((int)kCmdCitySignResume, x, y + kCitySignButtonDy, kCitySignButtonDepth,
                               (int)kCmdCitySignResume, g_pOrv, kCitySignButtonSet, kCitySignButtonFlags) ||
        !g_PlayGuiMgr.AddCtrl(pButton, true))
        delete pButton;
}
} // namespace

void CCity::Clear()
{
    *this = CCity();
}

// Leaves the unlocked and sign-shown flags as they are; InitTable sets the unlocked flag
// separately.
void CCity::Set(int nNumber, int nPrice, int nPieceType, DWORD dwWaterColour, int nWaveFrequency, int nWaveDepth)
{
    m_nNumber = nNumber;
    m_nPrice = nPrice;
    m_nPieceType = nPieceType;
    m_dwWaterColour = dwWaterColour;
    m_nWaveFrequency = nWaveFrequency;
    m_nWaveDepth = nWaveDepth;
}

BYTE* CCity::Save(BYTE* pPos) const
{
    // Word order: number, unlocked, price, piece type, sign shown, colour, wave frequency, wave
    // depth. Load reads them back at byte offsets 0 to 28.
    const DWORD aWords[kCityWords] = {(DWORD)m_nNumber,      m_bUnlocked ? 1u : 0u, (DWORD)m_nPrice,
                                      (DWORD)m_nPieceType,   m_bSignShown ? 1u : 0u, m_dwWaterColour,
                                      (DWORD)m_nWaveFrequency, (DWORD)m_nWaveDepth};
    for (DWORD dw : aWords)
    {
        PutU32(pPos, dw);
        pPos += 4;
    }
    return pPos;
}

const BYTE* CCity::Load(const BYTE* pPos)
{
    // Reads without a bounds check; CCityMgr::Load checks the whole block's size before calling
    // this.
    m_nNumber = (int)GetU32(pPos);
    m_bUnlocked = GetU32(pPos + 4) != 0;
    m_nPrice = (int)GetU32(pPos + 8);
    m_nPieceType = (int)GetU32(pPos + 12);
    m_bSignShown = GetU32(pPos + 16) != 0;
    m_dwWaterColour = GetU32(pPos + 20);
    m_nWaveFrequency = (int)GetU32(pPos + 24);
    m_nWaveDepth = (int)GetU32(pPos + 28);
    return pPos + kCityWords * 4;
}

void CCityMgr::Clear()
{
    // After Clear, m_nCurrent is 0, so GetCurrent returns null (GetCity(0) looks up index −1)
    // until InitTable, SetCurrent or Load runs.
    for (CCity& city : m_aCities)
        city.Clear();
    m_nCurrent = 0;
}

bool CCityMgr::InitTable()
{
    Reset();
    for (int i = 0; i < kCityCount; ++i)
    {
        const CityRow& row = kCityTable[i];
        m_aCities[i].Set(row.nNumber, row.nPrice, row.nPieceType, RowColour(row), row.nWaveFrequency,
                         row.nWaveDepth);
        m_aCities[i].SetUnlocked(i < kCitiesOwnedAtStart);
    }
    // A new game starts in city 1, one of the two unlocked cities.
    m_nCurrent = 1;
    return true;
}

CCity* CCityMgr::GetCity(int nNumber)
{
    // Numbers are 1-based: city 10 is index 9, and numbers 0 or 11 give null.
    return GetCityByIndex(nNumber - 1);
}

CCity* CCityMgr::GetCityByIndex(int nIndex)
{
    return nIndex >= 0 && nIndex < kCityCount ? &m_aCities[nIndex] : nullptr;
}

CCity* CCityMgr::GetCurrent()
{
    return GetCity(m_nCurrent);
}

bool CCityMgr::SetCurrent(int nNumber)
{
    // Only the range is checked; the city does not have to be unlocked.
    if (nNumber < 1 || nNumber > kCityCount)
        return false;
    m_nCurrent = nNumber;
    return true;
}

int CCityMgr::CountUnlocked() const
{
    int nCount = 0;
    for (const CCity& city : m_aCities)
        nCount += city.IsUnlocked() ? 1 : 0;
    return nCount;
}

int CCityMgr::GetCheapestLockedPrice() const
{
    // Returns kCityNoneLocked unchanged when every city is unlocked.
    int nCheapest = kCityNoneLocked;
    for (const CCity& city : m_aCities)
        if (!city.IsUnlocked() && city.GetPrice() < nCheapest)
            nCheapest = city.GetPrice();
    return nCheapest;
}

bool CCityMgr::NextUnlocked()
{
    const int nPrevious = m_nCurrent;
    int nNumber = m_nCurrent;
    // Eleven steps reach every city, the current one last, whatever the start.
    for (int i = 0; i <= kCityCount; ++i)
    {
        // Wraps from the last city back to the first. For example, from city 10 the first step
        // gives 10 % 10 + 1 = 1.
        nNumber = nNumber % kCityCount + 1;
        CCity* pCity = GetCity(nNumber);
        if (!pCity->IsUnlocked())
            continue;
        m_nCurrent = nNumber;
        // When the current city is the only unlocked one, the loop lands back on it and no
        // transition or water change happens.
        if (nNumber != nPrevious)
        {
            ShowTransition();
            ApplyCurrentWater(kCityNextWaterFade);
        }
        return true;
    }
    // Reached only when no city is unlocked, such as after Clear; m_nCurrent stays as it was.
    return false;
}

bool CCityMgr::ApplyCurrentWater(DWORD dwFadeMs)
{
    CCity* pCity = GetCurrent();
    if (!pCity)
        return false;
    // The colour fades over dwFadeMs, while wave depth and frequency change at once.
    SetGameWaterColor(pCity->GetWaterColour(), dwFadeMs);
    SetGameWaveDepth(pCity->GetWaveDepth());
    SetGameWaveFrequency(pCity->GetWaveFrequency());
    return true;
}

void CCityMgr::DrawInterface(bool bRedraw)
{
    // The interface image's frame is the city number itself.
    if (m_nCurrent >= 1 && m_nCurrent <= kCityCount)
        ShowFixedImage(kCityTransitionX, kCityTransitionY, kCityInterfaceSet, m_nCurrent, bRedraw);
}

void CCityMgr::ShowTransition()
{
    // At most one transition sprite runs at a time; a call while one exists does nothing.
    if (IsEngineValid() && !SpriteExistsById(kCityTransitionId))
        g_pOrv->GetDynamicMgr()->CreateByLogicName(kCityTransitionId, kCityTransitionX, kCityTransitionY,
                                                   kCityTransitionDepth, kCityTransitionLogic, 0);
}

BYTE* CCityMgr::Save(BYTE* pPos, const BYTE* pEnd) const
{
    // The whole block's room is checked before anything is written, so a failed Save writes
    // nothing. The block holds the current city number and then each city's eight words in table
    // order.
    if (!HasRoom(pPos, pEnd, (uint64_t)(kCityBlockSize)))
        return nullptr;
    PutU32(pPos, (DWORD)m_nCurrent);
    pPos += 4;
    for (const CCity& city : m_aCities)
        pPos = city.Save(pPos);
    return pPos;
}

const BYTE* CCityMgr::Load(const BYTE* pPos, const BYTE* pEnd)
{
    // A null, reversed or too short range is rejected before any byte is read.
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kCityBlockSize)
        return nullptr;
    const DWORD dwCurrent = GetU32(pPos);
    if (dwCurrent < 1 || dwCurrent > (DWORD)kCityCount)
        return nullptr;
    // Each record is its row of the table (only the flags are the game's own), cities 1 and 2
    // are owned, and the current city is an owned one.
    CCity aRead[kCityCount];
    // Records are read into temporaries, so a rejected block leaves every city and the current
    // number unchanged.
    const BYTE* pRead = pPos + 4;
    for (int i = 0; i < kCityCount; ++i)
    {
        pRead = aRead[i].Load(pRead);
        if (!IsTableRow(aRead[i], kCityTable[i]) || (i < kCitiesOwnedAtStart && !aRead[i].IsUnlocked()))
            return nullptr;
    }
    // The stored current city must be one the player owns.
    if (!aRead[dwCurrent - 1].IsUnlocked())
        return nullptr;
    for (int i = 0; i < kCityCount; ++i)
        m_aCities[i] = aRead[i];
    m_nCurrent = (int)dwCurrent;
    return pRead;
}

// The shown flag goes to the current user's profile before the sign closes. The command id is kept
// in LW_CMD_ID. The closing state starts the fade-out on the sign's next logic call. With no sign,
// nothing is recorded.
void CitySignOnButton(UINT nCommand)
{
    CSprite* pSign = FindSpriteById(kCitySignId);
    CLogic* pLogic = pSign ? pSign->GetLogic() : nullptr;
    if (!pLogic)
        return;
    if (CCity* pCity = g_CityMgr.GetCurrent())
        g_CurrentUser.SetCityShown(pCity->GetNumber());
    pLogic->SetWord(LW_CMD_ID, (LPARAM)nCommand);
    pLogic->SetState(kCitySignClosing);
}

void CloseCitySign()
{
    // Removes the sign and its buttons at once, with no fade, no tail and no sub-state command.
    RemoveSpritesById(kCitySignId, true);
    for (int nId : kCitySignButtonIds)
        g_PlayGuiMgr.RemoveCtrlById(nId);
}

// Words: LW_T0, LW_T1 the current fade's window; LW_OPTION0 the fade-in cue played;
// LW_CMD_ID the button that closed the sign.
int CitySignLogic(CDynamic* pObject)
{
    // States run in order: set-up, sign fade-in, button fade-in, waiting until CitySignOnButton
    // moves it to closing, fade-out, tail, done.
    CSprite* pSprite = (CSprite*)pObject;
    CCity* pCity = nullptr;
    CLogic* pLogic = CityLogicOf(pSprite, &pCity);
    if (!pLogic)
        return 1;
    const DWORD dwNow = LogicNow();
    const DWORD dwT0 = WordTime(pLogic, LW_T0);
    const DWORD dwT1 = WordTime(pLogic, LW_T1);
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
    {
        Isolate(pSprite);
        CImageMgr* pImages = IsEngineValid() ? g_pOrv->GetImageMgr() : nullptr;
        if (pImages)
        {
            // The sign's frame is loaded on demand before the set is looked up; the frame index is
            // the city number.
            pImages->GetFrameOnDemand(kCitySignSet, pCity->GetNumber(), &g_RezMgr, kCitySignFolder);
            if (CImageSet* pSet = pImages->FindImageSet(kCitySignSet))
                pSprite->SetImageSetPtr(pSet, pCity->GetNumber());
        }
        pSprite->SetPosition(kCitySignX, kCitySignY);
        HideSprite(pSprite);
        pLogic->SetState(SIGN_FADE_IN_START);
        break;
    }
    case SIGN_FADE_IN_START:
        // Clears the cue flag, so the fade-in cue plays exactly once per sign.
        pLogic->SetWord(LW_OPTION0, 0);
        // The window opens kSignFadeInDelay in the future; until then SIGN_FADE_IN does nothing.
        StartWindow(pLogic, dwNow + kSignFadeInDelay, kSignFadeInTime, SIGN_FADE_IN);
        break;
    case SIGN_FADE_IN:
        if (dwNow < dwT0)
            break;
        if (pLogic->GetWord(LW_OPTION0) != kSignCuePlayed)
        {
            pLogic->SetWord(LW_OPTION0, kSignCuePlayed);
            PlaySoundCitySignFadeIn();
        }
        if (dwNow < dwT1)
        {
            FadeIn(pSprite, dwT0, dwT1);
            break;
        }
        ShowSprite(pSprite);
        SetOpaque(pSprite);
        pLogic->SetState(SIGN_BUTTONS_START);
        break;
    case SIGN_BUTTONS_START:
        CreateSignButton(kCitySignX, kCitySignY);
        // The buttons start at 255 so they are not seen at full strength before their fade begins.
        SetSignButtonsTransparency(255);
        StartWindow(pLogic, dwNow + kSignButtonsDelay, kSignButtonsTime, SIGN_BUTTONS_FADE_IN);
        break;
    case SIGN_BUTTONS_FADE_IN:
        if (dwNow < dwT1)
        {
            SetSignButtonsTransparency(MapClock(dwT0, dwT1, 255, 0));
            break;
        }
        for (int nId : kCitySignButtonIds)
            if (CSprite* pButton = SignButtonSprite(nId))
                SetOpaque(pButton);
        // The sign stays in the waiting state until a button press changes it.
        pLogic->SetState(kCitySignWaiting);
        break;
    case kCitySignWaiting:
        break;
    case kCitySignClosing:
        // Closing lasts a single call: it opens the 400 ms fade-out window and plays the fade-out
        // cue.
        StartWindow(pLogic, dwNow, kSignFadeOutTime, SIGN_FADE_OUT);
        PlaySoundCitySignFadeOut();
        break;
    case SIGN_FADE_OUT:
        if (dwNow < dwT1)
        {
            const int nTransparency = MapClock(dwT0, dwT1, 0, 255);
            SetTranslucent(pSprite, nTransparency);
            SetSignButtonsTransparency(nTransparency);
            break;
        }
        HideSprite(pSprite);
        // Buttons are removed only after the fade-out has finished.
        g_PlayGuiMgr.RemoveCtrlById((int)kCmdCitySignResume);
        g_PlayGuiMgr.RemoveCtrlById((int)kCmdCitySignOther);
        pLogic->SetState(SIGN_TAIL_START);
        break;
    case SIGN_TAIL_START:
        StartWindow(pLogic, dwNow, kSignTailTime, SIGN_TAIL);
        break;
    case SIGN_TAIL:
        // The sign stays hidden; the wait lets the play screen settle before play resumes.
        SetTranslucent(pSprite, MapClock(dwT0, dwT1, 0, 255));
        if (dwNow >= dwT1)
            pLogic->SetState(SIGN_DONE);
        break;
    case SIGN_DONE:
        // Once the game is over nothing may lead the play screen back into a level.
        if (!g_bGameEnded)
            PostLogicCommand((LPARAM)kCmdSetPlaySub, kSubAfterSign);
        // Removing the sign ends this logic, so the sub-state command is posted only once.
        RemoveSpritesById(kCitySignId, false);
        break;
    default:
        break;
    }
    return 1;
}

// Words: LW_T0, LW_T1 the fade-in window.
int CityTransitionLogic(CDynamic* pObject)
{
    // Fades the current city's interface frame in over 1000 ms and then waits
    // kTransitionDoneDelay. It then draws the same frame as a fixed image and kills itself, so the
    // fixed image takes the sprite's place.
    CSprite* pSprite = (CSprite*)pObject;
    CCity* pCity = nullptr;
    CLogic* pLogic = CityLogicOf(pSprite, &pCity);
    if (!pLogic)
        return 1;
    const DWORD dwNow = LogicNow();
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Isolate(pSprite);
        if (CImageSet* pSet = IsEngineValid() ? g_pOrv->GetImageMgr()->FindImageSet(kCityInterfaceSet) : nullptr)
            pSprite->SetImageSetPtr(pSet, pCity->GetNumber());
        HideSprite(pSprite);
        pLogic->SetState(TRANSITION_FADE_START);
        break;
    case TRANSITION_FADE_START:
        StartWindow(pLogic, dwNow, kTransitionFadeTime, TRANSITION_FADE);
        break;
    case TRANSITION_FADE:
    {
        const DWORD dwT1 = WordTime(pLogic, LW_T1);
        if (dwNow < dwT1)
        {
            FadeIn(pSprite, WordTime(pLogic, LW_T0), dwT1);
            break;
        }
        ShowSprite(pSprite);
        SetOpaque(pSprite);
        // Moves to TRANSITION_DONE after kTransitionDoneDelay.
        NextStateAfter(pLogic, TRANSITION_DONE, kTransitionDoneDelay);
        break;
    }
    case TRANSITION_DONE:
        g_CityMgr.DrawInterface(false);
        pSprite->Kill();
        break;
    default:
        break;
    }
    return 1;
}
