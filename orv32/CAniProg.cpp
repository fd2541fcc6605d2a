/*
 * Steps one sprite through an animation's frames. Each Update counts down the current frame's
 * hold, in milliseconds or in updates. Once the hold runs out, the frame is applied to the sprite
 * (image step, placement, sound), its own hold is set and scaled by the speed, and its flow
 * command picks the frame that comes next. The reported code trails the frame pointer: m_nPrevCode
 * holds the applied frame's code while its hold runs, and m_nCode holds the next frame's.
 * SaveRecord and LoadRecord keep the state in a fixed little-endian record that names the
 * animation by its filed name in the animation manager.
 */
#include "orv32/CAniProg.h"

#include "orv32/AniFormat.h"
#include "orv32/CAni.h"
#include "orv32/CAniFrame.h"
#include "orv32/CAniMgr.h"
#include "orv32/CAniTarget.h"
#include "orv32/COrv.h"

#include <cstring>

namespace
{
// Time modes of the remaining count.
const int kTimeUpdates = 0;
const int kTimeMilliseconds = 1;

// Writes little-endian whatever the host's byte order, so a record reads the same on any machine;
// GetU32 is its inverse.
void PutU32(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (BYTE)(v >> (8 * i));
}

DWORD GetU32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

// A frame's hold scaled by the speed, truncated toward zero and kept in range.
DWORD ScaleHold(DWORD dwHold, float fSpeed)
{
    float f = (float)dwHold * fSpeed;
    // The negated test also sends a NaN product to 0. Example: hold 100 at speed 0.5 gives 50, and
    // hold 3 at speed 0.3 gives 0.9, truncated to 0.
    if (!(f > 0.0f))
        return 0;
    // Products at or past the DWORD limit saturate instead of being converted out of range.
    if (f >= 4294967295.0f)
        return 0xFFFFFFFF;
    return (DWORD)f;
}
} // namespace

CAniProg::CAniProg(COrv* pRoot, int nID, DWORD dwFlags)
    : COrvObj(pRoot, nID, dwFlags), m_pSprite(nullptr), m_pAni(nullptr), m_pCurFrame(nullptr), m_nFrameIndex(0),
      m_dwRemaining(0), m_nTimeMode(kTimeMilliseconds), m_nStopped(1), m_nOneShotCodes(0), m_nCode(0),
      m_nPrevCode(0), m_fSpeed(1.0f)
{
}

CAniProg::~CAniProg()
{
    Term();
}

void CAniProg::Term()
{
    m_pSprite = nullptr;
    m_pAni = nullptr;
    m_pCurFrame = nullptr;
    COrvObj::Term();
}

int CAniProg::Init(CAniTarget* pSprite)
{
    m_pSprite = pSprite;
    m_pAni = nullptr;
    m_pCurFrame = nullptr;
    m_nStopped = 1;
    m_fSpeed = 1.0f;
    m_nTimeMode = kTimeMilliseconds;
    // The flag is read only here, so changing ORVF_ANIPROG later does not affect a program already
    // bound; frame index, hold and codes keep their old values.
    m_nOneShotCodes = GetRoot() ? (int)GetRoot()->TestFlags(ORVF_ANIPROG) : 0;
    return 1;
}

void CAniProg::SetAnimation(CAni* pAni)
{
    m_pAni = pAni;
    if (!pAni)
        return;
    m_nFrameIndex = 0;
    m_pCurFrame = pAni->GetFrame(0);
    // A zero hold makes the next Update apply the first frame at once.
    m_dwRemaining = 0;
    m_nStopped = 0;
    m_nCode = m_nPrevCode = m_pCurFrame ? m_pCurFrame->m_nCode : 0;
    // The speed comes from the animation, whereas Reset sets 1.0.
    m_fSpeed = pAni->GetSpeed();
}

void CAniProg::ForgetAnimation(const CAni* pAni)
{
    // A null pAni matches any animation; a program playing a different one is left alone.
    if (!m_pAni || (pAni && m_pAni != pAni))
        return;
    m_pAni = nullptr;
    m_pCurFrame = nullptr;
    m_nFrameIndex = 0;
    m_nStopped = 1;
    m_dwRemaining = 0;
}

