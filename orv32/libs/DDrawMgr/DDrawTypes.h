// The DirectDraw-style records, flags and result codes that the surface layer and the
// display back end exchange. Plain data only. The records keep their 32-bit published
// sizes (checked below); on a 64-bit host the surface pointer of DDSURFACEDESC takes
// the reserved word in front of it, so that the record stays 108 bytes.
#pragma once

#include "platform/CRect.h"
#include "platform/WinTypes.h"

#include <cstddef>

class IDirectDraw;
class IDirectDrawSurface;
class IDirectDrawPalette;

typedef IDirectDraw* LPDIRECTDRAW;
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;
typedef IDirectDrawPalette* LPDIRECTDRAWPALETTE;

// ---- Result codes -------------------------------------------------------------------
#define DD_OK 0
#define DDERR_GENERIC (-1)
#define DDERR_UNSUPPORTED (-3)
#define DDERR_INVALIDCAPS (-100)
#define DDERR_OUTOFMEMORY (-108)
#define DDERR_INVALIDMODE (-120)
#define DDERR_INVALIDOBJECT (-130)
#define DDERR_INVALIDPIXELFORMAT (-145)
#define DDERR_INVALIDRECT (-150)
#define DDERR_LOCKEDSURFACES (-160)
#define DDERR_NO3D (-170)
#define DDERR_NOALPHAHW (-180)
#define DDERR_NOCOLORCONVHW (-210)
#define DDERR_NOCOOPERATIVELEVELSET (-212)
#define DDERR_NOEXCLUSIVEMODE (-225)
#define DDERR_NOGDI (-240)
#define DDERR_NOMIRRORHW (-250)
#define DDERR_NOTFOUND (-255)
#define DDERR_NOOVERLAYHW (-260)
#define DDERR_NORASTEROPHW (-280)
#define DDERR_NOROTATEHW (-290)
#define DDERR_NOSTRETCHHW (-310)
#define DDERR_NOT8BITCOLOR (-320)
#define DDERR_NOTEXTUREHW (-330)
#define DDERR_NOVSYNCHW (-335)
#define DDERR_NOZBUFFERHW (-340)
#define DDERR_OUTOFCAPS (-360)
#define DDERR_OUTOFVIDEOMEMORY (-380)
#define DDERR_PALETTEBUSY (-387)
#define DDERR_SURFACEBUSY (-430)
#define DDERR_SURFACEISOBSCURED (-440)
#define DDERR_SURFACELOST (-450)
#define DDERR_SURFACENOTATTACHED (-460)
#define DDERR_TOOBIGSIZE (-480)
#define DDERR_TOOBIGWIDTH (-490)
#define DDERR_VERTICALBLANKINPROGRESS (-537)
#define DDERR_WASTILLDRAWING (-540)
#define DDERR_XALIGN (-560)
#define DDERR_DIRECTDRAWALREADYCREATED (-562)
#define DDERR_NODIRECTDRAWHW (-563)
#define DDERR_PRIMARYSURFACEALREADYEXISTS (-564)
#define DDERR_HWNDSUBCLASSED (-570)
#define DDERR_HWNDALREADYSET (-571)
#define DDERR_NOPALETTEHW (-573)
#define DDERR_EXCLUSIVEMODEALREADYSET (-581)
#define DDERR_NOTFLIPPABLE (-582)
#define DDERR_NOTLOCKED (-584)
#define DDERR_WRONGMODE (-587)
#define DDERR_IMPLICITLYCREATED (-588)

// ---- Surface description flags (DDSURFACEDESC::dwFlags) ------------------------------
#define DDSD_CAPS 0x1
#define DDSD_HEIGHT 0x2
#define DDSD_WIDTH 0x4
#define DDSD_PITCH 0x8
#define DDSD_BACKBUFFERCOUNT 0x20
#define DDSD_ZBUFFERBITDEPTH 0x40
#define DDSD_ALPHABITDEPTH 0x80
#define DDSD_LPSURFACE 0x800
#define DDSD_PIXELFORMAT 0x1000
#define DDSD_REFRESHRATE 0x40000

// ---- Surface capability bits (DDSCAPS::dwCaps) --------------------------------------
#define DDSCAPS_3DDEVICE 0x1 // a render target of its own
#define DDSCAPS_ALPHA 0x2
#define DDSCAPS_BACKBUFFER 0x4
#define DDSCAPS_COMPLEX 0x8
#define DDSCAPS_FLIP 0x10
#define DDSCAPS_FRONTBUFFER 0x20
#define DDSCAPS_OFFSCREENPLAIN 0x40
#define DDSCAPS_OVERLAY 0x80
#define DDSCAPS_PALETTE 0x100
#define DDSCAPS_PRIMARYSURFACE 0x200
#define DDSCAPS_SYSTEMMEMORY 0x800
#define DDSCAPS_TEXTURE 0x1000
#define DDSCAPS_VIDEOMEMORY 0x4000
#define DDSCAPS_VISIBLE 0x8000
#define DDSCAPS_ZBUFFER 0x20000

