// Whole rows of a kit image as pixels of four bytes (blue, green, red, alpha), for the
// kit's own resampling and turning: one way in and out for both depths. Any thread, one
// image at a time.
#pragma once

#include "lib/ImageKit/CKitImage.h"

// Row nRow (counted from the bottom, inside the image) as width pixels; alpha 255 without
// a plane.
void KitReadRowBgra(const CKitImage& image, DWORD nRow, BYTE* pOut);
// Writes width pixels into row nRow: the colours (the nearest palette entry at 8 bits) and,
// when the image has a plane, the alphas.
void KitWriteRowBgra(CKitImage& image, DWORD nRow, const BYTE* pIn);
