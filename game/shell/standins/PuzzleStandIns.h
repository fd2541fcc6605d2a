// Stand-ins for what the shell uses of the puzzle content until that subsystem lands: the
// image-effect script runs nothing, and the download's once-per-run flag. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CKitImage;
class CZorText;

// Set by the download box when it starts; the title's new-game decision offers the
// download at most once per run.
extern bool g_bDownloadDoneThisRun;

// Runs an image-effect script; the stand-in runs none and returns -1.
int ZimRunScript(void* pContext, const BYTE* pData, DWORD dwSize, CKitImage* pImage, int nImageType, int nBits,
                 CZorText* pText, void* pUnused);
