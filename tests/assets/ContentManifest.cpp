// Reading and checking of the content manifest.
#include "ContentManifest.h"

#include "data/CZorInfo.h"
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>

namespace
{
// Strips blanks, tabs and carriage returns from both ends, so a CRLF line reads like an LF one. An
// all-blank string gives an empty string.
std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// True when the type code equals the code of one of the listed image extensions.
bool IsImageType(DWORD dwType)
{
    for (const char* p : {"PNG", "BMP", "PCX", "RID", "PID", "JPG", "JP2", "TGA", "ZIM"})
        if (dwType == CRezMgr::StringToType(p))
            return true;
    return false;
}

// Parses the number that starts at the name's first digit: "FRAME12A" gives 12. A name without
// digits gives 0, so it matches frame 0.
int FrameNumber(const char* pszName)
{
    while (*pszName && (*pszName < '0' || *pszName > '9'))
        pszName++;
    return atoi(pszName);
}

bool ParseInt(const std::string& s, int& n)
{
    // Only 1 to 6 decimal digits are accepted, so no sign, blank or overflow reaches atoi and the
    // value stays at most 999999.
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    n = atoi(s.c_str());
    return true;
}
} // namespace

// Each line that is neither blank nor a comment reads "[pending|unused] kind name [detail] |
// loader". Entries are appended in order. Parsing stops at the first bad line and puts its number
// in strError, and the entries before it stay appended.
bool ParseManifest(const std::string& strText, std::vector<ManifestEntry>& entries, std::string& strError)
{
    static const char* const kKinds[] = {"archive", "image", "sound",  "music", "ani",  "info",   "key",
                                         "text",    "font",  "dir",    "screen", "file", "item", "caption"};
    std::istringstream in(strText);
    std::string strLine;
    int nLine = 0;
    while (std::getline(in, strLine))
    {
        nLine++;
        std::string s = Trim(strLine);
        if (s.empty() || s[0] == '#')
            continue;
        size_t nBar = s.find('|');
        ManifestEntry e;
        e.nLine = nLine;
        // A bar must be present, and the loader text after it must not be empty.
        if (nBar == std::string::npos || Trim(s.substr(nBar + 1)).empty())
        {
            strError = "line " + std::to_string(nLine) + ": no '| what loads it'";
            return false;
        }
        e.strLoader = Trim(s.substr(nBar + 1));
        std::istringstream words(s.substr(0, nBar));
        words >> e.strKind;
        // Either prefix may come several times and in any order; each sets its flag, and the next
        // word is then read as the kind.
        while (e.strKind == "pending" || e.strKind == "unused")
        {
            (e.strKind == "pending" ? e.bPending : e.bUnused) = true;
            words >> e.strKind;
        }
        bool bKnown = false;
        for (const char* k : kKinds)
            bKnown |= e.strKind == k;
        if (!bKnown)
        {
            strError = "line " + std::to_string(nLine) + ": unknown kind '" + e.strKind + "'";
            return false;
        }
        std::string strRest;
        std::getline(words, strRest);
        strRest = Trim(strRest);
        // Font names hold blanks; every other kind is a name and an optional detail.
        if (e.strKind == "font")
            e.strName = strRest;
        else
        {
            // For "image CITY_GATE 0-4@32x32" the name is "CITY_GATE" and the detail "0-4@32x32".
            size_t nSpace = strRest.find_first_of(" \t");
            e.strName = strRest.substr(0, nSpace);
            e.strDetail = nSpace == std::string::npos ? "" : Trim(strRest.substr(nSpace));
        }
        std::vector<ManifestFrame> frames;
        // An image needs a detail that ParseManifestFrames accepts, and a key needs a detail;
        // every kind needs a name.
        if (e.strName.empty() || (e.strKind == "image" && !ParseManifestFrames(e.strDetail, frames)) ||
            (e.strKind == "key" && e.strDetail.empty()))
        {
            strError = "line " + std::to_string(nLine) + ": incomplete " + e.strKind + " entry";
            return false;
        }
        entries.push_back(e);
    }
    return true;
}

