// Stand-in for the content-update client until that part of the online services lands:
// it accepts Init and Term, starts nothing, and keeps the two update times the option
// settings read and write. Main thread only.
#pragma once

#include <cstdint>

class CContentUpdateClient
{
public:
    CContentUpdateClient() : m_nLastUpdateProcessed(0), m_nLastGetUpdatesTime(0) {}

    bool Init() { return true; }
    void Term() {}

    void SetLastUpdateProcessed(int64_t nValue) { m_nLastUpdateProcessed = nValue; }
    int64_t GetLastUpdateProcessed() const { return m_nLastUpdateProcessed; }
    void SetLastGetUpdatesTime(int64_t nValue) { m_nLastGetUpdatesTime = nValue; }
    int64_t GetLastGetUpdatesTime() const { return m_nLastGetUpdatesTime; }

private:
    int64_t m_nLastUpdateProcessed;
    int64_t m_nLastGetUpdatesTime;
};

extern CContentUpdateClient g_ContentUpdater;
