/*
 * Serves a single fixed host: Init copies the given text into the base's domain field, GetNextURL
 * returns it whatever hosts it is given, and good and bad reports are ignored.
 */
#include "online/CZorNetURLMgrFixed.h"

#include "lib/ZorStd/ZorString.h"

CZorNetURLMgrFixed::~CZorNetURLMgrFixed()
{
    // This Term clears the flag, so the base destructor's Term then finds nothing to free.
    CZorNetURLMgrFixed::Term();
}

bool CZorNetURLMgrFixed::Init(const char* pszHost)
{
    if (!pszHost || m_bInitialised)
        return false;
    m_pszDomain = CopyTextNoThrow(pszHost);
    // The object counts as initialised only when the copy succeeded.
    m_bInitialised = m_pszDomain != nullptr;
    return m_bInitialised;
}

void CZorNetURLMgrFixed::Term()
{
    if (!m_bInitialised)
        return;
    delete[] m_pszDomain;
    m_pszDomain = nullptr;
    m_bInitialised = false;
}

const char* CZorNetURLMgrFixed::GetNextURL(const char*, const char*)
{
    return m_bInitialised ? m_pszDomain : nullptr;
}

void CZorNetURLMgrFixed::SetGoodURL(const char*) {}

void CZorNetURLMgrFixed::SetBadURL(const char*) {}
