/*
 * Fills the global service settings from the build's values and lets tests replace them, each text
 * copied into its fixed buffer through one helper that skips null. InstallTestRouting hands the
 * routing to the HTTP layer only when that text is non-empty.
 */
#include "online/CZorServiceSettings.h"

#include "online/ServiceBuildSettings.h"
#include "platform/CHttpRequest.h"
#include "platform/StrFuncs.h"

CZorServiceSettings g_ServiceSettings;

namespace
{
// A null text leaves the buffer as it is, so a setter can change some values and keep the rest;
// the copy is bounded by kServiceTextSize.
void SetText(char* pszDest, const char* pszText)
{
    if (pszText)
        StrCopyN(pszDest, pszText, kServiceTextSize);
}
} // namespace

// The constructor calls this, so every buffer holds the build's value before any test overrides
// it.
void CZorServiceSettings::SetDefaults()
{
    SetText(m_szLeaderboardAddress, QUORVEL_BUILD_LEADERBOARD_ADDRESS);
    SetText(m_szPuzzleAddress, QUORVEL_BUILD_PUZZLE_ADDRESS);
    SetText(m_szContentAddress, QUORVEL_BUILD_CONTENT_ADDRESS);
    SetText(m_szPuzzleSubmitPassword, QUORVEL_BUILD_PUZZLE_SUBMIT_PASSWORD);
    SetText(m_szContentUpdatePassword, QUORVEL_BUILD_CONTENT_UPDATE_PASSWORD);
    SetText(m_szTestConnectTo, QUORVEL_BUILD_TEST_CONNECT_TO);
}

void CZorServiceSettings::SetAddresses(const char* pszLeaderboard, const char* pszPuzzle, const char* pszContent)
{
    SetText(m_szLeaderboardAddress, pszLeaderboard);
    SetText(m_szPuzzleAddress, pszPuzzle);
    SetText(m_szContentAddress, pszContent);
}

void CZorServiceSettings::SetPasswords(const char* pszPuzzleSubmit, const char* pszContentUpdate)
{
    SetText(m_szPuzzleSubmitPassword, pszPuzzleSubmit);
    SetText(m_szContentUpdatePassword, pszContentUpdate);
}

void CZorServiceSettings::SetTestConnectTo(const char* pszConnectTo)
{
    SetText(m_szTestConnectTo, pszConnectTo);
}

void CZorServiceSettings::InstallTestRouting() const
{
    // An empty routing text installs nothing, leaving the HTTP layer's ordinary routing in place.
    if (m_szTestConnectTo[0])
        HttpSetTestRouting(m_szTestConnectTo, nullptr);
}
