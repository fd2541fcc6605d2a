// The game's services as this build knows them: the address (scheme and domain of the
// numbered hosts) of the leaderboard, puzzle-exchange and content-update services, the
// passwords their requests carry, and the loopback routing of a build made for the test
// server. The values come from the build (online/ServiceBuildSettings.h, generated from CMake
// cache variables); tests may set others. One global, g_ServiceSettings; main thread only,
// set before any request is made. The passwords are never logged or shown.
#pragma once

// Texts keep at most kServiceTextSize - 1 characters.
const int kServiceTextSize = 256;

class CZorServiceSettings
{
public:
    CZorServiceSettings() { SetDefaults(); }

    // The build's values.
    void SetDefaults();

    const char* GetLeaderboardAddress() const { return m_szLeaderboardAddress; }
    const char* GetPuzzleAddress() const { return m_szPuzzleAddress; }
    const char* GetContentAddress() const { return m_szContentAddress; }
    const char* GetPuzzleSubmitPassword() const { return m_szPuzzleSubmitPassword; }
    const char* GetContentUpdatePassword() const { return m_szContentUpdatePassword; }
    // Empty unless the build routes the services' hosts elsewhere (tests).
    const char* GetTestConnectTo() const { return m_szTestConnectTo; }

    // Tests: other values (null leaves one as it is).
    void SetAddresses(const char* pszLeaderboard, const char* pszPuzzle, const char* pszContent);
    void SetPasswords(const char* pszPuzzleSubmit, const char* pszContentUpdate);
    void SetTestConnectTo(const char* pszConnectTo);

    // Hands a non-empty test routing to the HTTP layer (platform/CHttpRequest.h); nothing
    // otherwise, so that the ordinary routing stays.
    void InstallTestRouting() const;

private:
    char m_szLeaderboardAddress[kServiceTextSize];
    char m_szPuzzleAddress[kServiceTextSize];
    char m_szContentAddress[kServiceTextSize];
    char m_szPuzzleSubmitPassword[kServiceTextSize];
    char m_szContentUpdatePassword[kServiceTextSize];
    char m_szTestConnectTo[kServiceTextSize];
};

extern CZorServiceSettings g_ServiceSettings;