void CAniProg::Reset(BOOL bClearRemaining)
{
    if (!m_pAni)
        return;
    m_nFrameIndex = 0;
    m_pCurFrame = m_pAni->GetFrame(0);
    m_nStopped = 0;
    m_nCode = m_nPrevCode = m_pCurFrame ? m_pCurFrame->m_nCode : 0;
    m_fSpeed = 1.0f;
    // ANI_FLOW_RESTART passes FALSE, so the hold that Update has just set for the applied frame
    // stays, and frame 0 applies after it.
    if (bClearRemaining)
        m_dwRemaining = 0;
}

void CAniProg::GoToFrame(int nIndex)
{
    if (!m_pAni)
        return;
    m_pCurFrame = m_pAni->GetFrame(nIndex);
    m_nFrameIndex = nIndex;
    // An index past the end falls back to frame 0; with no frames at all the pointer stays null
    // and the code is 0.
    if (!m_pCurFrame)
    {
        m_pCurFrame = m_pAni->GetFrame(0);
        m_nFrameIndex = 0;
    }
    m_nStopped = 0;
    // Clearing the hold makes the frame apply on the next Update; when called from ANI_FLOW_GOTO_1
    // this also drops the hold that Update has just set.
    m_dwRemaining = 0;
    m_nPrevCode = m_nCode;
    m_nCode = m_pCurFrame ? m_pCurFrame->m_nCode : 0;
}

void CAniProg::NextFrame()
{
    // A frame whose flow command is stop never advances, so NextFrame cannot leave it.
    if (!m_pAni || !m_pCurFrame || m_pCurFrame->m_nFlowCmd == ANI_FLOW_STOP)
        return;
    m_nFrameIndex++;
    if (m_nFrameIndex >= m_pAni->GetFrameCount())
        m_nFrameIndex = 0;
    m_pCurFrame = m_pAni->GetFrame(m_nFrameIndex);
    m_nPrevCode = m_nCode;
    m_nCode = m_pCurFrame->m_nCode;
}

int CAniProg::Update(DWORD dwElapsed)
{
    // An animation without frames has nothing to show or report.
    if (!m_pAni || !m_pCurFrame)
        return -1;

    // The hold has already run out, so the next frame applies now and the reported code catches up
    // with m_nCode.
    if (m_dwRemaining == 0)
        m_nPrevCode = m_nCode;
    else if (m_nTimeMode == kTimeUpdates)
    {
        // In update mode each call counts one, whatever dwElapsed is; reaching 0 applies the next
        // frame only on the following call.
        m_dwRemaining--;
        return m_nPrevCode;
    }
    else if (dwElapsed < m_dwRemaining)
    {
        m_dwRemaining -= dwElapsed;
        return m_nPrevCode;
    }
    else
    {
        // Time beyond the hold is dropped, not carried into the next frame's hold.
        m_dwRemaining = 0;
        m_nPrevCode = m_nCode;
    }

    // A stopped program keeps reporting its last code without applying anything.
    if (m_nStopped)
        return m_nCode;

    CAniFrame* pFrame = m_pCurFrame;
    ApplyFrame(pFrame);

    // A negative duration holds the frame no time at all (read as unsigned it would hold
    // the frame for about 49 days).
    m_dwRemaining = pFrame->m_nDuration > 0 ? (DWORD)pFrame->m_nDuration : 0;
    m_nTimeMode = (pFrame->m_wFlags & ANIFRAME_UPDATES) ? kTimeUpdates : kTimeMilliseconds;
    if (m_fSpeed != 1.0f)
        m_dwRemaining = ScaleHold(m_dwRemaining, m_fSpeed);

    ApplyFlowCommand(pFrame);

    // While the applied frame holds, its own code is reported (NextFrame moved it to m_nPrevCode);
    // with no hold, the next frame's code is reported. Example: frame 0 has code 5 and holds 100
    // ms, with flow next to frame 1 (code 7). Update(16) applies frame 0 and reports 5. A second
    // Update(16) finds 84 ms left and reports m_nPrevCode, which is 0 with one-shot codes because
    // the reported variable was zeroed.
    int& nSource = m_dwRemaining != 0 ? m_nPrevCode : m_nCode;
    int nResult = nSource;
    if (m_nOneShotCodes)
        nSource = 0;
    return nResult;
}

