// contentkit: the builders of the game's built-in content.
//   contentkit sound <recipe> <out.wav>     a sound effect recipe to 16-bit WAV
//   contentkit music <score> <out.ogg>      a note list to Ogg Vorbis
//   contentkit pack <list>... <out.rez>     an archive from lists of "dir<TAB>file<TAB>source"
//                                           lines (dir "" for the root), every entry stamped
//                                           with one fixed time so that builds are identical
//   contentkit sheet <archive> <font> <out.png>   the contact sheet of the archive's images
//                                           (more pages as out-2.png, out-3.png, ...)
//   contentkit screens <folder> <font> <out.png>  a sheet of the screens drawn into the
//                                           folder (every PNG there, by name), at full size
// Every failure prints one line naming the file (and the line of a bad source) and exits 1.
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"
#include "tools/content/CContactSheet.h"
#include "tools/content/CMusicScore.h"
#include "tools/content/CSoundRecipe.h"
#include "tools/content/ContentAudioFiles.h"
#include "tools/rezpack/CRezWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace content;

namespace
{
// The time every packed entry carries.
const DWORD kPackTime = 0x5F5E1000;

// Prints the message after the tool's name on stderr and returns 1, the exit code of every
// failure, so callers can return its result straight up to main.
int Fail(const std::string& strMessage)
{
    fprintf(stderr, "contentkit: %s\n", strMessage.c_str());
    return 1;
}

// Shared by sound and music: TSource must offer Parse(text, file, error), Render() giving 16-bit
// samples, and GetRate(). Each step stops at the first failure, and nothing is written until the
// whole sound has been rendered and encoded.
template <typename TSource>
int BuildSound(const char* pszIn, const char* pszOut, bool bOgg)
{
    std::string strText, strError;
    if (!ReadTextFile(pszIn, strText, strError))
        return Fail(strError);
    TSource source;
    if (!source.Parse(strText, pszIn, strError))
        return Fail(strError);
    std::vector<int16_t> pcm = source.Render();
    std::vector<uint8_t> data;
    // Only the Ogg encoder can fail here, and its error is prefixed with the input file; MakeWav16
    // returns its bytes directly.
    if (bOgg)
    {
        if (!MakeOggVorbis(pcm, source.GetRate(), data, strError))
            return Fail(std::string(pszIn) + ": " + strError);
    }
    else
        data = MakeWav16(pcm, source.GetRate());
    if (!WriteFileAtomic(pszOut, data, strError))
        return Fail(strError);
    return 0;
}

// Adds every entry of one list to the archive.
int AddListed(CRezWriter& writer, const char* pszList, const std::string& strText)
{
    std::istringstream in(strText);
    std::string strLine;
    // Lines are counted from 1 including blank ones, so the number in an error matches the list
    // file.
    int nLine = 0;
    while (std::getline(in, strLine))
    {
        nLine++;
        if (strLine.empty())
            continue;
        // Both tabs must be present, and the second is searched for only after a first was found.
        // Example: "gfx\tlogo.png\tbuild/logo.png" gives dir "gfx", name "logo.png" and source
        // "build/logo.png"; any further tab stays part of the source path.
        size_t nTab1 = strLine.find('\t');
        size_t nTab2 = nTab1 == std::string::npos ? nTab1 : strLine.find('\t', nTab1 + 1);
        if (nTab2 == std::string::npos)
            return Fail(SourceError(pszList, nLine, "expected dir<TAB>file<TAB>source"));
        std::string strDir = strLine.substr(0, nTab1);
        std::string strName = strLine.substr(nTab1 + 1, nTab2 - nTab1 - 1);
        std::string strSource = strLine.substr(nTab2 + 1);
        // The source is read in 64 KiB chunks. A file that cannot be opened and a zero-length one
        // fail alike, so an empty entry never reaches the archive.
        FILE* f = fopen(strSource.c_str(), "rb");
        std::vector<uint8_t> data;
        if (f)
        {
            uint8_t buf[65536];
            size_t n;
            while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
                data.insert(data.end(), buf, buf + n);
            fclose(f);
        }
        if (!f || data.empty())
            return Fail(strSource + ": missing or empty; nothing is packed");
        // When AddFile rejects the entry, the message names the list line and the dir/name pair.
        if (!writer.AddFile(strDir.c_str(), strName.c_str(), data.data(), data.size()))
            return Fail(SourceError(pszList, nLine, strDir + "/" + strName + ": a clash or an extension of more than four characters"));
    }
    return 0;
}

// ppszLists holds nLists list files, read in order; the first failing list or entry ends the run
// before anything is written.
int Pack(char** ppszLists, int nLists, const char* pszOut)
{
    CRezWriter writer;
    // Every entry gets kPackTime instead of a file time, so the same lists give byte-identical
    // archives.
    writer.SetTime(kPackTime);
    for (int i = 0; i < nLists; ++i)
    {
        const char* pszList = ppszLists[i];
        std::string strText, strError;
        if (!ReadTextFile(pszList, strText, strError))
            return Fail(strError);
        int nResult = AddListed(writer, pszList, strText);
        if (nResult != 0)
            return nResult;
    }
    std::string strError;
    // The archive goes to out.tmp and is renamed over the output only once it is complete, so a
    // failed run leaves an earlier archive in place.
    if (!writer.WriteFile((std::string(pszOut) + ".tmp").c_str(), strError))
        return Fail(std::string(pszOut) + ": " + strError);
    if (rename((std::string(pszOut) + ".tmp").c_str(), pszOut) != 0)
        return Fail(std::string(pszOut) + ": cannot be written");
    return 0;
}

// Matches a type's extension exactly against the image formats the sheet collects, so case
// matters.
bool IsImageType(const char* pszExt)
{
    for (const char* p : {"PNG", "BMP", "JPG", "TGA", "JP2", "PCX", "PID"})
        if (!strcmp(pszExt, p))
            return true;
    return false;
}

// Walks the archive depth-first, each directory's subdirectories before its own items, and builds
// names as path\item.EXT with a backslash after each directory. Every image that cannot be loaded
// or that Add rejects is named in bad, and the walk goes on.
void CollectImages(CRezDir* pDir, const std::string& strPath, CContactSheet& sheet, std::vector<std::string>& bad)
{
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
        CollectImages(pSub, strPath + pSub->GetName() + "\\", sheet, bad);
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        char szExt[5];
        // szExt holds up to four characters and the terminator.
        CRezMgr::TypeToString(pType->GetType(), szExt);
        if (!IsImageType(szExt))
            continue;
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
        {
            std::string strName = strPath + pItem->GetName() + "." + szExt;
            const BYTE* pData = (const BYTE*)pItem->Load();
            std::vector<uint8_t> data;
            if (pData)
                data.assign(pData, pData + pItem->GetSize());
            // The item's bytes were copied into data, so the sheet keeps its own data after
            // UnLoad.
            pItem->UnLoad();
            if (!pData || !sheet.Add(strName, data))
                bad.push_back(strName);
        }
    }
}

