// A number shown with one engine sprite per digit.
#include "game/shell/widgets/CSpriteDigitCounter.h"

#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <new>

namespace
{
// The logic given to each digit sprite. The sprites only show a frame.
const char kDigitLogic[] = "DoNothing";
}

CSpriteDigitCounter::CSpriteDigitCounter()
    : m_bInitialised(false), m_bHasValue(false), m_ppDigits(nullptr), m_pSerials(nullptr), m_pOrv(nullptr),
      m_nDigits(0), m_nDigitWidth(0), m_nX(0), m_nY(0), m_nLastValue(0), m_nFirstX(0)
{
}

bool CSpriteDigitCounter::Init(COrv* pOrv, const char* pszImageSetName, int nDigits, int nValue, int nX, int nY,
                               int nZ)
{
    if (m_bInitialised)
        Term();
    if (!pOrv || !pOrv->GetDynamicMgr() || !pszImageSetName || nDigits < 1 || nDigits > kDigitCounterMaxDigits)
        return false;
    // The arrays are zero-initialised, so a slot whose sprite was never made has serial 0, and
    // GetDigitSprite returns null for it during Term.
    m_ppDigits = new (std::nothrow) CSprite*[nDigits]();
    m_pSerials = new (std::nothrow) DWORD[nDigits]();
    m_pOrv = pOrv;
    m_nDigits = nDigits;
    m_nX = nX;
    m_nY = nY;
    // This is set before the sprites are made, so a failing Term call below still kills the
    // sprites already made.
    m_bInitialised = true;
    if (!m_ppDigits || !m_pSerials)
    {
        Term();
        return false;
    }
    for (int i = 0; i < nDigits; ++i)
    {
        CSprite* pSprite = pOrv->GetDynamicMgr()->CreateByLogicName(0, nX, nY, nZ, kDigitLogic, 0);
        if (!pSprite)
        {
            Term();
            return false;
        }
        pSprite->SetImageSetFirstFrame(pszImageSetName);
        m_ppDigits[i] = pSprite;
        m_pSerials[i] = pSprite->GetSerial();
    }
    CImage* pFirst = m_ppDigits[0]->GetImage();
    if (!pFirst)
    {
        Term();
        return false;
    }
    m_nDigitWidth = pFirst->GetWidth();
    // Example: x 100, digit width 10 and 3 digits give 100 - 20 / 2 = 90. The sprites sit at 90,
    // 100 and 110.
    m_nFirstX = nX - (m_nDigitWidth * (nDigits - 1)) / 2;
    for (int i = 0; i < nDigits; ++i)
        m_ppDigits[i]->SetPosition(m_nFirstX + i * m_nDigitWidth, nY);
    // Clearing the flag forces SetValue to set every frame, even when nValue equals the old
    // m_nLastValue.
    m_bHasValue = false;
    SetValue(nValue);
    return true;
}

CSprite* CSpriteDigitCounter::GetDigitSprite(int i) const
{
    if (!m_bInitialised || !m_pSerials || i < 0 || i >= m_nDigits || m_pSerials[i] == 0 ||
        !m_pOrv->GetDynamicMgr())
        return nullptr;
    // The sprite is looked up by serial each time, so a sprite the engine has already removed
    // yields null.
    return static_cast<CSprite*>(m_pOrv->GetDynamicMgr()->FindSpriteBySerial(m_pSerials[i]));
}

void CSpriteDigitCounter::SetValue(int nValue)
{
    if (!m_bInitialised || (m_bHasValue && nValue == m_nLastValue))
        return;
    // The magnitude, so that a negative value shows its digits rather than no frame.
    DWORD dwRest = nValue < 0 ? 0u - (DWORD)nValue : (DWORD)nValue;
    // Index m_nDigits - 1 is the rightmost digit. For -305 over 4 digits, frames 5, 0, 3 and 0 go
    // to indices 3 down to 0. 0u - (DWORD) turns INT_MIN into 2147483648.
    for (int i = m_nDigits - 1; i >= 0; --i, dwRest /= 10)
        if (CSprite* pSprite = GetDigitSprite(i))
            pSprite->SetFrame((int)(dwRest % 10));
    m_nLastValue = nValue;
    m_bHasValue = true;
}

void CSpriteDigitCounter::Term()
{
    // The sprites belong to the engine, so they are killed only while it is valid. The arrays
    // belong to the counter and are freed either way.
    if (m_bInitialised && m_pOrv && m_pOrv->IsValid() && m_pSerials)
        for (int i = 0; i < m_nDigits; ++i)
            if (CSprite* pSprite = GetDigitSprite(i))
                pSprite->Kill();
    delete[] m_ppDigits;
    delete[] m_pSerials;
    m_ppDigits = nullptr;
    m_pSerials = nullptr;
    m_pOrv = nullptr;
    m_nDigits = 0;
    m_bInitialised = false;
    m_bHasValue = false;
}
