// Numbers drawn with digit frames stamped as fixed objects, and their save record.
#include "game/shell/widgets/CSpriteNumCounter.h"

#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace
{
// The splash over a counter's characters.
const int kSplashSpriteId = 2401;
const int kSplashDepth = 0;
const char kSplashLogic[] = "AniAlphaForwardLogic";
const char kSplashImageSet[] = "GAME_SPLASH";
const char kSplashAni[] = "GAME_FORWARD50";

// Writes dw as four bytes, lowest first, whatever the host's byte order: 0x00000102 becomes 02 01
// 00 00.
void PutWord(BYTE* p, DWORD dw)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (BYTE)(dw >> (8 * i));
}

// The inverse of PutWord, read a byte at a time so the record needs no alignment.
DWORD GetWord(const BYTE* p)
{
    return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}

// Record offsets of the words.
enum
{
    // Each word takes four bytes; the twelve words end at 48, where the kCounterNameSize-byte name
    // field starts, giving kCounterRecordSize in all.
    kRecFlags = 0,
    kRecValue = 4,
    kRecDigitWidth = 8,
    kRecX = 12,
    kRecY = 16,
    kRecFieldWidth = 20,
    kRecSpacing = 24,
    kRecBackX = 28,
    kRecBackY = 32,
    kRecSeparator = 36,
    kRecSuffix = 40,
    kRecPrefix = 44,
    kRecName = 48,
};
} // namespace

void CSpriteNumCounter::Clear()
{
    // A cleared counter is hidden, so Draw stamps nothing until the flags are set again.
    m_dwFlags = SNCF_HIDDEN;
    m_nValue = 0;
    m_pImageSet = nullptr;
    m_nDigitWidth = 0;
    m_nX = m_nY = 0;
    m_nFieldWidth = 0;
    m_nSpacing = 0;
    m_nBackX = m_nBackY = 0;
    m_pBackground = nullptr;
    m_nSeparatorFrame = kCounterSeparatorFrame;
    m_nSuffixFrame = kCounterSuffixFrame;
    m_nPrefixFrame = kCounterPrefixFrame;
}

bool CSpriteNumCounter::Init(const char* pszImageSetName, int nX, int nY, int nFieldWidth, DWORD dwFlags)
{
    // Term clears everything first, so an earlier background, spacing and special frames do not
    // survive a new Init.
    Term();
    m_nValue = kCounterUnsetValue;
    m_nX = nX;
    m_nY = nY;
    m_nFieldWidth = nFieldWidth;
    m_nSpacing = 0;
    m_dwFlags = dwFlags;
    // The result is SetImageSetByName's; on failure the set stays null because Term cleared it.
    return SetImageSetByName(pszImageSetName);
}

bool CSpriteNumCounter::SetImageSetByName(const char* pszName)
{
    CImageSet* pSet = (g_pOrv && g_pOrv->GetImageMgr() && pszName) ? g_pOrv->GetImageMgr()->FindImageSet(pszName)
                                                                    : nullptr;
    // Frame 0 is required because the digit width, the fixed-width layout's cell step, is taken
    // from it.
    CImage* pFirst = pSet ? pSet->GetFrame(0) : nullptr;
    if (!pFirst)
        return false;
    m_pImageSet = pSet;
    m_nDigitWidth = pFirst->GetWidth();
    return true;
}

bool CSpriteNumCounter::SetBackground(int nX, int nY, const char* pszImageSetName, int nFrame)
{
    m_nBackX = nX;
    m_nBackY = nY;
    m_pBackground = FindGameImage(pszImageSetName, nFrame);
    return m_pBackground != nullptr;
}

void CSpriteNumCounter::SetValue(int nValue, bool bForce)
{
    if (nValue == m_nValue && !bForce)
        return;
    m_nValue = nValue;
    Draw();
}

void CSpriteNumCounter::FormatThousands(char* pszText, int nSize, int nValue)
{
    if (!pszText || nSize <= 0)
        return;
    char szGrouped[kThousandsTextSize];
    ::FormatThousands(szGrouped, nValue);
    snprintf(pszText, (size_t)nSize, "%s", szGrouped);
}

