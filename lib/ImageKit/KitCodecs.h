// The kit's decoders and encoders by format, each filling or reading a CKitImage. Every
// decoder checks the sizes it reads against what the data really holds and leaves the
// image invalid when it fails. Stateless; any thread.
#pragma once

#include "lib/ImageKit/CKitImage.h"

bool KitDecodePng(CKitImage& image, const BYTE* pData, DWORD dwSize);
bool KitDecodeJpeg(CKitImage& image, const BYTE* pData, DWORD dwSize);
bool KitDecodeJp2(CKitImage& image, const BYTE* pData, DWORD dwSize);
bool KitDecodeTga(CKitImage& image, const BYTE* pData, DWORD dwSize);
bool KitDecodePcx(CKitImage& image, const BYTE* pData, DWORD dwSize);

bool KitEncodePng(const CKitImage& image, CArray<BYTE>& out, bool bFilterUp);
bool KitEncodeJpeg(const CKitImage& image, CArray<BYTE>& out, int nQuality);
