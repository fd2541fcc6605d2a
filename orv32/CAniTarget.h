// What an animation program needs of the sprite it animates: the image-frame steps, the
// position and draw offset, and the facts that decide whether a frame's sound plays. The
// sprite implements it; the program only holds a pointer and never owns the sprite. Main
// thread only.
#pragma once

#include "platform/WinTypes.h"

class CAniTarget
{
public:
    virtual ~CAniTarget() {}

    // Image frames. Each does nothing for a sprite without an image set.
    virtual BOOL HasImageSet() = 0;
    virtual int GetFrame() = 0;
    // The lowest and highest frame number of the sprite's image set.
    virtual int GetSetFirstFrame() = 0;
    virtual int GetSetLastFrame() = 0;
    virtual void SetFrame(int nFrame) = 0;
    // The next frame, or the set's first when the next has no image.
    virtual void NextFrame() = 0;
    // The previous frame, or the set's last from the first.
    virtual void PrevFrame() = 0;
    virtual void FirstFrame() = 0;
    virtual void LastFrame() = 0;
    // Frame + n, or the set's last when that has no image.
    virtual void AdvanceFrames(int n) = 0;
    // Frame - n, or the set's first when that has no image.
    virtual void RewindFrames(int n) = 0;

    // Placement.
    virtual void SetDrawOffset(int nX, int nY) = 0;
    virtual void MoveBy(int nDX, int nDY) = 0;
    virtual void SetPosition(int nX, int nY) = 0;
    virtual int GetPosX() = 0;
    // True while the sprite is drawn mirrored left to right.
    virtual BOOL IsDrawnMirrored() = 0;

    // The sprite's object flags (flag 0x2000000: sounds only when drawn).
    virtual DWORD GetObjectFlags() = 0;
    // The state of the sprite's last draw: -1 when it drew nothing.
    virtual int GetDrawState() = 0;
};

// Object flag of a sprite whose frame sounds play only when it was drawn.
#define ANI_OBJECT_SOUND_IF_DRAWN 0x2000000