void CSpriteNumCounter::FormatText(char* pszText, int nSize, int nValue, DWORD dwFlags, int nFieldWidth)
{
    if (!pszText || nSize <= 0)
        return;
    char szNumber[kCounterTextSize];
    // Separators win over zero padding. "%*i" pads with spaces, not zeros: 42 in a field of 5
    // gives "   42", and drawing maps each space to frame 0, so it shows as 00042.
    if (dwFlags & SNCF_THOUSANDS)
        FormatThousands(szNumber, (int)sizeof(szNumber), nValue);
    else if ((dwFlags & SNCF_ZEROPAD) && nFieldWidth > 0)
        snprintf(szNumber, sizeof(szNumber), "%*i", nFieldWidth, nValue);
    else
        snprintf(szNumber, sizeof(szNumber), "%i", nValue);
    // 'P' and 'S' are markers only: CharFrame maps them to the prefix and suffix frames.
    snprintf(pszText, (size_t)nSize, "%s%s%s", (dwFlags & SNCF_PREFIX) ? "P" : "", szNumber,
             (dwFlags & SNCF_SUFFIX) ? "S" : "");
}

int CSpriteNumCounter::CharFrame(char ch, int nSeparator, int nSuffix, int nPrefix)
{
    // A space shares frame 0 with '0', so the padding from FormatText is drawn as zeros.
    if (ch == ' ')
        return 0;
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch == ',')
        return nSeparator;
    if (ch == 'S')
        return nSuffix;
    if (ch == 'P')
        return nPrefix;
    // Any other character, '-' included, has no frame: Stamp skips it and CharWidthIn counts frame
    // 0's width for it.
    return -1;
}

int CSpriteNumCounter::CharWidthIn(const CImageSet* pSet, int nFrame, int nSpacing)
{
    // No set gives 0 with no spacing; a set with neither frame gives the spacing alone.
    if (!pSet)
        return 0;
    CImage* pImage = nFrame >= 0 ? pSet->GetFrame(nFrame) : nullptr;
    if (!pImage)
        pImage = pSet->GetFrame(0);
    return (pImage ? pImage->GetWidth() : 0) + nSpacing;
}

int CSpriteNumCounter::GetCharWidth(char ch) const
{
    return CharWidthIn(m_pImageSet, FrameOf(ch), m_nSpacing);
}

int CSpriteNumCounter::GetTextWidth(const char* pszText) const
{
    int nWidth = 0;
    for (const char* p = pszText; p && *p; ++p)
        nWidth += GetCharWidth(*p);
    return nWidth;
}

void CSpriteNumCounter::Stamp(int nFrame, int nX, int nY)
{
    // Negative frames and a missing set or image stamp nothing; the engine is not checked here,
    // and every caller tests IsEngineValid before reaching it.
    CImage* pImage = (m_pImageSet && nFrame >= 0) ? m_pImageSet->GetFrame(nFrame) : nullptr;
    if (pImage)
        g_pOrv->GetFixedMgr()->CreateTileByImage(nX, nY, pImage, 0);
}

void CSpriteNumCounter::StampBackground()
{
    if (m_pBackground)
        g_pOrv->GetFixedMgr()->CreateTileByImage(m_nBackX, m_nBackY, m_pBackground, 0);
}

void CSpriteNumCounter::ForEachChar(const char* pszText, CHARPROC pfn)
{
    // strlen needs a non-null, terminated text; both callers pass a FormatText buffer.
    const int nLength = (int)strlen(pszText);
    if (nLength == 0)
        return;
    // x is a character's centre. With three characters 10 wide and m_nX 100 the centres are 100,
    // 110, 120 left-aligned, 90, 100, 110 centred (100 - 15 + 5), or 80, 90, 100 right-aligned
    // (100 - 30 + 10).
    int x = m_nX;
    if (m_dwFlags & SNCF_CENTRED)
    {
        x -= GetTextWidth(pszText) / 2;
        x += GetCharWidth(pszText[0]) / 2;
    }
    else if (m_dwFlags & SNCF_RIGHT)
    {
        x -= GetTextWidth(pszText);
        x += GetCharWidth(pszText[nLength - 1]);
    }
    for (int i = 0; i < nLength; ++i)
    {
        pfn(this, pszText[i] == ' ' ? '0' : pszText[i], x, m_nY);
        // Neighbouring centres are half of each one's width apart, so characters of different
        // widths abut, spacing included.
        if (i + 1 < nLength)
            x += GetCharWidth(pszText[i]) / 2 + GetCharWidth(pszText[i + 1]) / 2;
    }
}

bool CSpriteNumCounter::Draw()
{
    if (!m_pImageSet || !IsEngineValid())
        return false;
    // Hidden holds for both layouts: a hidden counter never draws.
    if (m_dwFlags & SNCF_HIDDEN)
        return true;
    // The fixed-width layout formats the plain value itself, so separators, 'P' and 'S' never
    // appear there.
    if (m_dwFlags & SNCF_FIXEDWIDTH)
        return DrawFixedWidth();
    StampBackground();
    char szText[kCounterTextSize];
    FormatText(szText, (int)sizeof(szText), m_nValue, m_dwFlags, m_nFieldWidth);
    // A lambda without captures converts to the CHARPROC function pointer ForEachChar takes; the
    // counter comes back as its first argument.
    ForEachChar(szText, [](CSpriteNumCounter* pCounter, char ch, int x, int y) {
        pCounter->Stamp(pCounter->FrameOf(ch), x, y);
    });
    return true;
}

