// The image-effect script behind the "ZIM" image type: a text ("ZIM 1.0" and one command a
// line) that builds a picture in a kit image, starting from a blank canvas or an image
// file and then recolouring, turning, scaling and masking it. One run at a time, on the
// main thread: the image files it reads share one load buffer.
#pragma once

#include "platform/WinTypes.h"

class CKitImage;
class CZorRez;
class CZorText;

// Results of ZimRunScript below 0.
const int kZimErrScript = -1;      // no script, 7 bytes or less, no "ZIM " header, nothing after it
const int kZimErrVersion = -2;     // a version other than "1.0"
const int kZimErrSecondStart = -3; // a second "startsize" or "startimage"
const int kZimErrNotStarted = -4;  // another command before the picture was started
const int kZimErrStartSize = -5;   // "startsize" failed
const int kZimErrStartImage = -6;  // "startimage" failed
const int kZimErrUnknown = -7;     // a keyword that is no command

// The largest picture a script may make: each side at most kZimMaxSide and width x height
// x 4 bytes at most kZimMaxImageBytes. Commands that would pass it fail.
const int64_t kZimMaxSide = 8192;
const int64_t kZimMaxImageBytes = 64 << 20;
// Whether a picture of that size stays within those limits (0 x 0 does).
bool ZimSizeAllowed(int64_t nWidth, int64_t nHeight);

// The type tag and depth of the pictures that Zim items become.
const int kZimImageType = 7;
const int kZimBits = 24;

// Runs the script on the caller's image. The first command must be "startsize" (a new
// picture of nBits bits per pixel with the type tag nImageType) or "startimage" (a copy of
// an image file read through pRez). pRez may be null (every file read then fails); pText is
// for the text commands. Returns the number of commands run (failed ones included) or one
// of the kZimErr codes; a negative result stops the run, the image keeping what the
// commands before made of it. A null image gives kZimErrScript.
int ZimRunScript(CZorRez* pRez, const BYTE* pData, DWORD dwSize, CKitImage* pImage, int nImageType, int nBits,
                 CZorText* pText);

// A Zim item for the image loaders: runs the script with kZimImageType and kZimBits. True
// when it ran (a result of 0 or more) and made a picture of at least 1 x 1, which is then
// raised to 24 bits (a palette picture that "startimage" copied); false otherwise, also
// when a script ends without pixels.
bool ZimDecodeImage(CZorRez* pRez, const BYTE* pData, DWORD dwSize, CKitImage* pImage, CZorText* pText);
