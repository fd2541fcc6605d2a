// Where the program finds its resources and keeps its data: the resources folder
// ("resources/" beside the executable, or "../share/quorvel/" for an installed build) and
// the data folder ($XDG_DATA_HOME/Quorvel/, default ~/.local/share/Quorvel/). Tests set
// either to a folder of their own. Paths end in "/". Safe from any thread.
#pragma once

#include "platform/CString.h"

class CHostFolders
{
public:
    // The resources folder; empty when neither default exists and none was set.
    static CString GetResourcesFolder();
    // Replaces the resources folder ("/" is appended when missing); null restores the default.
    static void SetResourcesFolder(const char* pszPath);

    // The data folder, created (with its parents) when missing; empty when it cannot be made.
    static CString GetDataFolder();
    // Replaces the data folder ("/" is appended when missing); null restores the default.
    static void SetDataFolder(const char* pszPath);

    // The executable's own folder; a test may point it elsewhere (null restores it).
    static CString GetExecutableFolder();
    static void SetExecutableFolder(const char* pszPath);

    // The folder for temporary files: $TMPDIR, else "/tmp/".
    static CString GetTempFolder();
};
