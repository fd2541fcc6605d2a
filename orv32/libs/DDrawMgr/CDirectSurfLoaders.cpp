// CDirectSurf: the image loaders and the BMP writer. No decoder is built in yet: every
// loader reports failure and leaves the surface as it was, so that the dispatch, the
// display manager's factories and their callers already take their failure paths.
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

int CDirectSurf::CreateFromBmpMemory(CDirectDrawMgr*, const BYTE*, DWORD, DWORD) { return 0; }
int CDirectSurf::CreateFromBmpFile(CDirectDrawMgr*, const char*, DWORD) { return 0; }
int CDirectSurf::LoadBmpFromMemory(CDirectDrawMgr*, const BYTE*) { return 0; }
int CDirectSurf::LoadBmpFromFile(CDirectDrawMgr*, const char*) { return 0; }

int CDirectSurf::CreateFromPcxMemory(CDirectDrawMgr*, const BYTE*, DWORD, DWORD) { return 0; }
int CDirectSurf::CreateFromPcxFile(CDirectDrawMgr*, const char*, DWORD) { return 0; }
int CDirectSurf::LoadPcxFromMemory(CDirectDrawMgr*, const BYTE*, DWORD) { return 0; }
int CDirectSurf::LoadPcxFromFile(CDirectDrawMgr*, const char*) { return 0; }

int CDirectSurf::CreateFromPidMemory(CDirectDrawMgr*, const BYTE*, DWORD, DWORD, DWORD) { return 0; }
int CDirectSurf::CreateFromPidFile(CDirectDrawMgr*, const char*, DWORD, DWORD) { return 0; }
int CDirectSurf::LoadPidFromMemory(CDirectDrawMgr*, const BYTE*, DWORD, DWORD) { return 0; }
int CDirectSurf::LoadPidFromFile(CDirectDrawMgr*, const char*, DWORD) { return 0; }

int CDirectSurf::CreateFromJpgMemory(CDirectDrawMgr*, const BYTE*, DWORD, DWORD, int) { return 0; }
int CDirectSurf::CreateFromJpgFile(CDirectDrawMgr*, const char*, DWORD, int) { return 0; }
int CDirectSurf::LoadJpgFromMemory(CDirectDrawMgr*, const BYTE*, DWORD, int) { return 0; }
int CDirectSurf::LoadJpgFromFile(CDirectDrawMgr*, const char*, int) { return 0; }

int CDirectSurf::CreateFromPngMemory(CDirectDrawMgr*, const BYTE*, DWORD, DWORD, int) { return 0; }
int CDirectSurf::CreateFromPngFile(CDirectDrawMgr*, const char*, DWORD, int) { return 0; }
int CDirectSurf::LoadPngFromMemory(CDirectDrawMgr*, const BYTE*, DWORD, int) { return 0; }
int CDirectSurf::LoadPngFromFile(CDirectDrawMgr*, const char*, int) { return 0; }

int CDirectSurf::CreateFromJp2Memory(CDirectDrawMgr*, const BYTE*, DWORD, DWORD) { return 0; }
int CDirectSurf::CreateFromJp2File(CDirectDrawMgr*, const char*, DWORD) { return 0; }
int CDirectSurf::LoadJp2FromMemory(CDirectDrawMgr*, const BYTE*, DWORD) { return 0; }
int CDirectSurf::LoadJp2FromFile(CDirectDrawMgr*, const char*) { return 0; }

int CDirectSurf::CreateFromTgaMemory(CDirectDrawMgr*, const BYTE*, DWORD, DWORD) { return 0; }
int CDirectSurf::CreateFromTgaFile(CDirectDrawMgr*, const char*, DWORD) { return 0; }
int CDirectSurf::LoadTgaFromMemory(CDirectDrawMgr*, const BYTE*, DWORD) { return 0; }
int CDirectSurf::LoadTgaFromFile(CDirectDrawMgr*, const char*) { return 0; }

int CDirectSurf::CreateFromCustomMemory(CDirectDrawMgr*, const BYTE*, DWORD, DWORD) { return 0; }
int CDirectSurf::CreateFromCustomFile(CDirectDrawMgr*, const char*, DWORD) { return 0; }
int CDirectSurf::LoadCustomFromMemory(CDirectDrawMgr*, const BYTE*, DWORD) { return 0; }
int CDirectSurf::LoadCustomFromFile(CDirectDrawMgr*, const char*) { return 0; }

int CDirectSurf::CreateFromCxImage(CDirectDrawMgr*, CxImage*, DWORD, DWORD) { return 0; }
int CDirectSurf::LoadFromCxImage(CDirectDrawMgr*, CxImage*) { return 0; }

int CDirectSurf::SaveBmp(const char*, CDirectPal*, DWORD) { return 0; }
