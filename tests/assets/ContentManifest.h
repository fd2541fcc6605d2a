// The content manifest (assets/MANIFEST.txt) read and checked against opened archives: which
// listed entries are missing, and where each image frame lies. Test support; main thread.
#pragma once

#include <string>
#include <vector>

class CRezDir;
class CRezItm;
class CRezMgr;
class CZorInfo;

struct ManifestEntry
{
    int nLine = 0;
    bool bPending = false;
    bool bUnused = false;   // loaded only by code the game never calls: not checked
    std::string strKind;    // archive, image, sound, music, ani, info, key, text, font, dir, screen, file,
                            // item, caption
    std::string strName;
    std::string strDetail;  // frames of an image, the parameter of a key
    std::string strLoader;
};

struct ManifestFrame
{
    int nFrame = 0;
    int nWidth = 0;   // 0 when the manifest gives no size
    int nHeight = 0;
};

// False with "line N: message" for a line that is not an entry.
bool ParseManifest(const std::string& strText, std::vector<ManifestEntry>& entries, std::string& strError);
// "1-4@120x44;11@10x30" or "1,3" (no sizes); false when malformed.
bool ParseManifestFrames(const std::string& strDetail, std::vector<ManifestFrame>& frames);
// The archive folder of a named set of one kind: ("GAME_BUTTONS_OK", "IMAGES") gives
// "GAME\IMAGES\BUTTONS\OK"; a name without "_" gives "GAME\IMAGES".
std::string ManifestSetPath(const std::string& strName, const char* pszKindFolder);
// The first image item of the folder whose name's first digit run is the frame, or null.
CRezItm* FindImageFrame(CRezDir* pDir, int nFrame);

// Checks entries against the archives (pRezMgr, may be null when none opened), the info
// files loaded from them (pInfo) and the resources folder. Returns "" when the entry is there,
// else what is missing.
std::string CheckManifestEntry(const ManifestEntry& entry, CRezMgr* pRezMgr, CZorInfo* pInfo,
                               const std::string& strResources);