bool CSpriteNumCounter::DrawFixedWidth()
{
    char szDigits[kCounterTextSize];
    snprintf(szDigits, sizeof(szDigits), "%i", m_nValue);
    const int nLength = (int)strlen(szDigits);
    // A number wider than the field shows only fill cells.
    const bool bDigits = nLength <= m_nFieldWidth;
    // A value too long for the field shows only fill: 12345 in a field of 3 gives nLength 5, no
    // digits and three fill cells; 42 in a field of 5 gives two digits and three fill cells.
    const int nFill = bDigits ? m_nFieldWidth - nLength : m_nFieldWidth;
    // Fill cells step by frame 0's width plus spacing, while digits advance by their own frame
    // widths.
    const int nStep = m_nDigitWidth + m_nSpacing;
    // Blank cells only when NOBLANKS is clear and there is no background to erase with.
    const bool bBlanks = !(m_dwFlags & SNCF_NOBLANKS) && !m_pBackground;
    const int nFillFrame = (m_dwFlags & SNCF_ZEROPAD) ? 0 : kCounterBlankFrame;
    // Zero fill is drawn even with NOBLANKS or a background; blank fill only under the rule above.
    const bool bDrawFill = (m_dwFlags & SNCF_ZEROPAD) || bBlanks;

    StampBackground();
    int x = m_nX;
    auto drawDigits = [&]() {
        if (!bDigits)
            return;
        for (int i = 0; i < nLength; ++i)
        {
            Stamp(FrameOf(szDigits[i]), x, m_nY);
            x += GetCharWidth(szDigits[i]);
        }
    };
    auto drawFill = [&]() {
        // x moves on even for undrawn cells, so digits placed after the fill keep their place at
        // the field's end.
        for (int i = 0; i < nFill; ++i, x += nStep)
            if (bDrawFill)
                Stamp(nFillFrame, x, m_nY);
    };
    if (m_dwFlags & SNCF_RIGHT)
    {
        // Fill first, digits last: with 10-pixel cells, no spacing and m_nX 100, 42 in a field of
        // 5 puts fill at 100, 110, 120 and the digits at 130, 140.
        drawFill();
        drawDigits();
    }
    else if (m_dwFlags & SNCF_CENTRED)
    {
        // The whole field is blanked on the same grid the digits are centred on.
        if (bBlanks)
            for (int i = 0, xBlank = m_nX - nStep * m_nFieldWidth / 2; i < m_nFieldWidth; ++i, xBlank += nStep)
                Stamp(kCounterBlankFrame, xBlank, m_nY);
        // Digits are centred on m_nX and zero fill is never drawn here: with nStep 10 and "42", x
        // starts at 90, so the digits land at 90 and 100, among blanks at 75 to 115 for a field of
        // 5.
        x -= nStep * (bDigits ? nLength : 0) / 2;
        drawDigits();
    }
    else
    {
        drawDigits();
        drawFill();
    }
    return true;
}

void CSpriteNumCounter::Erase()
{
    // NOBLANKS suppresses both ways of erasing; the normal layout without a background erases
    // nothing.
    if ((m_dwFlags & SNCF_NOBLANKS) || !IsEngineValid())
        return;
    if (m_pBackground)
        StampBackground();
    else if (m_dwFlags & SNCF_FIXEDWIDTH)
        for (int i = 0; i < m_nFieldWidth; ++i)
            Stamp(kCounterBlankFrame, m_nX + i * m_nDigitWidth, m_nY);
}

void CSpriteNumCounter::Splash()
{
    // No hidden check: a hidden counter with a set still splashes.
    if (!m_pImageSet || !IsEngineValid())
        return;
    char szText[kCounterTextSize];
    FormatText(szText, (int)sizeof(szText), m_nValue, m_dwFlags, m_nFieldWidth);
    // Splashes use the normal layout's centres even for a fixed-width counter; the lambda ignores
    // the counter and the character.
    ForEachChar(szText, [](CSpriteNumCounter*, char, int x, int y) {
        CSprite* pSprite =
            g_pOrv->GetDynamicMgr()->CreateByLogicName(kSplashSpriteId, x, y, kSplashDepth, kSplashLogic, 0);
        if (!pSprite)
            return;
        pSprite->SetImageSetFirstFrame(kSplashImageSet);
        pSprite->SetAni(kSplashAni, FALSE);
        pSprite->RunLogic();
    });
}

