// The layout of an ANI animation item: a 32-byte header, the animation's name, then one
// frame record after another. Shared by the engine's reader and the content tools' writer;
// constants only.
#pragma once

#include "platform/WinTypes.h"

// "ANI" packed as the archive packs item types.
const DWORD kAniTypeCode = 0x414E49;

// Header: flags at 8, frame count at 12, name length at 16; the name follows it.
const DWORD kAniHeaderBytes = 32;
const DWORD kAniHeaderFlagsOffset = 8;
const DWORD kAniHeaderFrameCountOffset = 12;
const DWORD kAniHeaderNameLengthOffset = 16;

// A frame record without its sound text: flags (u16), eight signed 16-bit fields, a spare
// u16. With ANIFRAME_SOUNDS a zero-terminated sound text follows it.
const DWORD kAniFrameRecordBytes = 20;

// Frame flags.
#define ANIFRAME_UPDATES 0x1        // the duration counts updates, not milliseconds
#define ANIFRAME_SOUNDS 0x2         // a sound text follows the record
#define ANIFRAME_SOUND_AT_X 0x4     // the sound pans by the sprite's x
#define ANIFRAME_SOUND_IF_DRAWN 0x8 // no sound when the sprite's last draw drew nothing

// Image commands: what a frame does to its sprite's image frame.
enum
{
    ANI_IMAGE_NONE = 0,
    ANI_IMAGE_NEXT = 1,    // the next frame, the set's first after the last
    ANI_IMAGE_PREV = 2,    // the previous frame, the set's last before the first
    ANI_IMAGE_SET = 3,     // the frame argument
    ANI_IMAGE_FIRST = 4,
    ANI_IMAGE_LAST = 5,
    ANI_IMAGE_ADVANCE = 6, // frame + argument, the set's last when that has no image
    ANI_IMAGE_REWIND = 7,  // frame - argument, the set's first when that has no image
};

// Flow commands: which frame follows. The conditional ones move on only when the sprite's
// image frame matches; otherwise the frame is applied again when its time is up.
enum
{
    ANI_FLOW_NEXT = 0,
    ANI_FLOW_IF_FRAME = 1,       // image frame == frame argument
    ANI_FLOW_IF_FIRST = 2,       // image frame == the set's first
    ANI_FLOW_IF_LAST = 3,        // image frame == the set's last
    ANI_FLOW_IF_SECOND = 4,      // image frame == the set's first + 1
    ANI_FLOW_IF_BEFORE_LAST = 5, // image frame == the set's last - 1
    ANI_FLOW_REPEAT = 6,
    ANI_FLOW_GOTO_1 = 7,  // frame 1 comes next, at once
    ANI_FLOW_RESTART = 8, // frame 0 comes next, at normal speed
    ANI_FLOW_STOP = 9,
};

// Position commands; the draw offset is (0, 0) unless the frame sets it.
enum
{
    ANI_POS_NONE = 0,
    ANI_POS_OFFSET = 1, // draw offset := (x, y)
    ANI_POS_MOVE = 2,   // position += (x, y), x negated for a sprite drawn mirrored
    ANI_POS_PLACE = 3,  // position := (x, y)
};

// The flow command of a frame that no record filled.
const int kAniFlowUnset = 65535;
// The longest sound name of a frame's sound text.
const int kAniSoundNameMax = 127;
// What a frame of no time, or one update, weighs in an animation's total duration (ms).
const DWORD kAniFrameMinMs = 22;