// ---- Pixel format flags -------------------------------------------------------------
#define DDPF_ALPHAPIXELS 0x1
#define DDPF_RGB 0x40

// ---- Blit flags ---------------------------------------------------------------------
#define DDBLT_ALPHADESTCONSTOVERRIDE 0x1 // the effects record's alpha constant scales the source
#define DDBLT_COLORFILL 0x400
#define DDBLT_DDFX 0x800 // the effects record's mirror bits apply
#define DDBLT_KEYSRC 0x8000
#define DDBLT_ROP 0x20000
#define DDBLT_WAIT 0x1000000

#define DDBLTFAST_SRCCOLORKEY 0x1
#define DDBLTFAST_WAIT 0x10

#define DDBLTFX_MIRRORLEFTRIGHT 0x2
#define DDBLTFX_MIRRORUPDOWN 0x4

#define DDROP_BLACKNESS 0x42
#define DDROP_WHITENESS 0xFF0062

#define DDLOCK_WAIT 0x1
#define DDLOCK_NOSYSLOCK 0x800
// Our own: the locker writes only pixels of alpha 255, so the surface keeps its opaque
// mark through the lock (a lock without it drops the mark).
#define DDLOCK_OPAQUEWRITES 0x40000000

#define DDCKEY_DESTBLT 0x2
#define DDCKEY_SRCBLT 0x8

#define DDFLIP_WAIT 0x1
#define DDGFS_ISFLIPDONE 0x2

// ---- Cooperative level --------------------------------------------------------------
#define DDSCL_FULLSCREEN 0x1
#define DDSCL_NORMAL 0x8
#define DDSCL_EXCLUSIVE 0x10

#define DDWAITVB_BLOCKBEGIN 0x1

// Device capability bits reported by IDirectDraw::GetCaps.
#define DDCAPS_BACKEND_CAPS 0x64420640

// Enumeration answers.
#define DDENUMRET_CANCEL 0
#define DDENUMRET_OK 1

// ---- Records ------------------------------------------------------------------------
#pragma pack(push, 4)

struct DDCOLORKEY
{
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDSCAPS
{
    DWORD dwCaps;
};

struct DDPIXELFORMAT
{
    DWORD dwSize; // 32
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

struct DDSURFACEDESC
{
    DWORD dwSize; // 108
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    union
    {
        DWORD dwZBufferBitDepth;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    void* lpSurface; // first pixel (of the locked rectangle); valid while locked
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};

struct DDBLTFX
{
    DWORD dwSize; // 100
    DWORD dwDDFX; // DDBLTFX_MIRROR* with DDBLT_DDFX
    DWORD dwROP;  // DDROP_* with DDBLT_ROP
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    DWORD dwZDestConst;
    DWORD dwZSrcConstBitDepth;
    DWORD dwZSrcConst;
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    DWORD dwAlphaDestConst; // 0..255 with DDBLT_ALPHADESTCONSTOVERRIDE
    DWORD dwAlphaSrcConstBitDepth;
    DWORD dwAlphaSrcConst;
    DWORD dwFillColor; // with DDBLT_COLORFILL
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
};

struct DDCAPS
{
    DWORD dwSize; // 316
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCKeyCaps;
    DWORD dwFXCaps;
    DWORD dwFXAlphaCaps;
    DWORD dwPalCaps;
    DWORD dwSVCaps;
    DWORD dwOther[71]; // the remaining capability words, unused on this back end
};

#pragma pack(pop)

static_assert(sizeof(DDCOLORKEY) == 8, "DDCOLORKEY layout");
static_assert(sizeof(DDPIXELFORMAT) == 32, "DDPIXELFORMAT layout");
static_assert(sizeof(DDSURFACEDESC) == 108, "DDSURFACEDESC layout");
static_assert(sizeof(DDBLTFX) == 100, "DDBLTFX layout");
static_assert(sizeof(DDCAPS) == 316, "DDCAPS layout");
static_assert(offsetof(DDSURFACEDESC, ddpfPixelFormat) == 72, "DDSURFACEDESC layout");
static_assert(offsetof(DDSURFACEDESC, ddsCaps) == 104, "DDSURFACEDESC layout");
static_assert(offsetof(DDSURFACEDESC, ddckCKSrcBlt) == 64, "DDSURFACEDESC layout");
static_assert(offsetof(DDBLTFX, dwROP) == 8, "DDBLTFX layout");
static_assert(offsetof(DDBLTFX, dwAlphaDestConst) == 68, "DDBLTFX layout");
static_assert(offsetof(DDBLTFX, dwFillColor) == 80, "DDBLTFX layout");

// Mode enumeration: called once per display mode; the answer is ignored.
typedef HRESULT (*LPDDENUMMODESCALLBACK)(DDSURFACEDESC* pDesc, void* pContext);
// Attached-surface enumeration: called once per attached surface.
typedef HRESULT (*LPDDENUMSURFACESCALLBACK)(IDirectDrawSurface* pSurface, DDSURFACEDESC* pDesc,
                                            void* pContext);