void CAniProg::ApplyFrame(CAniFrame* pFrame)
{
    if (!m_pSprite)
        return;
    ApplyImageCommand(pFrame);

    // The offset is reset every frame, so an ANI_POS_OFFSET lasts only for the frame that sets it.
    m_pSprite->SetDrawOffset(0, 0);
    switch (pFrame->m_nPosCmd)
    {
    case ANI_POS_OFFSET:
        m_pSprite->SetDrawOffset(pFrame->m_nX, pFrame->m_nY);
        break;
    case ANI_POS_MOVE:
        // On a mirrored sprite the X move is negated.
        m_pSprite->MoveBy(m_pSprite->IsDrawnMirrored() ? -pFrame->m_nX : pFrame->m_nX, pFrame->m_nY);
        break;
    case ANI_POS_PLACE:
        m_pSprite->SetPosition(pFrame->m_nX, pFrame->m_nY);
        break;
    default:
        break;
    }

    bool bOnlyWhenDrawn =
        (m_pSprite->GetObjectFlags() & ANI_OBJECT_SOUND_IF_DRAWN) || (pFrame->m_wFlags & ANIFRAME_SOUND_IF_DRAWN);
    // Only the sound is skipped here; the image step and placement above have already been
    // applied.
    if (bOnlyWhenDrawn && m_pSprite->GetDrawState() == -1)
        return;
    if (pFrame->m_wFlags & ANIFRAME_SOUND_AT_X)
        pFrame->PlaySoundAtX(m_pSprite->GetPosX());
    else
        pFrame->PlaySound();
}

void CAniProg::ApplyImageCommand(const CAniFrame* pFrame)
{
    // Without an image set only the image command is skipped; placement and sound still apply.
    if (!m_pSprite->HasImageSet())
        return;
    switch (pFrame->m_nImageCmd)
    {
    case ANI_IMAGE_NEXT:
        m_pSprite->NextFrame();
        break;
    case ANI_IMAGE_PREV:
        m_pSprite->PrevFrame();
        break;
    case ANI_IMAGE_SET:
        m_pSprite->SetFrame(pFrame->m_nFrameArg);
        break;
    case ANI_IMAGE_FIRST:
        m_pSprite->FirstFrame();
        break;
    case ANI_IMAGE_LAST:
        m_pSprite->LastFrame();
        break;
    case ANI_IMAGE_ADVANCE:
        m_pSprite->AdvanceFrames(pFrame->m_nFrameArg);
        break;
    case ANI_IMAGE_REWIND:
        m_pSprite->RewindFrames(pFrame->m_nFrameArg);
        break;
    default:
        break;
    }
}

bool CAniProg::FlowConditionMet(const CAniFrame* pFrame)
{
    if (!m_pSprite)
        return false;
    int nFrame = m_pSprite->GetFrame();
    // ANI_FLOW_IF_FRAME needs only the sprite's frame number, so it is tested even without an
    // image set.
    if (pFrame->m_nFlowCmd == ANI_FLOW_IF_FRAME)
        return nFrame == pFrame->m_nFrameArg;
    // The other conditions read the image set; without one they are never met.
    if (!m_pSprite->HasImageSet())
        return false;
    // Example: take an image set of frames 10 to 15, and one frame that carries both
    // ANI_IMAGE_NEXT and ANI_FLOW_IF_LAST. It steps the image once per hold and moves on only once
    // the image reaches 15.
    switch (pFrame->m_nFlowCmd)
    {
    case ANI_FLOW_IF_FIRST:
        return nFrame == m_pSprite->GetSetFirstFrame();
    case ANI_FLOW_IF_LAST:
        return nFrame == m_pSprite->GetSetLastFrame();
    case ANI_FLOW_IF_SECOND:
        return nFrame == m_pSprite->GetSetFirstFrame() + 1;
    case ANI_FLOW_IF_BEFORE_LAST:
        return nFrame == m_pSprite->GetSetLastFrame() - 1;
    default:
        return false;
    }
}