// The detail is groups separated by ';'. Each group is a comma list of frames or first-last
// ranges, with an optional "@WxH" size for all of them. "1-3,7@16x8" gives frames 1, 2, 3 and 7 at
// 16 by 8, and a group without '@' gets size 0 by 0. Any bad range or size, or a zero width or
// height, refuses the whole detail.
bool ParseManifestFrames(const std::string& strDetail, std::vector<ManifestFrame>& frames)
{
    frames.clear();
    std::istringstream groups(strDetail);
    std::string strGroup;
    while (std::getline(groups, strGroup, ';'))
    {
        int nWidth = 0, nHeight = 0;
        size_t nAt = strGroup.find('@');
        if (nAt != std::string::npos)
        {
            std::string strSize = strGroup.substr(nAt + 1);
            size_t nX = strSize.find('x');
            if (nX == std::string::npos || !ParseInt(strSize.substr(0, nX), nWidth) ||
                !ParseInt(strSize.substr(nX + 1), nHeight) || nWidth == 0 || nHeight == 0)
                return false;
            // The size is cut off so that only the ranges are left for the comma split.
            strGroup.erase(nAt);
        }
        std::istringstream ranges(strGroup);
        std::string strRange;
        while (std::getline(ranges, strRange, ','))
        {
            size_t nDash = strRange.find('-');
            int nFirst = 0, nLast = 0;
            // Without a dash the same text is both first and last, so "7" is the range 7-7; "5-3"
            // is refused.
            if (!ParseInt(strRange.substr(0, nDash), nFirst) ||
                !ParseInt(nDash == std::string::npos ? strRange : strRange.substr(nDash + 1), nLast) || nLast < nFirst)
                return false;
            for (int n = nFirst; n <= nLast; ++n)
                frames.push_back({n, nWidth, nHeight});
        }
    }
    // A detail that yields no frames, such as an empty one, is refused.
    return !frames.empty();
}

// The part before the first underscore is the top folder, then comes the kind folder, then the
// rest with each underscore turned into a backslash: "CITY_GATE_A" with "IMAGES" gives
// "CITY\IMAGES\GATE\A". A name without an underscore gives just "CITY\IMAGES".
std::string ManifestSetPath(const std::string& strName, const char* pszKindFolder)
{
    size_t nUnder = strName.find('_');
    std::string strPath = strName.substr(0, nUnder) + "\\" + pszKindFolder;
    if (nUnder != std::string::npos)
    {
        std::string strRest = strName.substr(nUnder + 1);
        for (char& c : strRest)
            if (c == '_')
                c = '\\';
        strPath += "\\" + strRest;
    }
    return strPath;
}

// Looks only at image types and returns the first item whose FrameNumber equals nFrame, so when
// several items match, the first one met wins.
CRezItm* FindImageFrame(CRezDir* pDir, int nFrame)
{
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        if (!IsImageType(pType->GetType()))
            continue;
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
            if (FrameNumber(pItem->GetName()) == nFrame)
                return pItem;
    }
    return nullptr;
}

