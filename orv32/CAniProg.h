// The animation program embedded in each sprite: which frame of which animation is shown,
// how long it still holds, and the frame codes it reports. It steps only when the sprite's
// logic asks (Update with the engine frame time). Owned by its sprite; never owns the
// animation (the animation manager does). Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "orv32/OrvTypes.h"
#include "platform/WinTypes.h"

class CAni;
class CAniFrame;
class CAniTarget;

// The saved record: eight 32-bit fields, then the animation's name in a zero-filled field.
const DWORD kAniProgRecordBytes = 160;
const DWORD kAniProgNameOffset = 32;
const DWORD kAniProgNameBytes = 128;

class CAniProg : public COrvObj
{
public:
    CAniProg(COrv* pRoot, int nID, DWORD dwFlags);
    ~CAniProg() override;

    BOOL IsValid() override { return m_pSprite != nullptr; }
    void Term() override;

    // Binds the program to its sprite: no animation, stopped, speed 1.0, millisecond mode,
    // one-shot codes (each code reported by one update only) as engine flag ORVF_ANIPROG
    // stands now. Returns 1.
    using COrvObj::Init;
    int Init(CAniTarget* pSprite);
    // Starts the animation (null: only forgets the old one) from its first frame.
    void SetAnimation(CAni* pAni);
    // Back to the first frame, speed 1.0; remaining cleared only with bClearRemaining.
    void Reset(BOOL bClearRemaining);
    // The frame at the index (frame 0 when there is none there) comes next, at once.
    void GoToFrame(int nIndex);
    // The next frame, wrapping to 0, unless the current frame stops the animation.
    void NextFrame();
    // Advances by dwElapsed milliseconds (or one update) and applies the next frame when it
    // is due. The frame code to report; -1 without an animation or frames.
    int Update(DWORD dwElapsed);

    // The record of a saved program (kAniProgRecordBytes). 0 when the animation's filed name
    // does not fit its field; nothing is written then.
    int SaveRecord(BYTE* pRecord) const;
    // Restores from a record: a name the animation manager has restarts that animation at
    // the saved frame; any other name leaves the program without animation.
    void LoadRecord(const BYTE* pRecord);

    // The animation manager is about to delete pAni (null: every animation): a program
    // playing it lets go and stops, as for an animation that was never found; Update then
    // returns -1 and the program counts as finished.
    void ForgetAnimation(const CAni* pAni);

    BOOL HasAnimation() const { return m_pAni != nullptr; }
    BOOL IsFinished() const { return m_nStopped && m_dwRemaining == 0; }
    CAni* GetAnimation() const { return m_pAni; }
    CAniFrame* GetCurrentFrame() const { return m_pCurFrame; }
    int GetFrameIndex() const { return m_nFrameIndex; }
    DWORD GetRemaining() const { return m_dwRemaining; }
    int GetCode() const { return m_nCode; }
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }

private:
    void ApplyFrame(CAniFrame* pFrame);
    void ApplyImageCommand(const CAniFrame* pFrame);
    void ApplyFlowCommand(const CAniFrame* pFrame);
    // Whether the sprite's image frame meets a conditional flow command.
    bool FlowConditionMet(const CAniFrame* pFrame);

    CAniTarget* m_pSprite;
    CAni* m_pAni;
    CAniFrame* m_pCurFrame;
    int m_nFrameIndex;
    DWORD m_dwRemaining;
    int m_nTimeMode;
    int m_nStopped;
    int m_nOneShotCodes;
    int m_nCode;
    int m_nPrevCode;
    float m_fSpeed;
};