void CAniProg::ApplyFlowCommand(const CAniFrame* pFrame)
{
    switch (pFrame->m_nFlowCmd)
    {
    case ANI_FLOW_NEXT:
        NextFrame();
        break;
    case ANI_FLOW_IF_FRAME:
    case ANI_FLOW_IF_FIRST:
    case ANI_FLOW_IF_LAST:
    case ANI_FLOW_IF_SECOND:
    case ANI_FLOW_IF_BEFORE_LAST:
        // An unmet condition leaves the frame current, so it is applied again after its hold.
        if (FlowConditionMet(pFrame))
            NextFrame();
        break;
    case ANI_FLOW_GOTO_1:
        GoToFrame(1);
        break;
    case ANI_FLOW_RESTART:
        Reset(FALSE);
        break;
    case ANI_FLOW_STOP:
        m_nStopped = 1;
        break;
    default: // repeat, and every unknown command
        break;
    }
}

int CAniProg::SaveRecord(BYTE* pRecord) const
{
    char szName[kAniProgNameBytes];
    // The buffer is zero-filled, so an animation with no filed name saves an empty name, which
    // loads as no animation.
    memset(szName, 0, sizeof(szName));
    if (m_pAni && GetRoot() && GetRoot()->GetAniMgr())
    {
        CString strName = GetRoot()->GetAniMgr()->FindName(m_pAni);
        // This leaves room for the terminator; a name of 128 or more characters fails before
        // pRecord is touched.
        if ((DWORD)strName.GetLength() >= kAniProgNameBytes)
            return 0;
        memcpy(szName, (const char*)strName, (size_t)strName.GetLength());
    }
    memset(pRecord, 0, kAniProgRecordBytes);
    PutU32(pRecord + 0, (DWORD)m_nFrameIndex);
    PutU32(pRecord + 4, m_dwRemaining);
    PutU32(pRecord + 8, (DWORD)m_nTimeMode);
    PutU32(pRecord + 12, (DWORD)m_nStopped);
    PutU32(pRecord + 16, (DWORD)m_nOneShotCodes);
    PutU32(pRecord + 20, (DWORD)m_nCode);
    PutU32(pRecord + 24, (DWORD)m_nPrevCode);
    DWORD dwSpeed;
    // The speed is stored as its bit pattern, so LoadRecord gets back the exact float.
    memcpy(&dwSpeed, &m_fSpeed, sizeof(dwSpeed));
    PutU32(pRecord + 28, dwSpeed);
    memcpy(pRecord + kAniProgNameOffset, szName, kAniProgNameBytes);
    return 1;
}

void CAniProg::LoadRecord(const BYTE* pRecord)
{
    m_nFrameIndex = (int)GetU32(pRecord + 0);
    m_dwRemaining = GetU32(pRecord + 4);
    m_nTimeMode = (int)GetU32(pRecord + 8);
    m_nStopped = (int)GetU32(pRecord + 12);
    m_nOneShotCodes = (int)GetU32(pRecord + 16);
    m_nCode = (int)GetU32(pRecord + 20);
    m_nPrevCode = (int)GetU32(pRecord + 24);
    DWORD dwSpeed = GetU32(pRecord + 28);
    memcpy(&m_fSpeed, &dwSpeed, sizeof(m_fSpeed));

    // A name field without a terminator names nothing.
    char szName[kAniProgNameBytes];
    memcpy(szName, pRecord + kAniProgNameOffset, kAniProgNameBytes);
    bool bTerminated = memchr(szName, 0, kAniProgNameBytes) != nullptr;
    // When no animation is found, the restored index, hold, stop state and codes stand with no
    // animation, and Update returns -1.
    m_pAni = nullptr;
    m_pCurFrame = nullptr;
    if (bTerminated && szName[0] && GetRoot() && GetRoot()->GetAniMgr())
        m_pAni = GetRoot()->GetAniMgr()->Find(szName);
    // GoToFrame clears the restored hold and stop state and shifts the codes to the saved frame,
    // or to frame 0 when the index is out of range.
    if (m_pAni)
        GoToFrame(m_nFrameIndex);
}
