// Helpers shared by the host's file-system code: errno to status codes, path joining
// and splitting, and filling the records from stat. Internal to platform/host/.
#pragma once

#include <string>
#include <sys/stat.h>

#include "platform/FileSpec.h"

// The status code for an errno value. ENOENT gives kFsErrItemMissing.
short FsStatusFromErrno(int nErr);

// The folder that holds the item at strPath, without a trailing "/": the text before the
// last "/"; "/" for an item at the root and for the root itself; "." for a bare name.
std::string FsParentFolder(const std::string& strPath);

// Folder path (ending in "/") and name of an absolute path without a trailing "/".
// The root gives { "/", "" }.
void FsSplit(const std::string& strPath, std::string& strFolder, std::string& strName);

// strFolder (absolute, no trailing "/" but for the root) and an item name in it.
std::string FsJoin(const std::string& strFolder, const std::string& strName);

// The path an item of spec has (folder + name; the folder itself for an empty name).
std::string FsSpecPath(const FSSpec& spec);

// Fills a spec from folder and name; false when they do not fit the record.
bool FsFillSpec(FSSpec* spec, uint64_t nVolume, const std::string& strFolder, const std::string& strName);

// Fills a reference from an absolute path; false when it does not fit.
bool FsFillRef(FSRef* ref, uint64_t nVolume, const std::string& strPath);

// The absolute, canonical path of an existing item (symbolic links in its folders
// resolved, the item itself kept as named). Returns 0 or a status.
short FsCanonical(const std::string& strPath, std::string& strOut, struct stat* pStat);

// Catalog information from stat results.
void FsFillCatalog(CInfoPBRec* rec, const struct stat& st);

// A plain item name: not empty, no "/", not "." or "..", shorter than kFsNameSize.
bool FsIsPlainName(const std::string& strName);
