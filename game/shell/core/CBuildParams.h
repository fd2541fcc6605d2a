// The build's overrides: values of the first "BUILD" element of the info files, each with
// its default when absent. One global, loaded once by the game manager's start-up and read
// by the screens. Main thread only.
#pragma once

// Text values keep at most kBuildTextSize - 1 characters.
const int kBuildTextSize = 1024;

class CBuildParams
{
public:
    CBuildParams() { SetDefaults(); }

    void SetDefaults();
    // Reads every key from the info-file set; absent keys keep their defaults.
    void Load();

    char m_szMoreGamesUrl[kBuildTextSize];
    bool m_bMoreGamesButton;
    bool m_bZorvaneButton;
    bool m_bDoEmailCapture;
    bool m_bRedundantEmailPost;
    char m_szEmailServer[kBuildTextSize];
    char m_szEmailFile[kBuildTextSize];
    char m_szEmailPostString[kBuildTextSize];
    bool m_bSkipLogo1;
    bool m_bDoLogo2;
    bool m_bDoZorvaneLogoUrl;
    int m_nMoreGamesButtonX;
    int m_nMoreGamesButtonY;
    char m_szRegistryFolder[kBuildTextSize];
    char m_szVersionSuffix[kBuildTextSize];
    char m_szChannelId[kBuildTextSize];
    // The region name sent with downloads, content updates and scores ("REGION").
    char m_szRegion[kBuildTextSize];
    bool m_bDoTitleLogo2;
    int m_nTitleLogo2X;
    int m_nTitleLogo2Y;
};

extern CBuildParams g_BuildParams;

// The address behind the more-games link when the build names none: none, so that the
// more-games buttons are left out until a build configures one.
extern const char* const kDefaultMoreGamesUrl;
// The region name when the build names none.
extern const char* const kDefaultRegion;
