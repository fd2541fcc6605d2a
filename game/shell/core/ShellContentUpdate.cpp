// The shell's link to the content-update client.
#include "game/shell/core/ShellContentUpdate.h"

#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/player/ShellOptions.h"
#include "online/CZorServiceSettings.h"

// Fills the client's setup from the global post queue, the service settings' content address and
// the shell's texts; the setup is a local that ends with this function, while the texts it points
// at are globals.
void SetUpContentUpdater()
{
    ContentUpdateSetup setup = {&g_ServerPost,
                                g_ServiceSettings.GetContentAddress(),
                                g_szAppGuid,
                                g_szVersion,
                                g_szLanguage,
                                g_BuildParams.m_szRegion,
                                g_BuildParams.m_szVersionSuffix,
                                g_szChannelId};
    g_ContentUpdater.SetSetup(&setup);
}
