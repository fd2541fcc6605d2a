// rezpack: writes a REZ archive from a folder tree, or lists the contents of an archive.
//   rezpack pack [-w] [-t title] [-T time] <folder> <archive>
//       files become items (extension = type), folders become directories;
//       -w stores the load-whole-directory flag, -T gives every entry that time.
//   rezpack list <archive>
//       one line per item: path, type, size and time, read back through the archive manager.
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"
#include "tools/rezpack/CRezWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
int Usage()
{
    fprintf(stderr,
            "usage: rezpack pack [-w] [-t title] [-T time] <folder> <archive>\n"
            "       rezpack list <archive>\n");
    return 2;
}

void ListDir(CRezDir* pDir, const std::string& strPath, unsigned& nItems)
{
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        char szExt[5];
        CRezMgr::TypeToString(pType->GetType(), szExt);
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
        {
            printf("%s%s.%s\t%s\t%u\t%u\n", strPath.c_str(), pItem->GetName(), szExt, szExt,
                   pItem->GetSize(), pItem->GetTime());
            nItems++;
        }
    }
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
    {
        printf("%s%s\\\t<dir>\n", strPath.c_str(), pSub->GetName());
        ListDir(pSub, strPath + pSub->GetName() + "\\", nItems);
    }
}

int List(const char* pszArchive)
{
    CRezMgr rezMgr;
    std::string strPath = pszArchive;
    if (strPath.find('/') == std::string::npos)
        strPath = "./" + strPath;  // a bare name would be looked up among the resources
    if (!rezMgr.Open(strPath.c_str(), TRUE, FALSE) || !rezMgr.GetRootDir())
    {
        fprintf(stderr, "rezpack: %s is not a readable archive\n", pszArchive);
        if (rezMgr.IsOpen())
            rezMgr.Close();
        return 1;
    }
    printf("title\t%s\nload whole directory\t%u\n", rezMgr.GetTitle(), rezMgr.GetLoadWholeDir());
    unsigned nItems = 0;
    ListDir(rezMgr.GetRootDir(), "\\", nItems);
    printf("%u items\n", nItems);
    rezMgr.Close();
    return 0;
}

int Pack(int argc, char** argv)
{
    CRezWriter writer;
    std::vector<const char*> args;
    for (int i = 0; i < argc; i++)
    {
        if (!strcmp(argv[i], "-w"))
            writer.SetLoadWholeDir(true);
        else if (!strcmp(argv[i], "-t") && i + 1 < argc)
            writer.SetTitle(argv[++i]);
        else if (!strcmp(argv[i], "-T") && i + 1 < argc)
            writer.SetTime((DWORD)strtoul(argv[++i], nullptr, 10));
        else if (argv[i][0] == '-')
            return Usage();
        else
            args.push_back(argv[i]);
    }
    if (args.size() != 2)
        return Usage();
    std::string strError;
    std::vector<std::string> warnings;
    if (!writer.AddFolder(args[0], "", strError, &warnings))
    {
        fprintf(stderr, "rezpack: %s\n", strError.c_str());
        return 1;
    }
    for (const std::string& strWarning : warnings)
        fprintf(stderr, "rezpack: warning: %s\n", strWarning.c_str());
    if (!writer.WriteFile(args[1], strError))
    {
        fprintf(stderr, "rezpack: %s\n", strError.c_str());
        return 1;
    }
    return 0;
}
}

int main(int argc, char** argv)
{
    if (argc >= 2 && !strcmp(argv[1], "pack"))
        return Pack(argc - 2, argv + 2);
    if (argc == 3 && !strcmp(argv[1], "list"))
        return List(argv[2]);
    return Usage();
}