// Renders every page of the sheet: the first is the named file, the next ones take "-2",
// "-3", ... before ".png".
int WritePages(const CContactSheet& sheet, const char* pszFont, const char* pszOut)
{
    // Example: "sheets/all.png" gives "sheets/all.png", then "sheets/all-2.png" and so on; without
    // a dot the suffix is just appended, as "out-2".
    const std::string strOut = pszOut;
    const size_t nDot = strOut.rfind('.');
    const std::string strStem = nDot == std::string::npos ? strOut : strOut.substr(0, nDot);
    const std::string strExt = nDot == std::string::npos ? "" : strOut.substr(nDot);
    // At least one page is rendered, so an empty sheet still yields the output file.
    for (int nPage = 0; nPage < std::max(sheet.GetPageCount(), 1); ++nPage)
    {
        std::vector<uint8_t> png;
        std::string strError;
        if (!sheet.Render(pszFont, nPage, png, strError))
            return Fail(strError);
        const std::string strPage = nPage == 0 ? strOut : strStem + "-" + std::to_string(nPage + 1) + strExt;
        if (!WriteFileAtomic(strPage, png, strError))
            return Fail(strError);
    }
    printf("%zu images on %d pages\n", sheet.GetCount(), sheet.GetPageCount());
    return 0;
}

int Sheet(const char* pszArchive, const char* pszFont, const char* pszOut)
{
    CRezMgr rezMgr;
    std::string strPath = pszArchive;
    // A bare file name is given a "./" prefix before Open; a path containing a slash is passed as
    // it stands.
    if (strPath.find('/') == std::string::npos)
        strPath = "./" + strPath;
    if (!rezMgr.Open(strPath.c_str(), TRUE, FALSE) || !rezMgr.GetRootDir())
        return Fail(std::string(pszArchive) + ": not a readable archive");
    CContactSheet sheet;
    std::vector<std::string> bad;
    CollectImages(rezMgr.GetRootDir(), "", sheet, bad);
    rezMgr.Close();
    // Every undecodable image is reported before the exit with 1, and no page is written if any
    // image was bad.
    for (const std::string& s : bad)
        fprintf(stderr, "contentkit: %s: the image does not decode\n", s.c_str());
    if (!bad.empty())
        return 1;
    return WritePages(sheet, pszFont, pszOut);
}

int Screens(const char* pszFolder, const char* pszFont, const char* pszOut)
{
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error-code form of the iterator lets an unreadable folder be reported instead of
    // throwing. Only regular files whose extension is exactly ".png" are taken.
    for (const auto& entry : std::filesystem::directory_iterator(pszFolder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            files.push_back(entry.path());
    if (error)
        return Fail(std::string(pszFolder) + ": not a readable folder");
    // Sorting by path gives the sheet a fixed order by file name.
    std::sort(files.begin(), files.end());
    CContactSheet sheet(CContactSheet::kScreenCell, CContactSheet::kScreenColumns);
    for (const std::filesystem::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each screen is labelled with its file name minus the extension, and the first one that
        // does not decode ends the run.
        if (!sheet.Add(file.stem().string(), png))
            return Fail(file.string() + ": the image does not decode");
    }
    return WritePages(sheet, pszFont, pszOut);
}

// Exit code 2 tells a usage error apart from Fail's 1.
int Usage()
{
    fprintf(stderr,
            "usage: contentkit sound <recipe> <out.wav>\n"
            "       contentkit music <score> <out.ogg>\n"
            "       contentkit pack <list>... <out.rez>\n"
            "       contentkit sheet <archive> <font.ttf> <out.png>\n"
            "       contentkit screens <folder> <font.ttf> <out.png>\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string strCommand = argv[1];
    if (strCommand == "sound" && argc == 4)
        return BuildSound<CSoundRecipe>(argv[2], argv[3], false);
    if (strCommand == "music" && argc == 4)
        return BuildSound<CMusicScore>(argv[2], argv[3], true);
    // Needs at least one list and the output, so argv[2] to argv[argc-2] are lists. Example: "pack
    // a.txt b.txt out.rez" has argc 5, which gives two lists.
    if (strCommand == "pack" && argc >= 4)
        return Pack(argv + 2, argc - 3, argv[argc - 1]);
    if (strCommand == "sheet" && argc == 5)
        return Sheet(argv[2], argv[3], argv[4]);
    if (strCommand == "screens" && argc == 5)
        return Screens(argv[2], argv[3], argv[4]);
    // Unknown commands and wrong argument counts both end here.
    return Usage();
}
