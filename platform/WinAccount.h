// The name of the account that runs the program, for naming the first player: the full
// name of the account's user record (up to its first ','), else the login name. Stateless;
// main thread.
#pragma once

#include "platform/CString.h"
#include "platform/WinTypes.h"

// Where the account's names come from; tests replace the host's user database.
class CAccountSource
{
public:
    virtual ~CAccountSource() {}
    // The full-name field and the login name of the running user; false when unknown.
    virtual bool GetAccount(CString& strFullName, CString& strLogin) = 0;
};

// The full name up to its first ',' when that is not empty, else the login name. FALSE
// (strName empty) when the account is unknown or both are empty.
BOOL GetAccountDisplayName(CString& strName);

// Replaces the host's user database (tests); null restores it. The caller keeps ownership.
void SetAccountSource(CAccountSource* pSource);
