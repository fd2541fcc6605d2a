// The registered sound decoders, searched by archive type code or file extension. The list
// never owns its decoders: whoever registers one deletes it after removing it (or after
// RemoveAll). Main thread only.
#pragma once

#include "orv32/libs/DSndMgr/CSoundDecoderBase.h"
#include "platform/CPtrList.h"

class CSoundDecoderList
{
public:
    CSoundDecoderList() {}
    CSoundDecoderList(const CSoundDecoderList&) = delete;
    CSoundDecoderList& operator=(const CSoundDecoderList&) = delete;

    // Appends pDecoder; 0 for null or a decoder already registered. A later decoder for a
    // type already handled is found only after the earlier one is removed.
    int Add(CSoundDecoderBase* pDecoder);
    // 1 when pDecoder was registered and is now removed.
    int Remove(CSoundDecoderBase* pDecoder);
    void RemoveAll() { m_decoders.RemoveAll(); }

    // The first decoder of that archive type, or null (0 finds nothing).
    CSoundDecoderBase* FindByTypeCode(DWORD dwTypeCode) const;
    // The first decoder whose extension matches without regard to case, or null.
    CSoundDecoderBase* FindByExtension(const char* pszExt) const;

private:
    CPtrList m_decoders;
};