// Returns an empty string when the entry's content is present, otherwise a short reason. Archive
// and file entries are checked on disk at strResources followed directly by the name, so
// strResources must end with its separator. Key, text, caption and font entries need pInfo; the
// other kinds need pRezMgr.
std::string CheckManifestEntry(const ManifestEntry& e, CRezMgr* pRezMgr, CZorInfo* pInfo,
                               const std::string& strResources)
{
    struct stat st;
    if (e.strKind == "archive")
        return stat((strResources + e.strName + ".REZ").c_str(), &st) == 0 ? "" : "no " + e.strName + ".REZ";
    if (e.strKind == "file")
        return stat((strResources + e.strName).c_str(), &st) == 0 ? "" : "no file " + e.strName;
    // Fonts also need pRezMgr, because the font's file must be an archive item.
    if (e.strKind == "key" || e.strKind == "text" || e.strKind == "caption" || e.strKind == "font")
    {
        if (!pInfo)
            return "no info files";
        if (e.strKind == "key")
        {
            CZorInfoType* pType = pInfo->FindType(e.strName.c_str());
            // Passes when any element of the named type has the parameter the detail names.
            for (CZorInfoElem* p = pType ? pType->GetFirstElement() : nullptr; p; p = p->Next())
                if (p->FindParam(e.strDetail.c_str()))
                    return "";
            return "no '" + e.strDetail + "' in an element of type '" + e.strName + "'";
        }
        if (e.strKind == "text" || e.strKind == "caption")
        {
            // A text entry looks for a string element and a caption for a text element, each by id
            // and with a val.
            const char* pszType = e.strKind == "text" ? "string" : "text";
            return pInfo->GetString(pszType, "id", e.strName.c_str(), "val", nullptr, true)
                       ? ""
                       : std::string("no ") + pszType + " element with that id and a val";
        }
        const char* pszFile = pInfo->GetString("font", "name", e.strName.c_str(), "file", nullptr, true);
        if (!pszFile)
            return "no font element of that name with a file";
        if (!pRezMgr || !pRezMgr->GetItemFromPath(pszFile))
            return std::string("its file ") + pszFile + " is not in the archive";
        return "";
    }
    if (!pRezMgr)
        return "no archive";
    if (e.strKind == "dir" || e.strKind == "info" || e.strKind == "item")
    {
        bool bFound = e.strKind == "dir" ? pRezMgr->GetDirFromPath(e.strName.c_str()) != nullptr
                                         : pRezMgr->GetItemFromPath(e.strName.c_str()) != nullptr;
        return bFound ? "" : "not in the archive";
    }
    if (e.strKind == "screen")
    {
        // A screen background: STATE\SCREENS\NAME in one of the types the background
        // loader tries.
        size_t nSep = e.strName.find('\\');
        if (nSep == std::string::npos)
            return "a screen is STATE\\NAME";
        // Only the first backslash is used, so "MENU\SUB\MAIN" becomes "MENU\SCREENS\SUB\MAIN".
        std::string strPath = e.strName.substr(0, nSep) + "\\SCREENS" + e.strName.substr(nSep);
        for (const char* pszType : {"PCX", "JPG", "PNG", "JP2", "ZIM"})
            if (pRezMgr->GetItemFromPathAndType(strPath.c_str(), CRezMgr::StringToType(pszType)))
                return "";
        return "no picture " + strPath;
    }
    if (e.strKind == "music")
    {
        bool bFound = pRezMgr->GetItemFromPathAndType(e.strName.c_str(), CRezMgr::StringToType("WAV")) ||
                      pRezMgr->GetItemFromPathAndType(e.strName.c_str(), CRezMgr::StringToType("OGG"));
        return bFound ? "" : "no WAV or OGG item at that path";
    }
    if (e.strKind == "sound" || e.strKind == "ani")
    {
        // The last path component is the item and the rest is the folder: the sound "TOWN_BELL" is
        // item "BELL" in "TOWN\SOUNDS".
        std::string strPath = ManifestSetPath(e.strName, e.strKind == "sound" ? "SOUNDS" : "ANIS");
        size_t nLast = strPath.rfind('\\');
        CRezDir* pDir = pRezMgr->GetDirFromPath(strPath.substr(0, nLast).c_str());
        std::string strItem = strPath.substr(nLast + 1);
        if (!pDir)
            return "no folder " + strPath.substr(0, nLast);
        for (const char* pszType : {"WAV", "OGG", "ANI"})
        {
            // Sounds accept WAV or OGG items; animations accept only ANI.
            bool bWanted = e.strKind == "ani" ? !strcmp(pszType, "ANI") : strcmp(pszType, "ANI") != 0;
            if (bWanted && pDir->GetItem(strItem.c_str(), CRezMgr::StringToType(pszType)))
                return "";
        }
        return "no item " + strPath;
    }
    // image
    std::string strPath = ManifestSetPath(e.strName, "IMAGES");
    // An image entry names a folder, not an item. Each listed frame must be some image item in it,
    // and all missing frames are reported together, as in "no frame 2, 5 in CITY\IMAGES".
    CRezDir* pDir = pRezMgr->GetDirFromPath(strPath.c_str());
    if (!pDir)
        return "no folder " + strPath;
    std::vector<ManifestFrame> frames;
    ParseManifestFrames(e.strDetail, frames);
    std::string strMissing;
    for (const ManifestFrame& f : frames)
        if (!FindImageFrame(pDir, f.nFrame))
            strMissing += (strMissing.empty() ? "no frame " : ", ") + std::to_string(f.nFrame);
    return strMissing.empty() ? "" : strMissing + " in " + strPath;
}