BYTE* CSpriteNumCounter::Save(BYTE* pBuffer, size_t nAvailable) const
{
    if (!pBuffer || nAvailable < (size_t)kCounterRecordSize)
        return nullptr;
    PutWord(pBuffer + kRecFlags, m_dwFlags);
    // Negative ints are stored as their two's-complement words, which Load's int casts read back:
    // -5 goes out as 0xFFFFFFFB.
    PutWord(pBuffer + kRecValue, (DWORD)m_nValue);
    PutWord(pBuffer + kRecDigitWidth, (DWORD)m_nDigitWidth);
    PutWord(pBuffer + kRecX, (DWORD)m_nX);
    PutWord(pBuffer + kRecY, (DWORD)m_nY);
    PutWord(pBuffer + kRecFieldWidth, (DWORD)m_nFieldWidth);
    PutWord(pBuffer + kRecSpacing, (DWORD)m_nSpacing);
    PutWord(pBuffer + kRecBackX, (DWORD)m_nBackX);
    PutWord(pBuffer + kRecBackY, (DWORD)m_nBackY);
    PutWord(pBuffer + kRecSeparator, (DWORD)m_nSeparatorFrame);
    PutWord(pBuffer + kRecSuffix, (DWORD)m_nSuffixFrame);
    PutWord(pBuffer + kRecPrefix, (DWORD)m_nPrefixFrame);
    // The whole name field is zeroed first, so bytes after the name are 0 and the name is
    // terminated within the field; without a set or name it stays empty.
    memset(pBuffer + kRecName, 0, kCounterNameSize);
    if (m_pImageSet && m_pImageSet->GetName())
        snprintf((char*)pBuffer + kRecName, kCounterNameSize, "%s", m_pImageSet->GetName());
    return pBuffer + kCounterRecordSize;
}

const BYTE* CSpriteNumCounter::Load(const BYTE* pBuffer, size_t nAvailable)
{
    if (!pBuffer || nAvailable < (size_t)kCounterRecordSize)
        return nullptr;
    // The record is outside input: a width beyond the text buffer, sizes and positions
    // whose layout sums would overflow, or a name that runs past the record is refused
    // before anything changes.
    const int nFieldWidth = (int)GetWord(pBuffer + kRecFieldWidth);
    // Every check comes before any field is set, so a refused record leaves the counter as it was.
    if (nFieldWidth < 0 || nFieldWidth > kCounterMaxFieldWidth)
        return nullptr;
    const int nDigitWidth = (int)GetWord(pBuffer + kRecDigitWidth);
    if (!IsStoredSpacing((int)GetWord(pBuffer + kRecSpacing)) || nDigitWidth < 0 ||
        nDigitWidth > kCounterMaxDigitWidth)
        return nullptr;
    for (int nAt : {kRecX, kRecY, kRecBackX, kRecBackY})
    {
        const int n = (int)GetWord(pBuffer + nAt);
        if (n < -kCounterMaxCoordinate || n > kCounterMaxCoordinate)
            return nullptr;
    }
    const char* pszName = (const char*)pBuffer + kRecName;
    // A terminator inside the field keeps the name lookup within the record.
    if (!memchr(pszName, '\0', kCounterNameSize))
        return nullptr;

    m_dwFlags = GetWord(pBuffer + kRecFlags);
    m_nValue = (int)GetWord(pBuffer + kRecValue);
    m_nDigitWidth = nDigitWidth;
    m_nX = (int)GetWord(pBuffer + kRecX);
    m_nY = (int)GetWord(pBuffer + kRecY);
    m_nFieldWidth = nFieldWidth;
    m_nSpacing = (int)GetWord(pBuffer + kRecSpacing);
    m_nBackX = (int)GetWord(pBuffer + kRecBackX);
    m_nBackY = (int)GetWord(pBuffer + kRecBackY);
    m_nSeparatorFrame = (int)GetWord(pBuffer + kRecSeparator);
    m_nSuffixFrame = (int)GetWord(pBuffer + kRecSuffix);
    m_nPrefixFrame = (int)GetWord(pBuffer + kRecPrefix);
    // An empty name or an invalid engine leaves the counter without a set, so Draw then returns
    // false.
    m_pImageSet = (pszName[0] && IsEngineValid()) ? g_pOrv->GetImageMgr()->FindImageSet(pszName) : nullptr;
    return pBuffer + kCounterRecordSize;
}
