// A number as a multi-sprite whose children follow the parent.
#include "game/shell/widgets/CSpriteNum.h"

#include "game/shell/core/GameEngine.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"

#include <cstring>
#include <new>

namespace
{
const char kParentLogic[] = "SpriteNumParentLogic";
const char kDigitLogic[] = "SpriteNumDigitLogic";

// Reads a little-endian int byte by byte, independent of the machine's byte order and of
// alignment.
int GetInt(const BYTE* p)
{
    return (int)((DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24);
}
} // namespace

CSpriteNum::CSpriteNum(COrv* pRoot) : CMultiSprite(pRoot, 0, 0), m_bAdded(false), m_nValue(0)
{
    Clear();
}

CSpriteNum::~CSpriteNum()
{
    // The qualified call runs this class's Term, which resets the number's settings after the base
    // class's cleanup.
    CSpriteNum::Term();
}

void CSpriteNum::Clear()
{
    m_nFieldWidth = 0;
    m_nSpacing = 0;
    m_dwNumFlags = 0;
    m_nSeparatorFrame = kCounterSeparatorFrame;
    m_nSuffixFrame = kCounterSuffixFrame;
    m_nPrefixFrame = kCounterPrefixFrame;
}

void CSpriteNum::Term()
{
    CMultiSprite::Term();
    // Restores the default separator, suffix and prefix frames and clears width, spacing and
    // flags, so a reused object starts plain.
    Clear();
}

CSpriteNum* CSpriteNum::Create(int nID, int nValue, const char* pszImageSetName, int nX, int nY, int nZ,
                               int nFieldWidth, int nSpacing, DWORD dwFlags)
{
    if (!IsEngineValid())
        return nullptr;
    CSpriteNum* pNum = new (std::nothrow) CSpriteNum(g_pOrv);
    if (!pNum)
        return nullptr;
    if (pNum->Init(nID, nValue, pszImageSetName, nX, nY, nZ, nFieldWidth, nSpacing, dwFlags))
        return pNum;
    // Once it has been added, the dynamic manager holds the object, so it is removed through the
    // manager rather than deleted here.
    if (pNum->m_bAdded)
        g_pOrv->GetDynamicMgr()->DeleteObject(pNum);
    else
        delete pNum;
    return nullptr;
}

bool CSpriteNum::RegisterLogics(COrv* pRoot)
{
    CLogicMgr* pLogics = pRoot ? pRoot->GetLogicMgr() : nullptr;
    if (!pLogics)
        return false;
    // Once per engine: registering again would replace logics that objects were made with.
    if (!pLogics->FindLogic(kParentLogic))
        pLogics->AddLogic(SpriteNumParentLogic, kParentLogic, 0);
    if (!pLogics->FindLogic(kDigitLogic))
        pLogics->AddLogic(SpriteNumDigitLogic, kDigitLogic, 0);
    return true;
}

bool CSpriteNum::Init(int nID, int nValue, const char* pszImageSetName, int nX, int nY, int nZ, int nFieldWidth,
                      int nSpacing, DWORD dwFlags)
{
    if (!pszImageSetName || !m_pRoot)
        return false;
    // The settings are stored before the checks below, so Layout and the logics see them as soon
    // as the object is added.
    m_nValue = nValue;
    m_nFieldWidth = nFieldWidth;
    m_nSpacing = nSpacing;
    m_dwNumFlags = dwFlags;
    if (!RegisterLogics(m_pRoot))
        return false;

    CImageSet* pSet = m_pRoot->GetImageMgr() ? m_pRoot->GetImageMgr()->FindImageSet(pszImageSetName) : nullptr;
    if (!pSet)
        return false;
    SetImageSetPtrFirstFrame(pSet);

    // Made here as a class of the game's own, then admitted like every engine object.
    SetID(nID);
    if (!m_pRoot->GetDynamicMgr() || !m_pRoot->GetDynamicMgr()->InitAndAdd(this, nX, nY, nZ, kParentLogic, 0))
        return false;
    // Records that the engine holds the object. Create uses this to choose how to discard it if a
    // later step fails.
    m_bAdded = true;

    for (int i = 0; i < kSpriteNumChildren; ++i)
    {
        CSprite* pChild = CreateChildByLogicName(kSpriteNumChildId, nX, nY, nZ, kDigitLogic, 0);
        if (!pChild)
            return false;
        // Children start hidden, and Layout reveals only the ones the text uses.
        pChild->AddDrawFlags(DRAWF_HIDDEN);
    }
    Layout();
    return true;
}

int CSpriteNum::FrameOf(char ch) const
{
    return CSpriteNumCounter::CharFrame(ch, m_nSeparatorFrame, m_nSuffixFrame, m_nPrefixFrame);
}

int CSpriteNum::GetCharWidth(char ch) const
{
    return CSpriteNumCounter::CharWidthIn(m_pImageSet, FrameOf(ch), m_nSpacing);
}

int CSpriteNum::GetTextWidth(const char* pszText) const
{
    int nWidth = 0;
    for (const char* p = pszText; p && *p; ++p)
        nWidth += GetCharWidth(*p);
    return nWidth;
}

void CSpriteNum::Layout()
{
    // Every child is hidden first, so a shorter text leaves no digits of a longer one visible.
    for (CSprite* pChild = GetFirstChild(); pChild; pChild = GetNextChild())
        pChild->AddDrawFlags(DRAWF_HIDDEN);

    char szText[kCounterTextSize];
    CSpriteNumCounter::FormatText(szText, (int)sizeof(szText), m_nValue, m_dwNumFlags, m_nFieldWidth);
    const int nLength = (int)strlen(szText);
    if (nLength == 0)
        return;
    int x = GetX();
    const int y = GetY();
    if (m_dwNumFlags & SNCF_CENTRED)
    {
        // Positions advance by half of each neighbour's width, so x is a character's centre. For
        // "12" with widths of 10 and anchor X, centring puts the characters at X - 5 and X + 5.
        x -= GetTextWidth(szText) / 2;
        x += GetCharWidth(szText[0]) / 2;
    }
    else if (m_dwNumFlags & SNCF_RIGHT)
    {
        // Right alignment puts the last character's centre at the anchor. For "12" with widths of
        // 10, x is X - 20 + 10 = X - 10, and the next character sits at X.
        x -= GetTextWidth(szText);
        x += GetCharWidth(szText[nLength - 1]);
    }

    int i = 0;
    for (CSprite* pChild = GetFirstChild(); pChild && i < nLength; pChild = GetNextChild(), ++i)
    {
        pChild->SetPosition(x, y);
        if (i + 1 < nLength)
            x += GetCharWidth(szText[i]) / 2 + GetCharWidth(szText[i + 1]) / 2;
        // The parent's clip rect is copied on each layout, so the children clip the same way.
        pChild->SetClipRect(GetClipRect());
        // A space is drawn with the frame of '0'.
        const int nFrame = FrameOf(szText[i] == ' ' ? '0' : szText[i]);
        // A character without a frame keeps its place but shows nothing.
        if (nFrame < 0 || !m_pImageSet || !m_pImageSet->GetFrame(nFrame))
            continue;
        pChild->SetImageSetPtr(m_pImageSet, nFrame);
        pChild->RemoveDrawFlags(DRAWF_HIDDEN);
        // With SNCF_HIDDEN, a child still gets its place and frame but stays hidden.
        if (m_dwNumFlags & SNCF_HIDDEN)
            pChild->AddDrawFlags(DRAWF_HIDDEN);
    }
}

const BYTE* CSpriteNum::Load(const BYTE* pBuffer, size_t nAvailable)
{
    if (!pBuffer || nAvailable < (size_t)kSpriteNumRecordSize)
        return nullptr;
    // Record layout: flags at offset 0, value at 4, field width at 8, spacing at 12, and the image
    // set name from 16, in kCounterNameSize bytes that must hold a terminator.
    const int nFieldWidth = GetInt(pBuffer + 8);
    const char* pszName = (const char*)pBuffer + 16;
    if (nFieldWidth < 0 || nFieldWidth > kCounterMaxFieldWidth || !memchr(pszName, '\0', kCounterNameSize) ||
        !CSpriteNumCounter::IsStoredSpacing(GetInt(pBuffer + 12)))
        return nullptr;
    // Every check is done before the first assignment, so a rejected record leaves the number
    // unchanged.
    m_dwNumFlags = (DWORD)GetInt(pBuffer);
    m_nValue = GetInt(pBuffer + 4);
    m_nFieldWidth = nFieldWidth;
    m_nSpacing = GetInt(pBuffer + 12);
    // An empty or unknown name keeps the current image set. No layout is done here; the parent
    // logic lays the number out on its next run.
    if (pszName[0] && IsEngineValid())
    {
        CImageSet* pSet = g_pOrv->GetImageMgr()->FindImageSet(pszName);
        if (pSet)
            SetImageSetPtrFirstFrame(pSet);
    }
    return pBuffer + kSpriteNumRecordSize;
}

int CSpriteNum::SpriteNumParentLogic(CDynamic* pObj)
{
    CSpriteNum* pNum = dynamic_cast<CSpriteNum*>(pObj);
    CLogic* pLogic = pNum ? pNum->GetLogic() : nullptr;
    if (!pLogic)
        return 1;
    // State 0 marks a fresh logic. Moving it to the layout state makes every later call lay the
    // number out again and run the children's logics.
    if (pLogic->GetState() == 0)
        pLogic->SetState(kSpriteNumLayoutState);
    if (pLogic->GetState() == kSpriteNumLayoutState)
    {
        pNum->Layout();
        pNum->RunChildLogics();
    }
    return 1;
}

int CSpriteNum::SpriteNumDigitLogic(CDynamic*)
{
    // The children are placed by the parent's Layout, so their own logic does nothing.
    return 1;
}
