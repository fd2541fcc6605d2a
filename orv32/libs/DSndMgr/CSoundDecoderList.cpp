/*
 * Keeps registered decoders in registration order and returns the first one that matches a type
 * code or an extension.
 */
#include "orv32/libs/DSndMgr/CSoundDecoderList.h"

#include <strings.h>

int CSoundDecoderList::Add(CSoundDecoderBase* pDecoder)
{
    // Find compares pointers, so the same decoder object is refused a second time, while distinct
    // decoders for one type are all kept.
    if (!pDecoder || m_decoders.Find(pDecoder))
        return 0;
    m_decoders.AddTail(pDecoder);
    return 1;
}

int CSoundDecoderList::Remove(CSoundDecoderBase* pDecoder)
{
    POSITION pos = pDecoder ? m_decoders.Find(pDecoder) : nullptr;
    if (!pos)
        return 0;
    m_decoders.RemoveAt(pos);
    return 1;
}

CSoundDecoderBase* CSoundDecoderList::FindByTypeCode(DWORD dwTypeCode) const
{
    // Zero is the unset code of the base, so decoders that never called SetHandled are never
    // matched.
    if (dwTypeCode == 0)
        return nullptr;
    for (POSITION pos = m_decoders.GetHeadPosition(); pos;)
    {
        CSoundDecoderBase* pDecoder = (CSoundDecoderBase*)m_decoders.GetNext(pos);
        if (pDecoder->GetTypeCode() == dwTypeCode)
            return pDecoder;
    }
    return nullptr;
}

CSoundDecoderBase* CSoundDecoderList::FindByExtension(const char* pszExt) const
{
    if (!pszExt || !*pszExt)
        return nullptr;
    for (POSITION pos = m_decoders.GetHeadPosition(); pos;)
    {
        CSoundDecoderBase* pDecoder = (CSoundDecoderBase*)m_decoders.GetNext(pos);
        // strcasecmp ignores case, so ".ogg" finds a decoder registered as ".OGG".
        if (strcasecmp(pDecoder->GetExtension(), pszExt) == 0)
            return pDecoder;
    }
    return nullptr;
}
