// Numbers shared by the engine's classes: engine flags, error codes, object flags, logic
// states, class numbers and the unset marker. Plain definitions; no state.
#pragma once

#include "platform/WinTypes.h"

// A position, or the left edge of a box or rectangle, that is not set.
#define ORV_UNSET ((int)0x80000000)

// ---- Engine flags (COrv) ----
#define ORVF_NOPAGE2 0x1          // virtual page 2 gets no surface
#define ORVF_TRIPLEBUFFER 0x2     // two back buffers in full screen
#define ORVF_NOSOUND 0x4          // the sound device is opened, then dropped
#define ORVF_NEEDSOUND 0x8        // a failing sound device fails Init
#define ORVF_FREEMOVE 0x20        // handed to the world manager as its flag 0x4
#define ORVF_ANIPROG 0x40         // copied into animation programs
#define ORVF_SOUNDPRIORITY 0x80   // sound device at cooperative level 2
#define ORVF_FIRSTFILEONLY 0x100  // image sets stop after their first file
#define ORVF_WINDOWED 0x200       // clear: full screen
#define ORVF_SYSMEMCOPIES 0x400   // the display keeps system-memory copies
#define ORVF_INTERLACED 0x800     // "-il" / "_il" frames are loaded
#define ORVF_CAPDELAYSTEP 0x1000  // a logic delay counts down at most ORV_MAX_DELAY_STEP a frame

// The largest step of a logic delay in one frame under ORVF_CAPDELAYSTEP, in ms.
#define ORV_MAX_DELAY_STEP 100u

// The world manager's own flag that ORVF_FREEMOVE turns on.
#define WORLDF_FREEMOVE 0x4

// ---- Engine error codes (COrv::GetError keeps the first) ----
#define ORVERR_DYNAMICMGR 1001
#define ORVERR_FIXEDMGR 1002
#define ORVERR_IMAGEMGR 1003
#define ORVERR_LOGICMGR 1004
#define ORVERR_PALMGR 1005
#define ORVERR_ANIMGR 1006
#define ORVERR_WORLDMGR 1007
#define ORVERR_PAGEMGR 1008
#define ORVERR_SOUNDDEVICE 1009
#define ORVERR_SOUNDMGR 1010
#define ORVERR_VIEWPAGE 2001
#define ORVERR_VIRTPAGE1 2002
#define ORVERR_VIRTPAGE2 2003
#define ORVERR_DISPLAY 3001
#define ORVERR_PRIMARY 3002
// The display device's own errors 1001..1005 are reported as this plus the code (33001..).
#define ORVERR_DISPLAYDEVICE_BASE 32000
#define ORVERR_PAGE1SIZE 4001
#define ORVERR_PAGESIZE 4002
#define ORVERR_PAGE1SURFACE 4003
#define ORVERR_PAGESURFACE 4004

// ---- Object flags of dynamic objects ----
#define DYNF_NOCOLLIDE 0x1
#define DYNF_INACTIVE 0x2
#define DYNF_NOHIT 0x4
#define DYNF_HITPOINTS 0x8
#define DYNF_RIDES 0x10
#define DYNF_DELETENOTSLEEP 0x20
#define DYNF_DELETEFAR 0x40
#define DYNF_NOBODY 0x80
#define DYNF_BLOCKS 0x100
#define DYNF_PROTECTED 0x200
#define DYNF_PASSTILE2 0x400
#define DYNF_UNLISTED 0x800
#define DYNF_DELETE 0x10000
#define DYNF_RESORT 0x20000
#define DYNF_WORLD 0x40000
#define DYNF_NOTIFYDELETE 0x80000
#define DYNF_NOTIFYSLEEP 0x100000
#define DYNF_RUNATCREATE 0x200000
#define DYNF_ONTILE4 0x400000
#define DYNF_GRID2 0x800000
#define DYNF_GRID3 0x1000000
#define DYNF_SOUNDIFDRAWN 0x2000000
#define DYNF_NOTSAVED 0x4000000
#define DYNF_DEVICEONLY 0x8000000
// The flags that tell where an object stands in its manager (never listed, delete or re-sort
// pending): they follow from where the manager files the object, never from a file.
#define DYNF_MANAGER_STATE (DYNF_UNLISTED | DYNF_DELETE | DYNF_RESORT)

// ---- Logic flags ----
#define LOGICF_GRID2 0x1
#define LOGICF_GRID3 0x2
#define LOGICF_WAKEONREQUEST 0x4

// ---- Logic states set by the engine ----
#define LOGIC_STATE_FIRST 0
#define LOGIC_STATE_HITPOINTSGONE 28
#define LOGIC_STATE_DELETING 29
#define LOGIC_STATE_SLEEPING 30
#define LOGIC_STATE_SAVEPREPARE 80
#define LOGIC_STATE_SAVED 81
#define LOGIC_STATE_LOADED 82
#define LOGIC_STATE_LINKED 83

// ---- Class numbers (COrvObj::GetType) ----
#define ORVTYPE_NONE 0
#define ORVTYPE_PAGE 1
#define ORVTYPE_VIEWPAGE 2
#define ORVTYPE_VIRTPAGE 3
#define ORVTYPE_SPRITE 5
#define ORVTYPE_DOT 6
#define ORVTYPE_TILE 8
#define ORVTYPE_LOGIC 9
#define ORVTYPE_IMAGE 10
#define ORVTYPE_PIXEL 11
#define ORVTYPE_IMAGESET 14
#define ORVTYPE_PAGEMGR 15
#define ORVTYPE_DYNAMICMGR 16
#define ORVTYPE_FIXEDMGR 17
#define ORVTYPE_IMAGEMGR 18
#define ORVTYPE_LOGICMGR 19
#define ORVTYPE_PALMGR 20
#define ORVTYPE_PAL 21
#define ORVTYPE_PROG 22
#define ORVTYPE_WORLDMGR 25
#define ORVTYPE_PLANE 26
#define ORVTYPE_MULTISPRITE 27
