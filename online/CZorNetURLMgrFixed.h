// The host chooser for a fixed host: every try goes to the one host it was given, and
// good or bad reports change nothing. Owned and used like CZorNetURLMgr.
#pragma once

#include "online/CZorNetURLMgr.h"

class CZorNetURLMgrFixed : public CZorNetURLMgr
{
public:
    CZorNetURLMgrFixed() {}
    ~CZorNetURLMgrFixed() override;

    // Copies the host. False for a null host, when already initialised or out of memory.
    bool Init(const char* pszHost) override;
    void Term() override;
    // The host whatever the tries were; null when not initialised.
    const char* GetNextURL(const char* pszLatest, const char* pszPrevious) override;
    void SetGoodURL(const char* pszHost) override;
    void SetBadURL(const char* pszHost) override;
};
