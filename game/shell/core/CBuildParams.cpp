// The build's overrides and their defaults.
#include "game/shell/core/CBuildParams.h"

#include <cstring>

#include "game/shell/util/GameUtil.h"

const char* const kDefaultMoreGamesUrl = "";
// Used by SetDefaults and kept when the info files name no REGION.
const char* const kDefaultRegion = "northamerica";

namespace
{
// The info-file element every build key is read from.
const char* const kBuild = "BUILD";

// Cuts the text to kBuildTextSize - 1 = 1023 characters and always terminates it; strncpy alone
// leaves a text of 1024 or more characters unterminated.
void SetText(char* pszDest, const char* pszText)
{
    strncpy(pszDest, pszText, kBuildTextSize - 1);
    pszDest[kBuildTextSize - 1] = 0;
}

// The current value is first copied out as the default, so an absent key keeps what SetDefaults or
// an earlier Load left. The copy keeps the default apart from the destination that CopyInfoString
// writes.
void LoadText(char* pszDest, const char* pszKey)
{
    char szDefault[kBuildTextSize];
    SetText(szDefault, pszDest);
    CopyInfoString(pszDest, kBuildTextSize, kBuild, pszKey, szDefault);
}
} // namespace

// Run by the constructor and again by the game manager's shutdown, so each Load starts from these
// values.
void CBuildParams::SetDefaults()
{
    SetText(m_szMoreGamesUrl, kDefaultMoreGamesUrl);
    m_bMoreGamesButton = true;
    m_bZorvaneButton = false;
    m_bDoEmailCapture = false;
    m_bRedundantEmailPost = false;
    m_szEmailServer[0] = 0;
    m_szEmailFile[0] = 0;
    m_szEmailPostString[0] = 0;
    m_bSkipLogo1 = false;
    m_bDoLogo2 = false;
    m_bDoZorvaneLogoUrl = false;
    m_nMoreGamesButtonX = 0;
    m_nMoreGamesButtonY = 0;
    SetText(m_szRegistryFolder, "Software\\Zorvane\\Quorvel");
    SetText(m_szVersionSuffix, "mac.kwr");
    m_szChannelId[0] = 0;
    SetText(m_szRegion, kDefaultRegion);
    m_bDoTitleLogo2 = false;
    // The title's second logo position, used when DO_TITLE_LOGO2 turns it on.
    m_nTitleLogo2X = 673;
    m_nTitleLogo2Y = 491;
}

void CBuildParams::Load()
{
    // Every key passes its current value as the default, so Load only changes what the files name.
    // The order of the keys does not matter, since no value depends on another.
    LoadText(m_szMoreGamesUrl, "MORE_GAMES_URL");
    m_bMoreGamesButton = GetInfoBool(kBuild, "MORE_GAMES_BUTTON", m_bMoreGamesButton);
    m_bZorvaneButton = GetInfoBool(kBuild, "ZORVANE_BUTTON", m_bZorvaneButton);
    m_bDoEmailCapture = GetInfoBool(kBuild, "DO_EMAIL_CAPTURE", m_bDoEmailCapture);
    m_bRedundantEmailPost = GetInfoBool(kBuild, "REDUNDANT_EMAIL_POST", m_bRedundantEmailPost);
    LoadText(m_szEmailServer, "EMAIL_SERVER");
    LoadText(m_szEmailFile, "EMAIL_FILE");
    LoadText(m_szEmailPostString, "EMAIL_POST_STRING");
    m_bSkipLogo1 = GetInfoBool(kBuild, "SKIP_LOGO_1", m_bSkipLogo1);
    m_bDoLogo2 = GetInfoBool(kBuild, "DO_LOGO_2", m_bDoLogo2);
    m_bDoZorvaneLogoUrl = GetInfoBool(kBuild, "DO_ZORVANE_LOGO_URL", m_bDoZorvaneLogoUrl);
    m_nMoreGamesButtonX = GetInfoInt(kBuild, "MORE_GAMES_BUTTON_X", m_nMoreGamesButtonX);
    m_nMoreGamesButtonY = GetInfoInt(kBuild, "MORE_GAMES_BUTTON_Y", m_nMoreGamesButtonY);
    LoadText(m_szRegistryFolder, "REGISTRY_FOLDER");
    LoadText(m_szVersionSuffix, "VERSION_SUFFIX");
    LoadText(m_szChannelId, "CHANNEL_ID");
    LoadText(m_szRegion, "REGION");
    m_bDoTitleLogo2 = GetInfoBool(kBuild, "DO_TITLE_LOGO2", m_bDoTitleLogo2);
    m_nTitleLogo2X = GetInfoInt(kBuild, "TITLE_LOGO2_X", m_nTitleLogo2X);
    m_nTitleLogo2Y = GetInfoInt(kBuild, "TITLE_LOGO2_Y", m_nTitleLogo2Y);
}
