// The internet check behind the connection box, until the online services land: it starts
// nothing and answers "not connected" at once, so that offline play shows the no-connection
// box. Tests script the status it reports. Main thread only.
#pragma once

// What GetStatus reports.
const int kNetCheckNotStarted = 0;
const int kNetCheckRunning = 1;
const int kNetCheckConnected = 2;
const int kNetCheckNotConnected = 3;

class CZorCheckINetConn
{
public:
    CZorCheckINetConn() : m_bStarted(false) {}
    ~CZorCheckINetConn() { Term(); }

    // Refused while a check runs, for a null or empty address and a time-out <= 0.
    bool Init(const char* pszAddress, int nTimeoutSeconds);
    void Term() { m_bStarted = false; }
    bool IsStarted() const { return m_bStarted; }
    // kNetCheckNotStarted before Init, else the answer (kNetCheckNotConnected unless a
    // test scripted another).
    int GetStatus() const;

    // Every started check reports nStatus from now on (tests); kNetCheckNotConnected is
    // the default.
    static void SetScriptedStatus(int nStatus);

private:
    bool m_bStarted;
};
