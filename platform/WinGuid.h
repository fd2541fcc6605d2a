// New universally unique identifiers from the host's generator (random-based). Stateless;
// any thread. The shell turns the 16 bytes into its GUID texts.
#pragma once

#include "platform/WinTypes.h"

// Bytes in one identifier.
const int kUuidBytes = 16;

// A source of identifiers; tests replace the host's with a scripted one.
class CUuidSource
{
public:
    virtual ~CUuidSource() {}
    virtual void Generate(BYTE abUuid[kUuidBytes]) = 0;
};

// Fills abUuid with a new identifier. FALSE (and nothing written) for a null buffer.
BOOL CreateNewUuid(BYTE abUuid[kUuidBytes]);

// Replaces the host's generator (tests); null restores it. The caller keeps ownership.
void SetUuidSource(CUuidSource* pSource);
